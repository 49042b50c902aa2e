// Cost of one physics Step (contact diffing included) in a run-like scene of 150 bodies: 100 static track boxes
// in a row, 40 dynamic spheres on them and 10 trigger zones along the way. BM_RawBulletSlidingSpheres is the
// reference: the same bodies and moves in a bare Bullet world, stepped once (no substeps), its contact
// manifolds read; compare its time with BM_StepSlidingSpheres (goal: ours <= 1.3x).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "host/physics/world.hpp"

namespace {

using namespace host::physics;

// 50 steps a second.
constexpr float kDt = 0.02f;
// Both the length of a track box and the distance between centres, so the boxes meet end to end.
constexpr float kPiece = 10.0f;
constexpr int kPieces = 100;

// Positions, sizes, masses and step count here are repeated by hand in RawScene. A change to one
// has to be made in the other, or the two times no longer compare.
struct RunScene {
    World world{{.gravity = {0.0f, -105.0f, 0.0f}, .log = [](std::string_view) {}}};
    std::vector<BodyId> spheres;

    explicit RunScene(bool awake) {
        // Heights repeat every five boxes, from 3.00 to 3.08, which puts the tops between 3.50 and
        // 3.58.
        for (int i = 0; i < kPieces; ++i)  // a gently waving track
            world.Add({.kind = BodyKind::Static,
                       .shapes = {{.type = ShapeType::Box, .halfExtents = {4.0f, 0.5f, kPiece / 2}}},
                       .position = {0.0f, 3.0f + 0.02f * float(i % 5), kPiece * float(i)}});
        for (int i = 0; i < 10; ++i)
            world.Add({.kind = BodyKind::Static,
                       .shapes = {{.type = ShapeType::Box, .halfExtents = {4.0f, 2.0f, 2.0f}, .isTrigger = true}},
                       .position = {0.0f, 5.0f, 97.0f * float(i) + 20.0f}});
        // Ten rows of four: sphere 5 starts at x -1, z 29. Neighbours in a row are 2 apart, just
        // touching at radius 1, and their lowest point, 3.6, clears the highest track top.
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
        // Steps of 0.6 at 0.02 s make 30 units a second. Past 990 a sphere goes back by 980, so
        // 990.4 becomes 10.4 and it lands on the track again.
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
        // Reading the events is part of the timed work, as a game would do it each step.
        events += scene.world.Events().size();
    }
    state.counters["bodies"] = double(scene.world.BodyCount());
    state.counters["events/step"] = benchmark::Counter(double(events) / double(state.iterations()));
}
BENCHMARK(BM_StepSlidingSpheres)->Unit(benchmark::kMicrosecond);

// The spheres stay awake but are not moved, so this shows the cost of contacts that merely
// persist.
void BM_StepRestingSpheres(benchmark::State& state) {
    RunScene scene(true);
    for (auto _ : state) scene.world.Step(kDt);
    state.counters["bodies"] = double(scene.world.BodyCount());
}
BENCHMARK(BM_StepRestingSpheres)->Unit(benchmark::kMicrosecond);

void BM_StepSleepingSpheres(benchmark::State& state) {
    RunScene scene(false);
    // With the 100 steps of the constructor this makes 250, or 5 simulated seconds, before timing
    // starts.
    for (int i = 0; i < 150; ++i) scene.world.Step(kDt);  // let them fall asleep
    for (auto _ : state) scene.world.Step(kDt);
    state.counters["bodies"] = double(scene.world.BodyCount());
}
BENCHMARK(BM_StepSleepingSpheres)->Unit(benchmark::kMicrosecond);

// The same scene straight on Bullet.
struct RawScene {
    // The order of the members matters. The world keeps pointers to the four objects above it, and
    // members are destroyed in reverse, so it goes before them. The spheres likewise go before
    // their motion states.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape track{btVector3(4.0f, 0.5f, kPiece / 2)};
    btBoxShape zone{btVector3(4.0f, 2.0f, 2.0f)};
    btSphereShape ball{1.0f};
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> spheres;

    RawScene() {
        world.setGravity(btVector3(0.0f, -105.0f, 0.0f));
        auto addStatic = [&](btCollisionShape* shape, btVector3 at, bool trigger) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shape);
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
            o->setFriction(0.5f);
            // Bullet still finds contacts with such an object but does not push bodies away from
            // it, which makes it a trigger zone.
            if (trigger) o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            // Static objects are left out of each other's mask, so zones and track boxes that
            // overlap are not paired.
            world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            statics.push_back(std::move(o));
        };
        for (int i = 0; i < kPieces; ++i) addStatic(&track, btVector3(0.0f, 3.0f + 0.02f * float(i % 5), kPiece * float(i)), false);
        for (int i = 0; i < 10; ++i) addStatic(&zone, btVector3(0.0f, 5.0f, 97.0f * float(i) + 20.0f), true);
        btVector3 inertia(0, 0, 0);
        // For a solid sphere this is 0.4 * 1.1 * 1 * 1 = 0.44 on each axis. The zero angular
        // factor below keeps the spheres from turning all the same.
        ball.calculateLocalInertia(1.1f, inertia);
        for (int i = 0; i < 40; ++i) {
            motions.push_back(std::make_unique<btDefaultMotionState>(btTransform(
                btQuaternion::getIdentity(), btVector3(-3.0f + 2.0f * float(i % 4), 4.6f, 24.0f * float(i / 4) + 5.0f))));
            btRigidBody::btRigidBodyConstructionInfo info(1.1f, motions.back().get(), &ball, inertia);
            info.m_friction = 0.5f;
            info.m_angularDamping = 0.05f;
            auto body = std::make_unique<btRigidBody>(info);
            body->setAngularFactor(btVector3(0, 0, 0));
            // The counterpart of neverSleep in RunScene.
            body->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(body.get());
            spheres.push_back(std::move(body));
        }
        // Zero substeps makes Bullet take one step of exactly kDt. Otherwise it would cut time
        // into its own fixed steps of 1/60 s, which 0.02 s does not fit.
        for (int i = 0; i < 100; ++i) world.stepSimulation(kDt, 0);
    }
    // Takes the objects out while they still exist. The vectors are destroyed before the world,
    // which would otherwise be left with pointers to freed objects.
    ~RawScene() {
        for (auto& b : spheres) world.removeRigidBody(b.get());
        for (auto& o : statics) world.removeCollisionObject(o.get());
    }
    void Slide() {
        for (auto& b : spheres) {
            btTransform t = b->getWorldTransform();
            btVector3 p = t.getOrigin();
            p.setZ(p.z() + 0.6f);
            if (p.z() > kPiece * (kPieces - 1)) p.setZ(p.z() - kPiece * (kPieces - 2));
            t.setOrigin(p);
            b->setWorldTransform(t);
            // The motion state is moved along with the body so that the two agree on where it is.
            b->getMotionState()->setWorldTransform(t);
            b->activate();
        }
    }
    // What a caller reads back each step: every manifold's touching points.
    std::size_t Touching() {
        std::size_t n = 0;
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            const btPersistentManifold* pm = dispatcher.getManifoldByIndexInternal(m);
            // A manifold may also keep points that are close but still apart. Only a distance of
            // zero or less counts as touching, so a gap of 0.01 adds nothing.
            for (int c = 0; c < pm->getNumContacts(); ++c) n += pm->getContactPoint(c).getDistance() <= 0.0f;
        }
        return n;
    }
};

void BM_RawBulletSlidingSpheres(benchmark::State& state) {
    RawScene scene;
    std::size_t touching = 0;
    for (auto _ : state) {
        scene.Slide();
        scene.world.stepSimulation(kDt, 0);
        // Part of the timed work, as reading the events is in BM_StepSlidingSpheres.
        touching += scene.Touching();
    }
    state.counters["bodies"] = double(scene.world.getNumCollisionObjects());
    state.counters["touching/step"] = benchmark::Counter(double(touching) / double(state.iterations()));
}
BENCHMARK(BM_RawBulletSlidingSpheres)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
