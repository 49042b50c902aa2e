// Cost of one physics Step (contact diffing included) in a run-like scene of 150 bodies: 100 static track boxes
// in a row, 40 dynamic spheres on them and 10 trigger zones along the way.
#include <benchmark/benchmark.h>

#include <vector>

#include "host/physics/world.hpp"

namespace {

using namespace host::physics;

constexpr float kDt = 0.02f;
constexpr float kPiece = 10.0f;
constexpr int kPieces = 100;

struct RunScene {
    World world{{.gravity = {0.0f, -105.0f, 0.0f}, .log = [](std::string_view) {}}};
    std::vector<BodyId> spheres;

    explicit RunScene(bool awake) {
        for (int i = 0; i < kPieces; ++i)  // a gently waving track
            world.Add({.kind = BodyKind::Static,
                       .shapes = {{.type = ShapeType::Box, .halfExtents = {4.0f, 0.5f, kPiece / 2}}},
                       .position = {0.0f, 3.0f + 0.02f * float(i % 5), kPiece * float(i)}});
        for (int i = 0; i < 10; ++i)
            world.Add({.kind = BodyKind::Static,
                       .shapes = {{.type = ShapeType::Box, .halfExtents = {4.0f, 2.0f, 2.0f}, .isTrigger = true}},
                       .position = {0.0f, 5.0f, 97.0f * float(i) + 20.0f}});
        for (int i = 0; i < 40; ++i)
            spheres.push_back(world.Add({.kind = BodyKind::Dynamic,
                                         .mass = 1.1f,
                                         .shapes = {{.type = ShapeType::Sphere, .radius = 1.0f}},
                                         .position = {-3.0f + 2.0f * float(i % 4), 4.6f, 24.0f * float(i / 4) + 5.0f},
                                         .neverSleep = awake,
                                         .freezeRotation = {true, true, true}}));
        for (int i = 0; i < 100; ++i) world.Step(kDt);  // settle
    }

    // Every sphere is slid along the track by code, as the game moves its avatar, wrapping at the end.
    void Slide() {
        for (BodyId id : spheres) {
            Pose pose = world.GetPose(id);
            pose.position.z += 0.6f;
            if (pose.position.z > kPiece * (kPieces - 1)) pose.position.z -= kPiece * (kPieces - 2);
            world.SetPose(id, pose.position, pose.rotation);
        }
    }
};

void BM_StepSlidingSpheres(benchmark::State& state) {
    RunScene scene(true);
    std::size_t events = 0;
    for (auto _ : state) {
        scene.Slide();
        scene.world.Step(kDt);
        events += scene.world.Events().size();
    }
    state.counters["bodies"] = double(scene.world.BodyCount());
    state.counters["events/step"] = benchmark::Counter(double(events) / double(state.iterations()));
}
BENCHMARK(BM_StepSlidingSpheres)->Unit(benchmark::kMicrosecond);

void BM_StepRestingSpheres(benchmark::State& state) {
    RunScene scene(true);
    for (auto _ : state) scene.world.Step(kDt);
    state.counters["bodies"] = double(scene.world.BodyCount());
}
BENCHMARK(BM_StepRestingSpheres)->Unit(benchmark::kMicrosecond);

void BM_StepSleepingSpheres(benchmark::State& state) {
    RunScene scene(false);
    for (int i = 0; i < 150; ++i) scene.world.Step(kDt);  // let them fall asleep
    for (auto _ : state) scene.world.Step(kDt);
    state.counters["bodies"] = double(scene.world.BodyCount());
}
BENCHMARK(BM_StepSleepingSpheres)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
