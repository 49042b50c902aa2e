// A headless game for the run's tests: the game's host systems (input, physics, animators, particles, silent
// recording audio, the stand-in game services and adverts) on a fresh runtime, a scratch data folder with a test clock, and scene "01" built as the
// game builds it (the first scene's persistent objects, then the run scene). Frames run on simulated time.
#pragma once
#include <cstdint>
#include <functional>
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
#include "host/services/services.hpp"
#include "host/ui/input.hpp"

namespace game {
class control;
class player;
class GameDataObj;
}  // namespace game

namespace runtest {

struct WorldOptions {
    std::uint64_t seed = 1;
    double fps = 60;
    bool loadScene = true;  // load "01" and run until the avatar stands on the ground
    bool adverts = false;   // the stand-in advert service loads rewarded videos (else every load fails)
};

class RunWorld {
public:
    explicit RunWorld(WorldOptions options = {});
    ~RunWorld();
    RunWorld(const RunWorld&) = delete;
    RunWorld& operator=(const RunWorld&) = delete;

    host::Runtime& rt() { return systems_->rt(); }
    host::ui::InputSystem& input() { return systems_->input(); }
    host::AudioSystem& audio() { return systems_->audio(); }
    double fps() const { return fps_; }

    void Frames(int n);
    void Seconds(double s) { Frames(static_cast<int>(s * fps_ + 0.5)); }
    // Runs frames until `done` holds (checked after each frame) or `seconds` pass; true when it held.
    bool RunUntil(const std::function<bool()>& done, double seconds);
    // A tap on the play area, as the space key: handled at the next frame's start.
    void Tap() { systems_->input().TapKey(); }
    // Runs frames until at least one physics step has run (so that a later tap falls in a new gap between steps).
    void Step();

    game::control* Control();
    game::player* Player();  // the avatar's class, once the avatar exists
    host::GameObject* Avatar();
    game::GameDataObj* Keeper();
    // Sound effects played since the last call, by clip name.
    std::vector<std::string> TakeSounds();
    const std::vector<std::string>& log() const { return *log_; }
    const std::string& dataDir() const { return dir_; }

private:
    double fps_;
    std::string dir_;
    host::platform::TestClock clock_;
    std::shared_ptr<std::vector<std::string>> log_;
    std::unique_ptr<testsupport::GameSystems> systems_;
};

// A track laid by hand: the generator is stopped (its far end moved out of reach), and pieces are copies of the
// level's ground templates by index, placed 5 below rest as the generator places them. Settle lets them rise.
void StopGeneration(RunWorld& world);
host::GameObject* PlacePiece(RunWorld& world, int index, float x, float z, int level = 0);
void PlacePlain(RunWorld& world, float x, float fromZ, float toZ);
void Settle(RunWorld& world);
// Starts the run with a tap, lets a physics step pass and sets the avatar's speed.
void StartRun(RunWorld& world, float speed);

}  // namespace runtest
