// claw: the prize room's claw on the object "claw". The player steers it while idle; a grab runs the fixed
// sequence descend, close, rise and return home, open, and reloads the room 2 s later.
#pragma once
#include <cstdint>

#include "audio/sound_manager.hpp"
#include "host/behaviour.hpp"
#include "host/object.hpp"
#include "host/routine.hpp"

namespace game {

class claw : public host::Behaviour {
public:
    bool isPay = false;
    std::int32_t dir = 0;
    bool isEnd = false;
    bool grab = false;
    host::Ref<host::GameObject> left, right, front, back;
    host::Ref<game::soundManager> soundManager;

    // The working area and heights, in scene units.
    static constexpr float kMinX = -6, kMaxX = 6, kMinZ = 38, kMaxZ = 45;
    static constexpr float kBottomY = 3, kTopY = 12;
    static constexpr float kOpenPitch = 359, kClosedPitch = 320;

    void Start() override;
    void Update() override;

    void MoveUp();
    void MoveDown();
    void MoveLeft();
    void MoveRight();
    void ResetDir();
    void Grap();
    void MoveGrap();
    void MoveUngrap();

    // Waits 2 s and loads the active scene again.
    host::Routine IERestart();

    // A finger's fixed yaw by its child name (-1 for any other name).
    static float FingerYaw(const host::GameObject& finger);

private:
    // Adds `delta` to every finger's pitch, keeping its fixed yaw and zero roll; `cap` limits the result.
    void TurnFingers(float delta, float cap = 1e9f);
    void SetFingers(float pitch);
};

}  // namespace game
