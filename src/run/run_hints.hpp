// runHints: teaches the run on the first runs. At the first turn piece it shows "tap to turn", at the first fork
// "tap to switch lane" and before the first gap "tap to jump", each until the player has done it once; what
// has been done is kept in the preferences ("hintTurn", "hintFork", "hintGap"). The label sits low on the
// screen, over the track already run, so it never covers the track ahead.
#pragma once
#include "host/behaviour.hpp"
#include "host/object.hpp"

namespace host::ui {
struct Text;
}

namespace game {

class control;

class runHints : public host::Behaviour {
public:
    host::Ref<host::ui::Text> label;

    void Start() override;
    void Update() override;

private:
    enum class Hint { None, Turn, Fork, Gap };
    Hint Wanted(const control& run) const;
    void Done(const char* key);

    host::Ref<control> run_;
    Hint showing_ = Hint::None;
    host::Ref<host::GameObject> gap_;  // the gap the jump hint is about
};

}  // namespace game
