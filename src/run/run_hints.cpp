// The first-run hints: which one the avatar's place calls for, and when the player has done it.
#include "run/run_hints.hpp"

#include <cmath>

#include "host/api.hpp"
#include "host/physics/rigidbody.hpp"
#include "host/platform/prefs.hpp"
#include "host/ui/widgets.hpp"
#include "run/control.hpp"
#include "run/player.hpp"

namespace game {

namespace {

constexpr const char* kTurnKey = "hintTurn";
constexpr const char* kForkKey = "hintFork";
constexpr const char* kGapKey = "hintGap";

bool Seen(const char* key) { return host::platform::Prefs().GetInt(key) != 0; }

host::GameObject* RootOf(host::GameObject* surface) {
    host::Transform* parent = surface ? surface->transform().parent() : nullptr;
    return parent ? parent->gameObject() : nullptr;
}

bool IsFork(const host::GameObject& root) {
    return root.CompareTag("cg1") || root.CompareTag("cg2") || root.CompareTag("cg3r");
}

// A jump piece with its gap (its "saw" trigger below the walking surface), not a saw on top of it.
bool IsGap(const host::GameObject& piece) {
    for (const host::Transform* t : piece.transform().children()) {
        const host::GameObject* child = t->gameObject();
        if (!child->CompareTag("saw")) continue;
        if (const auto* box = child->GetComponent<host::BoxCollider>()) return box->center.y + box->size.y / 2 < 3.5f;
    }
    return false;
}

}  // namespace

void runHints::Start() {
    host::GameObject* o = host::FindWithTag("GameController");
    run_ = o ? o->GetComponent<control>() : nullptr;
}

runHints::Hint runHints::Wanted(const control& run) const {
    const player* p = run.playerScript.get();
    const host::GameObject* avatar = run.player.get();
    if (!p || !avatar || !run.isStart || run.isEnd) return Hint::None;
    const host::GameObject* root = RootOf(p->currentGround.get());
    if (root && (p->leftTouch || p->rightTouch) && !p->left && !p->right) {
        if (IsFork(*root) && !Seen(kForkKey)) return Hint::Fork;
        if ((root->CompareTag("turnleft") || root->CompareTag("turnright")) && !Seen(kTurnKey)) return Hint::Turn;
    }
    if (gap_ && !Seen(kGapKey)) return Hint::Gap;
    return Hint::None;
}

void runHints::Done(const char* key) { host::platform::Prefs().SetInt(key, 1); }

void runHints::Update() {
    control* run = run_.get();
    if (!run) return;
    const player* p = run->playerScript.get();
    const host::GameObject* avatar = run->player.get();
    if (p && avatar && run->isStart && !run->isEnd) {
        const host::Vec3 at = avatar->transform().position();
        // Done: a turn tap on the hinted piece turns the avatar; a gap is done once it is behind.
        if (showing_ == Hint::Turn && (p->left || p->right)) Done(kTurnKey);
        if (showing_ == Hint::Fork && p->right) Done(kForkKey);
        if (gap_ && at.z > gap_->transform().position().z + 5 && at.y > 3.5f) {
            Done(kGapKey);
            gap_ = nullptr;
        }
        // The next gap ahead on this lane, while the jump is still to learn.
        if (!gap_ && !Seen(kGapKey) && !p->left && !p->right) {
            for (host::GameObject* piece : host::FindGameObjectsWithTag("jumpground")) {
                const host::Vec3 g = piece->transform().position();
                if (std::fabs(g.x - at.x) < 5 && g.z > at.z && g.z - at.z < 30 && IsGap(*piece)) gap_ = piece;
            }
        }
    }
    showing_ = Wanted(*run);
    if (host::ui::Text* t = label.get()) {
        t->text = showing_ == Hint::Turn ? "tap to turn"
                  : showing_ == Hint::Fork ? "tap to switch lane"
                  : showing_ == Hint::Gap  ? "tap to jump"
                                           : "";
    }
}

}  // namespace game
