// window_bench: the run's timing windows. For each piece and chain of pieces, laid by hand as the generator lays
// them, the span of tap times that get the avatar across when one tap (the probe) moves while every other tap
// is made at its best moment; at speeds 30, 45 and 60. Taps act between physics steps, so windows come in
// whole steps of 0.02 s. The goal: none under 0.15 s at speed 60.
// Usage: window_bench [speed ...] (default 30 45 60)
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "host/anim/animator.hpp"
#include "host/time.hpp"
#include "run/control.hpp"
#include "run/player.hpp"
#include "../../tests/run/run_fixture.hpp"

namespace {

using runtest::PlacePiece;
using runtest::PlacePlain;
using runtest::RunWorld;

constexpr float kPieceZ = 110;
constexpr float kEndZ = 190;  // past every chain's last piece

// A tap when the avatar passes a mark: along z (at least) or x (at least / at most); a jump's mark centres its
// flight (0.36 s) over the hazard at z `value`.
struct Mark {
    char axis;
    float value;
    bool atLeast = true;
};

struct Chain {
    const char* name;
    std::function<void(RunWorld&)> lay;
    std::vector<Mark> taps;
    std::size_t probe;  // the tap whose window is measured
};

Mark Jump(float hazardZ) { return {'j', hazardZ}; }

void Hazard(RunWorld& w, int index, float x, float z, int is1 = -1) {
    host::GameObject* piece = PlacePiece(w, index, x, z);
    if (is1 >= 0) piece->GetComponent<host::anim::Animator>()->SetBool("is1", is1 == 1);
}

std::vector<Chain> Chains() {
    const float z = kPieceZ;
    return {
        {"turn left", [=](RunWorld& w) { PlacePiece(w, 1, 0, z); PlacePlain(w, -10, z + 10, kEndZ); },
         {{'z', z - 2}, {'x', -9.5f, false}}, 0},
        {"turn right", [=](RunWorld& w) { PlacePiece(w, 2, 0, z); PlacePlain(w, 10, z + 10, kEndZ); },
         {{'z', z - 2}, {'x', 9.5f}}, 0},
        {"turn-back left", [=](RunWorld& w) { PlacePiece(w, 1, 0, z); PlacePlain(w, -10, z + 10, kEndZ); },
         {{'z', z - 2}, {'x', -9.5f, false}}, 1},
        {"turn-back right", [=](RunWorld& w) { PlacePiece(w, 2, 0, z); PlacePlain(w, 10, z + 10, kEndZ); },
         {{'z', z - 2}, {'x', 9.5f}}, 1},
        {"gap", [=](RunWorld& w) { Hazard(w, 3, 0, z); PlacePlain(w, 0, z + 10, kEndZ); }, {Jump(z)}, 0},
        {"saw", [=](RunWorld& w) { Hazard(w, 13, 0, z); PlacePlain(w, 0, z + 10, kEndZ); }, {Jump(z)}, 0},
        {"sliding saw (from left)", [=](RunWorld& w) { Hazard(w, 14, 0, z, 1); PlacePlain(w, 0, z + 10, kEndZ); },
         {Jump(z)}, 0},
        {"sliding saw (from right)", [=](RunWorld& w) { Hazard(w, 14, 0, z, 0); PlacePlain(w, 0, z + 10, kEndZ); },
         {Jump(z)}, 0},
        {"fork switch", [=](RunWorld& w) {
             PlacePiece(w, 5, 0, z);
             PlacePiece(w, 6, 0, z + 10);
             for (int i = 0; i < 3; ++i) PlacePiece(w, 10 + i, 0, z + 20 + 10 * i);
             PlacePlain(w, 20, z + 50, kEndZ);
         },
         {{'z', z - 2}, {'x', 19.5f}}, 0},
        {"gap, plain, turn left", [=](RunWorld& w) {
             Hazard(w, 3, 0, z);
             PlacePiece(w, 0, 0, z + 10);
             PlacePiece(w, 1, 0, z + 20);
             PlacePlain(w, -10, z + 30, kEndZ);
         },
         {Jump(z), {'z', z + 18}, {'x', -9.5f, false}}, 1},
        {"saw, plain, turn right", [=](RunWorld& w) {
             Hazard(w, 13, 0, z);
             PlacePiece(w, 0, 0, z + 10);
             PlacePiece(w, 2, 0, z + 20);
             PlacePlain(w, 10, z + 30, kEndZ);
         },
         {Jump(z), {'z', z + 18}, {'x', 9.5f}}, 1},
        {"turn left, plain, saw", [=](RunWorld& w) {
             PlacePiece(w, 1, 0, z);
             PlacePiece(w, 0, -10, z + 10);
             Hazard(w, 13, -10, z + 20);
             PlacePlain(w, -10, z + 30, kEndZ);
         },
         {{'z', z - 2}, {'x', -9.5f, false}, Jump(z + 20)}, 2},
        {"turn right, plain, saw", [=](RunWorld& w) {
             PlacePiece(w, 2, 0, z);
             PlacePiece(w, 0, 10, z + 10);
             Hazard(w, 13, 10, z + 20);
             PlacePlain(w, 10, z + 30, kEndZ);
         },
         {{'z', z - 2}, {'x', 9.5f}, Jump(z + 20)}, 2},
        {"gap, plain, plain, gap", [=](RunWorld& w) {
             Hazard(w, 3, 0, z);
             PlacePlain(w, 0, z + 10, z + 20);
             Hazard(w, 3, 0, z + 30);
             PlacePlain(w, 0, z + 40, kEndZ);
         },
         {Jump(z), Jump(z + 30)}, 1},
        {"saw, plain, plain, saw", [=](RunWorld& w) {
             Hazard(w, 13, 0, z);
             PlacePlain(w, 0, z + 10, z + 20);
             Hazard(w, 13, 0, z + 30);
             PlacePlain(w, 0, z + 40, kEndZ);
         },
         {Jump(z), Jump(z + 30)}, 1},
        {"turn right, plain, gap", [=](RunWorld& w) {
             PlacePiece(w, 2, 0, z);
             PlacePiece(w, 0, 10, z + 10);
             Hazard(w, 3, 10, z + 20);
             PlacePlain(w, 10, z + 30, kEndZ);
         },
         {{'z', z - 2}, {'x', 9.5f}, Jump(z + 20)}, 2},
    };
}

// Plays the chain; the probe tap goes in the gap after physics step `probeStep` (or at its mark when -1).
// Returns whether the avatar got across, and the step of the probe tap through `tappedStep`.
bool Play(const Chain& chain, float speed, std::int64_t probeStep, std::int64_t& tappedStep) {
    RunWorld w({.fps = 100});
    runtest::StopGeneration(w);
    PlacePlain(w, 0, 80, kPieceZ - 10);
    chain.lay(w);
    runtest::Settle(w);
    runtest::StartRun(w, speed);
    std::size_t next = 0;
    w.RunUntil(
        [&] {
            if (w.Control()->isEnd) return true;
            const host::Vec3 p = w.Avatar()->transform().position();
            if (next < chain.taps.size()) {
                const Mark& m = chain.taps[next];
                bool now;
                if (next == chain.probe && probeStep >= 0) {
                    now = host::Time::fixedStepCount >= probeStep;
                } else if (m.axis == 'j') {
                    now = p.z >= m.value - 0.18f * speed;
                } else {
                    const float v = m.axis == 'z' ? p.z : p.x;
                    now = m.atLeast ? v >= m.value : v <= m.value;
                }
                if (now) {
                    if (next == chain.probe) tappedStep = host::Time::fixedStepCount;
                    w.Tap();
                    ++next;
                }
            }
            return p.z > kEndZ - 5;
        },
        30);
    return !w.Control()->isEnd && next == chain.taps.size();
}

// The window: the steps around the best moment whose tap gets across, counted outward until one fails.
double Window(const Chain& chain, float speed) {
    std::int64_t best = -1, ignored = 0;
    if (!Play(chain, speed, -1, best) || best < 0) return 0;
    int count = 1;
    for (int dir : {-1, 1}) {
        for (int k = 1; k < 60; ++k) {
            std::int64_t tapped = -1;
            const std::int64_t at = best + dir * k;
            // A probe due before the tap ahead of it has been made comes right after that one: the window ends.
            if (!Play(chain, speed, at, tapped) || tapped != at) break;
            ++count;
        }
    }
    (void)ignored;
    return count * 0.02;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<float> speeds;
    for (int i = 1; i < argc; ++i) speeds.push_back(static_cast<float>(std::atof(argv[i])));
    if (speeds.empty()) speeds = {30, 45, 60};
    std::printf("timing windows (s): taps that get across with best play elsewhere; goal at speed 60: 0.15 or more\n");
    std::printf("%-26s", "piece or chain");
    for (float s : speeds) std::printf(" %9s%-3.0f", "speed ", s);
    std::printf("\n");
    // One process per row and speed, four at a time (the game's clock is per process).
    const std::vector<Chain> chains = Chains();
    const std::size_t jobs = chains.size() * speeds.size();
    std::vector<double> windows(jobs, 0);
    std::vector<std::pair<pid_t, int>> running;
    std::vector<int> readFd(jobs, -1);
    std::size_t next = 0, done = 0;
    std::fflush(stdout);
    while (done < jobs) {
        if (next < jobs && running.size() < 4) {
            int fd[2];
            if (pipe(fd) != 0) return 1;
            const pid_t pid = fork();
            if (pid == 0) {
                close(fd[0]);
                const double win = Window(chains[next / speeds.size()], speeds[next % speeds.size()]);
                _exit(write(fd[1], &win, sizeof win) == sizeof win ? 0 : 1);
            }
            close(fd[1]);
            readFd[next] = fd[0];
            running.emplace_back(pid, static_cast<int>(next));
            ++next;
            continue;
        }
        int status = 0;
        const pid_t pid = wait(&status);
        for (auto it = running.begin(); it != running.end(); ++it) {
            if (it->first != pid) continue;
            const int job = it->second;
            if (read(readFd[job], &windows[job], sizeof(double)) != sizeof(double)) windows[job] = -1;
            close(readFd[job]);
            running.erase(it);
            ++done;
            break;
        }
    }
    for (std::size_t c = 0; c < chains.size(); ++c) {
        std::printf("%-26s", chains[c].name);
        for (std::size_t k = 0; k < speeds.size(); ++k) {
            const double win = windows[c * speeds.size() + k];
            std::printf(" %11.2f%s", win, speeds[k] >= 60 && win < 0.15 ? "!" : " ");
        }
        std::printf("\n");
    }
    return 0;
}
