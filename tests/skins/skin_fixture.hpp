// A headless game for the skin screen's tests: the game's host systems on a fresh runtime, a scratch data
// folder, a stand-in first scene "01" with the persistent keeper, effect and music players, the menu bar, 22 avatar
// templates with physics bodies (as the run's are), scene "skin" as the game builds it and a scene "unlock"
// holding unlockscene.
#pragma once
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "host/anim/system.hpp"
#include "game_systems.hpp"
#include "host/audio/audio_source.hpp"
#include "host/particles.hpp"
#include "host/physics/physics_system.hpp"
#include "host/platform/clock.hpp"
#include "host/runtime.hpp"
#include "host/ui/input.hpp"
#include "host/ui/widgets.hpp"

namespace game {
class GameDataObj;
class skinCanvas;
class skincharactorholder;
}  // namespace game

namespace skintest {

class SkinWorld {
public:
    SkinWorld();
    ~SkinWorld();
    SkinWorld(const SkinWorld&) = delete;
    SkinWorld& operator=(const SkinWorld&) = delete;

    host::Runtime& rt() { return systems_->rt(); }
    void Frames(int n);

    // Loads "01", gives the profile exactly the `owned` skins with `selected` in use, then loads "skin".
    void OpenSkinScreen(std::initializer_list<int> owned, int selected);
    void OpenSkinScreen(const std::vector<int>& owned, int selected);
    // Touches an arrow ("skinLeft" / "skinRight") at its centre through the hit test, then runs a frame.
    void Click(const char* button);

    game::GameDataObj* Keeper();
    game::skinCanvas* Canvas();
    game::skincharactorholder* Holder();
    host::ui::Text* LabelText(const char* name);
    // Live objects with this name.
    int CountNamed(const std::string& name);

    void RemoveSaveFile();
    bool SaveFileExists();
    int SavedSelection();  // characterSelected in "data.bin"; -1 without a record

    std::vector<std::string> TakeSounds();
    const std::vector<std::string>& log() const { return *log_; }

private:
    std::string dir_;
    host::platform::TestClock clock_;
    std::shared_ptr<std::vector<std::string>> log_;
    std::unique_ptr<testsupport::GameSystems> systems_;
};

// Name of the fixture's avatar template of skin i (copies keep it).
std::string AvatarName(int i);

}  // namespace skintest
