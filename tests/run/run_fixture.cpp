// The headless game of the run's tests.
#include "run_fixture.hpp"

#include "content/scenes/scenes.hpp"

#include <cstdlib>
#include <filesystem>

#include "content/persistent.hpp"
#include "content/run/run.hpp"
#include "host/api.hpp"
#include "host/platform/log.hpp"
#include "host/platform/paths.hpp"
#include "host/platform/prefs.hpp"
#include "host/platform/settings.hpp"
#include "profile/game_data_obj.hpp"
#include "run/control.hpp"
#include "run/player.hpp"

namespace runtest {

// The clock, settings, log sink, game time and random seed are global to the process, so each
// world puts them back to a known start. All of it happens before the systems and the scene are
// built, because building may already read the time or draw random numbers.
RunWorld::RunWorld(WorldOptions options) : fps_(options.fps), clock_(1798020900.0), log_(std::make_shared<std::vector<std::string>>()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "qv-run-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then holds the real folder name. On failure
    // dir_ stays empty, and the destructor then removes nothing.
    if (::mkdtemp(pattern.data())) dir_ = pattern;
    host::platform::SetDataDirOverride(dir_);
    host::platform::SetLogEcho(false);
    host::platform::SetLogFile("");
    host::platform::SetClock(&clock_);
    host::platform::Prefs().Open(dir_ + "/prefs.txt");
    host::platform::Settings settings;
    settings.ads.loadFails = !options.adverts;
    host::platform::SetSettings(settings);
    // The sink holds its own share of the log vector, so a line written while the world is being
    // torn down still has a place to go.
    host::SetLogSink([log = log_](std::string_view line, bool error) {
        log->push_back((error ? "ERROR: " : "") + std::string(line));
    });
    game::GameDataObj::isMuteSound = 0;
    game::GameDataObj::isMuteMusic = 0;
    host::Time::time = 0;
    host::Time::fixedTime = 0;
    host::Time::frameCount = 0;
    host::Time::fixedStepCount = 0;
    host::Random::Seed(options.seed);

    systems_ = std::make_unique<testsupport::GameSystems>(dir_ + "/services.db");
    systems_->rt().RegisterScene("01", content::scenes::BuildScene01);
    if (!options.loadScene) return;
    systems_->rt().LoadSceneNow("01");
    // At 60 fps this is at most 180 frames. The result is dropped, so a test that depends on the
    // avatar standing checks that itself.
    RunUntil([this] { return Player() && Player()->normalTouch; }, 3);
    TakeSounds();
}

// The systems go first, while the clock, preferences and log they may use are still in place. The
// clock is a member of this object, so the global pointer to it is cleared before it dies.
RunWorld::~RunWorld() {
    systems_.reset();
    host::platform::Prefs().Open("");
    host::platform::SetSettings({});
    host::platform::SetClock(nullptr);
    host::SetLogSink([](std::string_view, bool) {});
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

void RunWorld::Frames(int n) {
    const double dt = 1.0 / fps_;
    for (int i = 0; i < n; ++i) {
        clock_.Advance(dt);
        systems_->rt().Frame(dt);
        host::platform::Prefs().Tick(clock_.UtcNowSeconds());
    }
}

// At 60 fps a frame lasts about 0.0167 s and a physics step 0.02 s, so some frames run no step and
// one frame is not enough.
void RunWorld::Step() {
    const std::int64_t steps = host::Time::fixedStepCount;
    RunUntil([steps] { return host::Time::fixedStepCount > steps; }, 1);
}

// The condition is not tested before the first frame, so at least one frame runs even if it
// already holds. The 0.5 rounds to the nearest frame: 0.1 s at 120 fps gives 12.
bool RunWorld::RunUntil(const std::function<bool()>& done, double seconds) {
    const int frames = static_cast<int>(seconds * fps_ + 0.5);
    for (int i = 0; i < frames; ++i) {
        Frames(1);
        if (done()) return true;
    }
    return false;
}

game::control* RunWorld::Control() {
    host::GameObject* o = systems_->rt().Find("GameController");
    return o ? o->GetComponent<game::control>() : nullptr;
}

host::GameObject* RunWorld::Avatar() {
    game::control* c = Control();
    return c ? c->player.get() : nullptr;
}

game::player* RunWorld::Player() {
    game::control* c = Control();
    return c ? c->playerScript.get() : nullptr;
}

game::GameDataObj* RunWorld::Keeper() {
    host::GameObject* o = systems_->rt().Find("GameDataObj");
    return o ? o->GetComponent<game::GameDataObj>() : nullptr;
}

std::vector<std::string> RunWorld::TakeSounds() {
    std::vector<std::string> names;
    for (auto& p : systems_->audio().TakePlayed())
        if (p.oneShot) names.push_back(p.clip);
    return names;
}

void StopGeneration(RunWorld& world) {
    if (game::control* c = world.Control()) c->length = 1 << 30;
}

// Templates lie level after level in one flat list. An index past its end throws from at(), and
// without a controller the result is null.
host::GameObject* PlacePiece(RunWorld& world, int index, float x, float z, int level) {
    game::control* c = world.Control();
    if (!c) return nullptr;
    const std::size_t i = static_cast<std::size_t>(level * game::control::TOTALGROUND + index);
    return world.rt().Instantiate(c->GroundAll.at(i).get(), host::Vec3(x, -5, z), host::Quat(1, 0, 0, 0));
}

// Both ends are included: 80 to 100 lays pieces at 80, 90 and 100.
void PlacePlain(RunWorld& world, float x, float fromZ, float toZ) {
    for (float z = fromZ; z <= toZ; z += 10) PlacePiece(world, 0, x, z);
}

// A piece closes 10 % of its distance per 0.02 s step, so after 125 steps the 5 units it starts
// below rest have shrunk to about 0.00001.
void Settle(RunWorld& world) { world.Seconds(2.5); }

void StartRun(RunWorld& world, float speed) {
    world.Tap();
    world.Frames(1);
    world.Step();
    if (game::player* p = world.Player()) p->speed = speed;
}

}  // namespace runtest
