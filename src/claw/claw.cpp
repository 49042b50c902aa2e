// The claw's controls and its per-frame state machine (steering, descent, closing, return, opening, reload).
#include "claw/claw.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "host/api.hpp"

namespace game {

namespace {

// Drives the claw through `dir`: 0 is idle, 1 to 4 steer, 5 descends, 6 closes, 7 returns and 8
// opens. The controls only write `dir` and `grab`; Update does the moving, one step per frame, and
// advances the later states itself. Once Grap has set 5, the steering methods no longer have an
// effect, so the sequence runs to its end. Start must have found the fingers before they can turn,
// and `isEnd` stops Update when the reload is under way.
constexpr std::array<const char*, 4> kFingerNames = {"leftclaw", "rightclaw", "frontclaw", "backclaw"};

host::GameObject* Child(const host::GameObject& parent, const char* name) {
    host::Transform* t = parent.transform().Find(name);
    return t ? t->gameObject() : nullptr;
}

float Pitch(const host::GameObject& finger) { return finger.transform().localEulerAngles().x; }

// The call sets all three angles at once, so the yaw is looked up again from the finger's name and
// the roll is zeroed.
void SetPitch(host::GameObject& finger, float pitch) {
    finger.transform().SetLocalEulerAngles(host::Vec3(pitch, claw::FingerYaw(finger), 0));
}

}  // namespace

float claw::FingerYaw(const host::GameObject& finger) {
    const std::string& n = finger.name();
    if (n == "leftclaw") return 90;
    if (n == "rightclaw") return 270;
    if (n == "frontclaw") return 0;
    if (n == "backclaw") return 180;
    return -1;
}

void claw::Start() {
    if (host::GameObject* o = host::Find("soundManager")) soundManager = o->GetComponent<game::soundManager>();
    left = Child(*gameObject(), "leftclaw");
    right = Child(*gameObject(), "rightclaw");
    front = Child(*gameObject(), "frontclaw");
    back = Child(*gameObject(), "backclaw");
    if (!left || !right || !front || !back) host::LogLine("claw: a finger is missing under \"claw\"");
    isEnd = false;
    grab = false;
    isPay = false;
}

void claw::MoveUp() {
    if (dir <= 4) dir = 1;
}
void claw::MoveDown() {
    if (dir <= 4) dir = 2;
}
void claw::MoveLeft() {
    if (dir <= 4) dir = 3;
}
void claw::MoveRight() {
    if (dir <= 4) dir = 4;
}
void claw::ResetDir() {
    if (dir <= 4) dir = 0;
}

// The first call starts the descent with its sound; a second during the descent sets `grab`, which
// makes Update close the claw early at its present height.
void claw::Grap() {
    if (dir <= 4) {
        dir = 5;
        if (soundManager) soundManager->PlaySound(soundManager->clawpick);
    } else if (dir == 5 && !grab) {
        grab = true;
    }
}

void claw::MoveGrap() {
    const float delta = -10 * host::Time::deltaTime;
    for (const char* name : kFingerNames)
        if (host::GameObject* f = Child(*gameObject(), name)) SetPitch(*f, Pitch(*f) + delta);
}

void claw::MoveUngrap() {
    for (const char* name : kFingerNames)
        if (host::GameObject* f = Child(*gameObject(), name)) SetPitch(*f, Pitch(*f) + 1);
}

// Each finger turns from its own pitch. The cap is an upper limit only, so closing, with a
// negative delta, leaves it at its huge default.
void claw::TurnFingers(float delta, float cap) {
    for (host::GameObject* f : {left.get(), right.get(), front.get(), back.get()})
        if (f) SetPitch(*f, std::min(Pitch(*f) + delta, cap));
}

void claw::SetFingers(float pitch) {
    for (host::GameObject* f : {left.get(), right.get(), front.get(), back.get()})
        if (f) SetPitch(*f, pitch);
}

void claw::Update() {
    if (isEnd) return;
    const float dt = host::Time::deltaTime;
    host::Transform& t = transform();
    host::Vec3 p = t.position();
    switch (dir) {
        case 1:
            // The limit is tested before the step, so the claw can pass it by less than one step:
            // z 44.9 with dt 0.02 ends at 45.1.
            if (p.z < kMaxZ) p.z += 10 * dt;
            break;
        case 2:
            if (p.z > kMinZ) p.z -= 10 * dt;
            break;
        case 3:
            if (p.x > kMinX) p.x -= 10 * dt;
            break;
        case 4:
            if (p.x < kMaxX) p.x += 10 * dt;
            break;
        case 5:
            if (p.y > kBottomY && !grab) {
                p.y -= 10 * dt;
            } else {
                grab = false;
                // Closing starts from the open pitch whatever the fingers' angle was; from 359 to
                // 320 at 30 degrees a second takes about 1.3 s.
                SetFingers(kOpenPitch);
                dir = 6;
            }
            break;
        case 6:
            // The left finger's pitch decides for all four; without it the claw still goes home,
            // so the room is reloaded.
            if (!left) {
                host::LogLine("claw: no left finger; the claw does not close");
                dir = 7;
            } else if (Pitch(*left) > kClosedPitch) {
                TurnFingers(-30 * dt);
            } else {
                dir = 7;
            }
            break;
        case 7:
            // One axis at a time: it rises fully before moving sideways, then goes home along z
            // and last along x. From 3 to 12 at 5 a second takes 1.8 s.
            if (p.y < kTopY) p.y += 5 * dt;
            else if (p.z > kMinZ) p.z -= 5 * dt;
            else if (p.x > kMinX) p.x -= 5 * dt;
            else dir = 8;
            break;
        case 8:
            // The opening stops at the open pitch instead of passing 360 and wrapping round to 0.
            if (left && Pitch(*left) < kOpenPitch) {
                TurnFingers(30 * dt, kOpenPitch);
            } else {
                StartRoutine(IERestart());
                // Without this the next frame would start another reload routine.
                isEnd = true;
            }
            break;
        default:
            return;
    }
    if (p != t.position()) t.SetPosition(p);
}

host::Routine claw::IERestart() {
    co_await host::Wait{2};
    host::LoadScene(host::ActiveSceneName());
}

}  // namespace game
