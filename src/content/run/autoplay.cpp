// The autoplay bot: a persistent behaviour that plays the run with the player's own taps, sent through the
// input system as the space key. It reads the game's state to choose its moments: it starts a run from the start
// screen, turns on turn pieces, takes the branch of a fork that goes on, and jumps jump pieces and saws with
// the top of its flight over them. At a game over it stops, or (the window demo) taps again 2 s later.
#include "content/run/autoplay.hpp"

#include <cmath>
#include <limits>

#include "content/run/templates.hpp"
#include "host/api.hpp"
#include "host/physics/rigidbody.hpp"
#include "host/ui/input.hpp"
#include "run/control.hpp"
#include "run/player.hpp"

namespace content::run {

namespace {

using host::GameObject;
using host::Vec3;

// A jump (force 1300 for one step, mass 0.963, gravity 150): 0.36 s in the air; the avatar's lowest point is above
// a saw's top (1.0 over the surface) from 0.05 s to 0.31 s after the take-off: the same height as a longer,
// floatier jump, but short enough that a late landing still leaves time to jump the hazard two pieces on.
constexpr float kFlightSeconds = 0.36f;
constexpr float kClearFrom = 0.05f;
constexpr float kClearUntil = 0.31f;
constexpr float kRadius = 1.0f;

// A jump piece's gap (its "saw" trigger lies below the walking surface), as opposed to a saw standing on it.
bool IsGap(const GameObject& piece) {
    for (const host::Transform* t : piece.transform().children()) {
        const GameObject* child = t->gameObject();
        if (!child->CompareTag("saw")) continue;
        if (const auto* box = child->GetComponent<host::BoxCollider>())
            return box->center.y + box->size.y / 2 < kSurfaceTop;
    }
    return false;
}

// Where to take off for the hazard on the piece at z `h`: the landing after its far edge and before the piece
// after next (the first that can be a turn), and the flight over it: for a gap, off the ground before its edge;
// for a saw, high enough while the avatar passes it. The middle of that window (a late avatar jumps at once).
float TakeOffFor(const GameObject& piece, float speed) {
    const float h = piece.transform().position().z;
    const float flight = speed * kFlightSeconds;
    float lo = h + kGap / 2 + kRadius - flight;
    float hi = h + 1.5f * kPieceLength - kRadius - flight;
    if (IsGap(piece)) {
        hi = std::min(hi, h - kGap / 2 - 0.3f);
    } else {
        const float reach = 0.6f + kRadius;  // the saw trigger's half depth and the avatar's radius
        lo = std::max(lo, h + reach - speed * kClearUntil);
        hi = std::min(hi, h - reach - speed * kClearFrom);
    }
    return lo <= hi ? (lo + hi) / 2 : hi;
}

GameObject* RootOf(GameObject* surface) {
    host::Transform* parent = surface ? surface->transform().parent() : nullptr;
    return parent ? parent->gameObject() : nullptr;
}

}  // namespace

void AutoplayBot::Update() {
    if (host::ActiveSceneName() != "01") return;
    if (!run_) {
        GameObject* o = host::Find("GameController");
        run_ = o ? o->GetComponent<game::control>() : nullptr;
    }
    game::control* run = run_.get();
    if (!run) return;
    // A tap is handled at the next frame's start; decide again once a physics step has seen it.
    if (host::Time::frameCount <= tapFrame_ || host::Time::fixedStepCount <= tapStep_) return;

    if (!run->isStart) {
        const game::player* p = run->playerScript.get();
        if (p && p->normalTouch) Tap();  // the avatar stands on the ground: go
        return;
    }
    if (run->isEnd) {
        if (!restartAfterGameOver) return;
        if (endedAt_ < 0) endedAt_ = host::Time::time;
        if (host::Time::time - endedAt_ >= 2.0) {
            endedAt_ = -1;
            Tap();
        }
        return;
    }
    endedAt_ = -1;
    if (jitterSeconds_ > 0 ? WantsScatteredTap(*run) : WantsTap(*run)) Tap();
}

void AutoplayBot::SetJitter(double ms, std::uint64_t seed) {
    jitterSeconds_ = std::max(ms, 0.0) / 1000.0;
    jitterRng_.seed(static_cast<std::mt19937::result_type>(seed ^ (seed >> 32)));
    aimedAt_ = tappedAt_ = nullptr;
}

bool AutoplayBot::WantsTap(game::control& run) {
    game::player* p = run.playerScript.get();
    GameObject* avatar = run.player.get();
    if (!p || !avatar || !avatar->activeInHierarchy()) return false;
    const Vec3 pos = avatar->transform().position();
    // How far the avatar gets by the next frame: tap now when that would overshoot the mark by more.
    const float half = 0.5f * p->speed * std::max(host::Time::deltaTime, 0.0f);
    GameObject* ground = p->currentGround.get();
    GameObject* root = RootOf(ground);
    const std::string rootTag = root ? root->tag() : std::string();

    // Sideways: turn back to forward on the new lane.
    if (p->backTouch && (p->left || p->right) && ground) {
        const float lane = ground->transform().position().x;
        return p->left ? pos.x <= lane + half : pos.x >= lane - half;
    }
    // Turn pieces, a fork's switch to the right lane, and the way back from a lane that ends.
    if ((p->leftTouch || p->rightTouch) && ground) {
        bool turn = false;
        if (rootTag == "turnleft" || rootTag == "turnright" || rootTag == "cg3l") turn = true;
        if (p->rightTouch && (rootTag == "cg1" || rootTag == "cg2" || rootTag == "cg3r")) turn = ForkGoesRight(*root);
        if (turn) return pos.z >= ground->transform().position().z - half;
    }
    // Hazards ahead on this lane: the top of the flight over them.
    if (p->normalTouch) {
        const GameObject* hazard = nullptr;
        for (GameObject* piece : host::FindGameObjectsWithTag("jumpground")) {
            const Vec3 h = piece->transform().position();
            if (std::fabs(h.x - pos.x) < kLaneWidth / 2 && h.z > pos.z - kRadius &&
                (!hazard || h.z < hazard->transform().position().z))
                hazard = piece;
        }
        if (hazard) return pos.z >= TakeOffFor(*hazard, p->speed) - half;
    }
    return false;
}

// The same marks as WantsTap, found from the track's layout instead of the avatar's contact flags, so that a tap
// scattered before its mark comes when a person's would: possibly while the avatar is still on the piece before
// (where it jumps) or in the air (where it does nothing).
AutoplayBot::Mark AutoplayBot::NextMark(const game::control& run) const {
    const game::player* p = run.playerScript.get();
    const GameObject* avatar = run.player.get();
    Mark best{nullptr, std::numeric_limits<float>::max()};
    const Vec3 pos = avatar->transform().position();
    // A mark stays due while its piece is at hand: a turn back can put the avatar past a take-off mark, and then
    // it jumps at once, as WantsTap does.
    const float late = kPieceLength;
    auto consider = [&](const GameObject* what, float distance) {
        if (what == tappedAt_ || distance < -late) return;
        if (distance < best.distance) best = {what, distance};
    };
    if (p->left || p->right) {
        // Sideways: the new lane of the turn piece under the avatar.
        const GameObject* root = RootOf(p->currentGround.get());
        if (!root) return best;
        for (const host::Transform* t : root->transform().children()) {
            const GameObject* s = t->gameObject();
            if (!s->CompareTag("turnback")) continue;
            const float lane = s->transform().position().x;
            consider(s, p->left ? pos.x - lane : lane - pos.x);
        }
        return best;
    }
    auto onLane = [&](const GameObject& o) { return std::fabs(o.transform().position().x - pos.x) < kLaneWidth / 2; };
    for (const char* tag : {"turnleft", "turnright", "cg3l", "cg1", "cg2", "cg3r"}) {
        for (GameObject* root : host::FindGameObjectsWithTag(tag)) {
            const bool fork = root->CompareTag("cg1") || root->CompareTag("cg2") || root->CompareTag("cg3r");
            if (fork && !ForkGoesRight(*root)) continue;
            for (const host::Transform* t : root->transform().children()) {
                const GameObject* s = t->gameObject();
                if ((s->CompareTag("turnleft") || s->CompareTag("turnright")) && onLane(*s))
                    consider(s, s->transform().position().z - pos.z);
            }
        }
    }
    for (GameObject* piece : host::FindGameObjectsWithTag("jumpground"))
        if (onLane(*piece) && piece->transform().position().z > pos.z - kRadius)
            consider(piece, TakeOffFor(*piece, p->speed) - pos.z);
    return best;
}

bool AutoplayBot::WantsScatteredTap(game::control& run) {
    game::player* p = run.playerScript.get();
    GameObject* avatar = run.player.get();
    if (!p || !avatar || !avatar->activeInHierarchy()) return false;
    const Mark mark = NextMark(run);
    if (!mark.what) return false;
    if (mark.what != aimedAt_) {
        aimedAt_ = mark.what;
        aimOffset_ = std::uniform_real_distribution<double>(-jitterSeconds_, jitterSeconds_)(jitterRng_);
    }
    const float half = 0.5f * p->speed * std::max(host::Time::deltaTime, 0.0f);
    if (mark.distance > half - static_cast<float>(aimOffset_) * p->speed) return false;
    tappedAt_ = mark.what;
    return true;
}

// The branch of the fork whose bridged piece is `forkPiece`: right when its "cg3" piece (placed by now, at most
// 20 ahead) is the right branch's.
bool AutoplayBot::ForkGoesRight(const GameObject& forkPiece) const {
    const Vec3 at = forkPiece.transform().position();
    if (forkPiece.CompareTag("cg3r")) return true;
    for (GameObject* piece : host::FindGameObjectsWithTag("cg3r")) {
        const Vec3 p = piece->transform().position();
        if (std::fabs(p.x - at.x) < 1 && p.z > at.z && p.z <= at.z + 2 * kPieceLength + 1) return true;
    }
    return false;
}

void AutoplayBot::Tap() {
    auto* input = gameObject()->runtime()->GetSystem<host::ui::InputSystem>();
    if (!input) {
        host::LogLine("autoplay: no input system to tap through");
        return;
    }
    input->TapKey();
    tapFrame_ = host::Time::frameCount;
    tapStep_ = host::Time::fixedStepCount;
}

}  // namespace content::run

namespace content {

bool SetRunAutoplay(host::Runtime& rt, bool on, bool restartAfterGameOver, double jitterMs, std::uint64_t jitterSeed) {
    host::GameObject* o = rt.Find(run::kAutoplayObject);
    if (!o) {
        if (!on) return true;
        o = rt.NewObject(run::kAutoplayObject);
        rt.DontDestroyOnLoad(o);
        o->AddComponent<run::AutoplayBot>();
    }
    if (auto* bot = o->GetComponent<run::AutoplayBot>()) {
        bot->enabled = on;
        bot->restartAfterGameOver = restartAfterGameOver;
        bot->SetJitter(jitterMs, jitterSeed);
    }
    return true;
}

}  // namespace content
