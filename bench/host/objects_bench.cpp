// Object churn: copying a track-piece-like template and removing the copies, with and without physics,
// and finds by name among many objects.
#include <deque>

#include <benchmark/benchmark.h>

#include "host/api.hpp"
#include "host/physics/physics_system.hpp"

namespace {

// Builds nine objects: the root, four surfaces with a collider and four bare grass children. The
// surfaces are 2 wide and sit at x 0, 2, 4 and 6, so they join edge to edge.
host::GameObject* MakePiece(host::ObjectSpace& space) {
    host::GameObject* root = space.NewObject("piece");
    for (int i = 0; i < 4; ++i) {
        host::GameObject* s = space.NewObject("surface", root);
        s->transform().SetLocalPosition({static_cast<float>(i) * 2, 3, 0});
        s->AddComponent<host::BoxCollider>()->size = {2, 1, 10};
    }
    for (int i = 0; i < 4; ++i) space.NewObject("grass", root)->transform().SetLocalPosition({0, 3.6f, 0});
    return root;
}

void BM_CopyAndRemove1000(benchmark::State& state) {
    // Declared before the physics system, which is built on it, so that it is destroyed after it.
    host::Runtime rt;
    std::unique_ptr<host::PhysicsSystem> ps;
    if (state.range(0)) ps = std::make_unique<host::PhysicsSystem>(rt);
    host::GameObject* proto = MakePiece(rt.templates());
    std::vector<host::GameObject*> copies;
    copies.reserve(1000);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            copies.push_back(rt.Instantiate(proto, host::Vec3(0, -5, i * 10.0f), host::Quat(1, 0, 0, 0)));
        // Both Frame calls are timed, so the figure covers a frame with 1000 copies alive and one
        // after their removal.
        rt.Frame(0.02);
        for (auto* c : copies) rt.Destroy(c);
        copies.clear();
        rt.Frame(0.02);
    }
    // Each iteration copies and removes 1000 pieces of 9 objects each.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_CopyAndRemove1000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The run's real pattern: about 30 pieces alive, one created and one removed per frame.
void BM_PieceChurnSteady(benchmark::State& state) {
    host::Runtime rt;
    host::PhysicsSystem ps(rt);
    host::GameObject* proto = MakePiece(rt.templates());
    std::deque<host::GameObject*> alive;
    float z = 0;
    for (auto _ : state) {
        alive.push_back(rt.Instantiate(proto, host::Vec3(0, -5, z += 10), host::Quat(1, 0, 0, 0)));
        // The first 30 iterations only add. From then on each push makes 31 and the oldest goes,
        // leaving 30.
        if (alive.size() > 30) {
            rt.Destroy(alive.front());
            alive.pop_front();
        }
        rt.Frame(0.02);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PieceChurnSteady)->Unit(benchmark::kMicrosecond);

// Ten objects share each of 500 names, while the one looked for is unique and made last.
// DoNotOptimize keeps the unused result from letting the search be dropped.
void BM_FindByNameAmongMany(benchmark::State& state) {
    host::Runtime rt;
    for (int i = 0; i < 5000; ++i) rt.NewObject("thing" + std::to_string(i % 500));
    rt.NewObject("GameDataObj");
    for (auto _ : state) benchmark::DoNotOptimize(rt.Find("GameDataObj"));
}
BENCHMARK(BM_FindByNameAmongMany);

}  // namespace

BENCHMARK_MAIN();
