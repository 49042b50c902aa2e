// run_bench: the run's figures. Autoplay over 20 seeds at 30, 60 and 120 frames a second: how many reach
// z > 6000 (level 4, full speed), their scores and the most objects and ground pieces alive at once; the same
// seeds without the bot's taps; the cost of a simulated frame; with GL, frames a second drawing a run offscreen.
// Usage: run_bench [seeds, default 20]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "content/run/run.hpp"
#include "run/control.hpp"
#include "run/ground_script.hpp"
#include "run/player.hpp"
#include "../../tests/run/run_fixture.hpp"
#ifdef QV_RUN_BENCH_RENDER
#include "host/render/renderer.hpp"
#include "host/view/scene_view.hpp"
#endif

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Visits each live object and adds 1 for those that carry a groundScript. The cost grows with the
// scene, so Play calls it only on every 30th count.
int GroundPieces(host::Runtime& rt) {
    int n = 0;
    for (host::GameObject* o : rt.LiveObjects()) n += o->GetComponent<game::groundScript>() != nullptr;
    return n;
}

// What one run of Play reports: z and score are read where the run stopped, while the two maxima
// are gathered along the way.
struct Outcome {
    bool reached = false;
    float z = 0;
    int score = 0;
    std::size_t mostObjects = 0;
    int mostPieces = 0;
    double frameMs = 0;  // mean wall time per simulated frame
    int frames = 0;
};

// Plays one seed with the bot until a game over, z 6100 or RunUntil's limit of 240, whichever
// comes first.
Outcome Play(std::uint64_t seed, double fps) {
    runtest::RunWorld w({.seed = seed, .fps = fps});
    content::SetRunAutoplay(w.rt(), true);
    Outcome o;
    const auto t0 = Clock::now();
    w.RunUntil(
        [&] {
            // The stop condition also does the measuring, so frames counts how often RunUntil
            // evaluates it.
            ++o.frames;
            o.mostObjects = std::max(o.mostObjects, w.rt().objectCount());
            // Sampled, so a short peak between two samples can be missed. At 60 frames a second,
            // 30 frames are half a second.
            if (o.frames % 30 == 0) o.mostPieces = std::max(o.mostPieces, GroundPieces(w.rt()));
            const game::control* run = w.Control();
            // Stopping at 6100 leaves a margin past the 6000 tested below: a run that dies at 6050
            // has isEnd set and does not count as reached.
            return run->isEnd || w.Avatar()->transform().position().z > 6100;
        },
        240);
    // The wall time includes the counting done in the condition above. The max avoids dividing by
    // zero.
    o.frameMs = Ms(Clock::now() - t0) / std::max(o.frames, 1);
    const game::control* run = w.Control();
    o.z = w.Avatar()->transform().position().z;
    o.score = run->Score;
    // Distance alone is not enough: the run must also be alive, on level 4 and at speed 60 or
    // more. One that passes z 6100 at speed 59 is printed below as not reached.
    o.reached = !run->isEnd && o.z > 6000 && run->level == 4 && w.Player()->speed >= 60;
    if (!o.reached) std::printf("  (seed %d: isEnd %d level %d speed %.3f)\n", (int)seed, run->isEnd, run->level, w.Player()->speed);
    return o;
}

// The bot is switched on just to get the run started, then off once isStart is seen, so nothing
// taps from there on. If no game over comes within the limit of 30, the position at that moment is
// returned.
float DieWithoutTaps(std::uint64_t seed) {
    runtest::RunWorld w({.seed = seed});
    content::SetRunAutoplay(w.rt(), true);
    w.RunUntil([&] { return w.Control()->isStart; }, 2);
    content::SetRunAutoplay(w.rt(), false);
    w.RunUntil([&] { return w.Control()->isEnd; }, 30);
    return w.Avatar()->transform().position().z;
}

#ifdef QV_RUN_BENCH_RENDER
void RenderRate() {
    // The final 0 keeps a driver already chosen in the environment; this must precede Init.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    runtest::RunWorld w({.seed = 7});
    host::render::Renderer renderer;
    host::render::WindowDesc desc;
    desc.hidden = true;
    desc.vsync = false;
    if (!renderer.Init(desc)) {
        std::printf("render: no GL context here\n");
        return;
    }
    host::SceneView view(renderer);
    content::SetRunAutoplay(w.rt(), true);
    // Moves the run on before timing starts, so the measured frames show a game in progress.
    w.Seconds(3);
    const int frames = 120;
    const auto t0 = Clock::now();
    for (int i = 0; i < frames; ++i) {
        w.Frames(1);
        view.Draw(w.rt());
    }
    // Averages over the whole loop: 2400 ms for 120 frames would give 20 ms a frame, printed as 50
    // frames a second.
    const double ms = Ms(Clock::now() - t0) / frames;
    std::printf("render: %.1f ms a frame (simulation and drawing, 540x960 offscreen): %.0f frames a second\n", ms,
                1000.0 / ms);
}
#endif

}  // namespace

int main(int argc, char** argv) {
    // atoi gives 0 for text that is not a number, and max turns that, or a negative count, into
    // one seed.
    const int seeds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    for (double fps : {30.0, 60.0, 120.0}) {
        int reached = 0;
        std::size_t mostObjects = 0;
        int mostPieces = 0;
        double frameMs = 0, scoreSum = 0;
        std::vector<std::pair<int, float>> deaths;
        // Seeds start at 1 and are the same for each frame rate, so differences between the rows
        // come from the rate.
        for (int s = 1; s <= seeds; ++s) {
            const Outcome o = Play(static_cast<std::uint64_t>(s), fps);
            reached += o.reached;
            if (!o.reached) deaths.emplace_back(s, o.z);
            mostObjects = std::max(mostObjects, o.mostObjects);
            mostPieces = std::max(mostPieces, o.mostPieces);
            // Adds up per-run means, so in the printed average a short run weighs as much as a
            // long one.
            frameMs += o.frameMs;
            scoreSum += o.score;
        }
        std::printf("autoplay %3.0f fps: %d/%d seeds past z 6000 (level 4, full speed); mean score there %.0f; "
                    "most objects %zu, most ground pieces %d; %.3f ms a simulated frame\n",
                    fps, reached, seeds, scoreSum / seeds, mostObjects, mostPieces, frameMs / seeds);
        for (auto& [seed, z] : deaths) std::printf("  seed %d ended at z %.0f\n", seed, z);
    }
    int early = 0;
    float furthest = 0;
    for (int s = 1; s <= seeds; ++s) {
        const float z = DieWithoutTaps(static_cast<std::uint64_t>(s));
        // The comparison adds 1 or 0, counting the runs that stopped short of z 300.
        early += z < 300;
        furthest = std::max(furthest, z);
    }
    std::printf("without the bot's taps: %d/%d seeds die before z 300 (furthest z %.0f)\n", early, seeds, furthest);
#ifdef QV_RUN_BENCH_RENDER
    RenderRate();
#endif
    return 0;
}
