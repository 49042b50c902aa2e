// jitter_bench: how fair the run is to a person's timing. The autoplay bot aims at the same moments as ever but
// each tap lands uniformly up to +-J ms off; over 50 fixed seeds at 60 frames a second, for J = 25, 50, 75 and
// 100 ms, it prints the median distance reached and how many seeds got past z 6000 (full speed), next to the
// figures of the game before the run's timing was mended. Runs stop at a game over or at z 20000.
// Usage: jitter_bench [seeds, default 50] [parallel processes, default 4] [J ms ... (default 25 50 75 100)]
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "content/run/run.hpp"
#include "run/control.hpp"
#include "run/ground_script.hpp"
#include "../../tests/run/run_fixture.hpp"

namespace {

constexpr float kStopAt = 20000;

float Play(std::uint64_t seed, double jitterMs) {
    if (const char* only = std::getenv("QV_JITTER_SEED")) seed = static_cast<std::uint64_t>(std::atoll(only));
    runtest::RunWorld w({.seed = seed, .fps = 60});
    content::SetRunAutoplay(w.rt(), true, false, jitterMs, seed * 7919 + 17);
    w.RunUntil([&] { return w.Control()->isEnd || w.Avatar()->transform().position().z > kStopAt; },
               kStopAt / 30 + 30);
    const host::Vec3 at = w.Avatar()->transform().position();
    if (std::getenv("QV_JITTER_LAYOUT")) {  // the pieces around where the run ended
        std::fprintf(stderr, "seed %d ended at (%.1f %.2f %.1f)\n", (int)seed, at.x, at.y, at.z);
        for (host::GameObject* o : w.rt().LiveObjects()) {
            if (!o->GetComponent<game::groundScript>()) continue;
            const host::Vec3 q = o->transform().position();
            if (std::fabs(q.z - at.z) < 35)
                std::fprintf(stderr, "  %-12s (%.1f %.2f %.1f)\n", o->tag().c_str(), q.x, q.y, q.z);
        }
    }
    return at.z;
}

// Plays every seed, `workers` processes at a time (the game's clock and random generator are per process).
std::vector<float> PlayAll(int seeds, int workers, double jitterMs) {
    std::vector<float> z(static_cast<std::size_t>(seeds), 0);
    std::map<pid_t, std::pair<int, int>> running;  // pid -> (seed index, read end)
    int next = 0;
    auto reap = [&] {
        int status = 0;
        const pid_t pid = wait(&status);
        auto it = running.find(pid);
        if (it == running.end()) return;
        float value = -1;
        if (read(it->second.second, &value, sizeof value) != sizeof value) value = -1;
        close(it->second.second);
        z[static_cast<std::size_t>(it->second.first)] = value;
        running.erase(it);
    };
    while (next < seeds || !running.empty()) {
        if (next < seeds && static_cast<int>(running.size()) < workers) {
            int fd[2];
            if (pipe(fd) != 0) return z;
            std::fflush(stdout);
            const pid_t pid = fork();
            if (pid == 0) {
                close(fd[0]);
                const float value = Play(static_cast<std::uint64_t>(next + 1), jitterMs);
                const bool ok = write(fd[1], &value, sizeof value) == sizeof value;
                _exit(ok ? 0 : 1);
            }
            close(fd[1]);
            running[pid] = {next, fd[0]};
            ++next;
        } else {
            reap();
        }
    }
    return z;
}

}  // namespace

int main(int argc, char** argv) {
    const int seeds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    const int workers = argc > 2 ? std::max(1, std::atoi(argv[2])) : 4;
    std::vector<double> jitters;
    for (int i = 3; i < argc; ++i) jitters.push_back(std::atof(argv[i]));
    if (jitters.empty()) jitters = {25, 50, 75, 100};
    // Before the mend (same bot, same seeds): median z and seeds of 50 past z 6000.
    const std::map<int, std::pair<float, const char*>> before = {
        {25, {7600, "?"}}, {50, {6230, "30"}}, {75, {4130, "1"}}, {100, {2400, "?"}}};
    const std::map<int, const char*> goal = {{50, "45"}, {75, "30"}};
    std::printf("taps scattered by +-J ms, %d seeds at 60 fps, runs stop at z %.0f\n", seeds, kStopAt);
    std::printf("%8s %12s %14s %16s %18s %8s\n", "J (ms)", "median z", "past z 6000", "before: median", "before: past 6000",
                "goal");
    for (double j : jitters) {
        std::vector<float> z = PlayAll(seeds, workers, j);
        std::vector<float> sorted = z;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t n = sorted.size();
        const float median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
        const int past = static_cast<int>(std::count_if(z.begin(), z.end(), [](float v) { return v > 6000; }));
        const auto b = before.find(static_cast<int>(j));
        const auto g = goal.find(static_cast<int>(j));
        char pastText[32], beforeMedian[32], beforePast[32], goalText[32];
        std::snprintf(pastText, sizeof pastText, "%d/%d", past, seeds);
        std::snprintf(beforeMedian, sizeof beforeMedian, "%s", b != before.end() ? std::to_string((int)b->second.first).c_str() : "-");
        std::snprintf(beforePast, sizeof beforePast, "%s", b != before.end() ? b->second.second : "-");
        std::snprintf(goalText, sizeof goalText, "%s", g != goal.end() ? g->second : "-");
        std::printf("%8.0f %12.0f %14s %16s %18s %8s\n", j, median, pastText, beforeMedian, beforePast, goalText);
        std::fflush(stdout);
        if (std::getenv("QV_JITTER_DETAIL")) {
            for (int s = 0; s < seeds; ++s) std::printf("  seed %d: z %.0f\n", s + 1, z[static_cast<std::size_t>(s)]);
        }
    }
    return 0;
}
