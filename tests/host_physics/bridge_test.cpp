// The physics bridge on real components: bodies from Rigidbody and colliders, code moves, contact callbacks
// naming the collider's own object, triggers, activation, and copies made from templates.
#include "fixture.hpp"
#include "host/physics/physics_system.hpp"

using namespace hosttest;
using host::GameObject;
using host::Vec3;

namespace {

struct Toucher : host::Behaviour {
    std::vector<std::string> events;
    void OnCollisionEnter(const host::Collision& c) override { events.push_back("enter:" + c.gameObject->name()); }
    void OnCollisionExit(const host::Collision& c) override { events.push_back("exit:" + c.gameObject->name()); }
    void OnTriggerEnter(host::Collider& c) override { events.push_back("trigger:" + c.gameObject()->name()); }
    void Start() override { events.push_back("start"); }
};

struct PhysicsFixture : RuntimeFixture {
    host::PhysicsSystem physics{rt};
    PhysicsFixture() { physics.SetGravity({0, -105, 0}); }

    // A piece like the track's: a root with a solid child surface and a trigger child.
    GameObject* Piece(host::ObjectSpace& space, Vec3 at) {
        GameObject* root = space.NewObject("piece");
        root->transform().SetPosition(at);
        GameObject* top = space.NewObject("surface", root);
        top->transform().SetLocalPosition({0, 3, 0});
        top->AddComponent<host::BoxCollider>()->size = {10, 1, 10};
        GameObject* saw = space.NewObject("saw", root);
        saw->transform().SetLocalPosition({0, 4.5f, 4});
        auto* t = saw->AddComponent<host::BoxCollider>();
        t->size = {2, 1, 1};
        t->isTrigger = true;
        return root;
    }
    GameObject* Ball(Vec3 at) {
        GameObject* b = rt.NewObject("ball");
        b->transform().SetPosition(at);
        auto* rb = b->AddComponent<host::Rigidbody>();
        rb->mass = 1.1f;
        rb->SetConstraints(host::kFreezeRotation);
        b->AddComponent<host::SphereCollider>()->radius = 1;
        return b;
    }
};

}  // namespace

TEST_F(PhysicsFixture, RestingBodyReadsZeroVelocityAndContactNamesTheSurface) {
    Piece(rt, {0, 0, 0});
    GameObject* ball = Ball({0, 5, 0});
    auto* t = ball->AddComponent<Toucher>();
    Frames(40, 0.02);
    auto* rb = ball->GetComponent<host::Rigidbody>();
    EXPECT_NEAR(ball->transform().position().y, 4.5f, 0.1f);
    EXPECT_LT(glm::dot(rb->velocity(), rb->velocity()), 1e-10f);
    ASSERT_GE(t->events.size(), 2u);
    EXPECT_EQ(t->events[0], "start");
    EXPECT_EQ(t->events[1], "enter:surface");
    // A jump: a force over one step lifts it off and the contact ends.
    rb->SetVelocity({0, 0, 0});
    rb->AddForce({0, 1300, 0});
    Frames(3, 0.02);
    EXPECT_GT(ball->transform().position().y, 4.6f);
    EXPECT_EQ(t->events.back(), "exit:surface");
}

TEST_F(PhysicsFixture, TriggerEnterAndCodeMovesOfStaticPieces) {
    GameObject* piece = Piece(rt, {0, 0, 0});
    GameObject* ball = Ball({0, 4.5f, 0});
    auto* t = ball->AddComponent<Toucher>();
    Frames(5, 0.02);
    // Slide the ball into the trigger by position, the way the run moves its avatar.
    for (int i = 0; i < 7; ++i) {
        ball->transform().Translate({0, 0, 0.6f});
        Frames(1, 0.02);
    }
    EXPECT_NE(std::find(t->events.begin(), t->events.end(), "trigger:saw"), t->events.end());
    // Lowering the piece by code lowers the resting ball with it within a few steps.
    piece->transform().Translate({0, -1, 0});
    Frames(20, 0.02);
    EXPECT_NEAR(ball->transform().position().y, 3.5f, 0.15f);
}

TEST_F(PhysicsFixture, TemplateCopiesGetBodiesAndDeactivationTakesThemOut) {
    GameObject* proto = Piece(rt.templates(), {0, 0, 0});
    GameObject* copy = rt.Instantiate(proto, Vec3(0, 0, 20), host::Quat(1, 0, 0, 0));
    GameObject* ball = Ball({0, 5, 20});
    Frames(30, 0.02);
    EXPECT_NEAR(ball->transform().position().y, 4.5f, 0.1f);
    copy->SetActive(false);
    Frames(10, 0.02);
    EXPECT_LT(ball->transform().position().y, 3.0f);  // nothing holds it up any more
}
