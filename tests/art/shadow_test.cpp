// The avatar's contact shadow and start-screen turn, on a live runtime: the blob lies on the solid block top
// under the "Player" (never on triggers), shrinks and fades with height, hides over a gap; the avatar's body
// faces the camera until the run starts while its root keeps the run's yaw.
#include <gtest/gtest.h>

#include "content/art/art.hpp"
#include "content/art/contact_shadow.hpp"
#include "host/anim/animator.hpp"
#include "host/physics/rigidbody.hpp"
#include "host/scene3d.hpp"
#include "host/time.hpp"

namespace art = content::art;
using host::Vec3;

namespace {

class Shadow : public ::testing::Test {
protected:
    void SetUp() override {
        // A ground piece like the run's: the collider on a child, its top at 3.5; a trigger box higher up.
        host::GameObject* piece = rt.NewObject("ground");
        host::GameObject* surface = rt.NewObject("normalground", piece);
        auto* box = surface->AddComponent<host::BoxCollider>();
        box->center = Vec3(0, 3, 0);
        box->size = Vec3(10, 1, 10);
        host::GameObject* coin = rt.NewObject("coinTrigger");
        coin->transform().SetPosition(Vec3(1, 3, -2));  // its top at 3.6, just above the block's
        auto* trigger = coin->AddComponent<host::BoxCollider>();
        trigger->isTrigger = true;
        trigger->size = Vec3(2, 1.2f, 2);
        // A turned piece further on: a 4 x 10 strip along x once yawed by 90.
        host::GameObject* turned = rt.NewObject("turned");
        turned->transform().SetPosition(Vec3(30, 0, 0));
        turned->transform().SetRotation(host::Euler(0, 90, 0));
        auto* side = turned->AddComponent<host::BoxCollider>();
        side->center = Vec3(0, 3, 0);
        side->size = Vec3(4, 1, 10);

        avatar = rt.NewObject("skin");
        avatar->SetTag("Player");
        shadow = art::AddContactShadow(rt);
        blob = shadow->GetComponent<host::MeshRenderer>();
    }
    void At(Vec3 p) {
        avatar->transform().SetPosition(p);
        rt.Frame(1.0 / 60);
    }

    host::Runtime rt;
    host::GameObject* avatar = nullptr;
    host::GameObject* shadow = nullptr;
    host::MeshRenderer* blob = nullptr;
};

TEST_F(Shadow, LiesOnTheBlockTopAndReadsTheJumpsHeight) {
    At(Vec3(1, 4.5f, -2));
    ASSERT_TRUE(blob->visible);
    EXPECT_NEAR(shadow->transform().position().y, 3.55f, 0.02f) << "on the top, not on the coin's trigger";
    EXPECT_NEAR(shadow->transform().position().x, 1, 1e-4f);
    EXPECT_NEAR(shadow->transform().position().z, -2, 1e-4f);
    const float restScale = shadow->transform().localScale().x, restAlpha = blob->material.color.a;

    At(Vec3(1, 9.5f, -2));  // mid-jump
    ASSERT_TRUE(blob->visible);
    EXPECT_NEAR(shadow->transform().position().y, 3.5f, 0.1f);
    EXPECT_LT(shadow->transform().localScale().x, restScale - 0.15f);
    EXPECT_LT(blob->material.color.a, restAlpha - 0.3f);
}

TEST_F(Shadow, FollowsTurnedPiecesAndHidesOverGapsAndWithoutAnAvatar) {
    const struct {
        Vec3 at;
        bool shows;
    } cases[] = {
        {{30, 4.5f, 1.5f}, true},   // on the turned strip: its 10 now run along x, its 4 across z
        {{34, 4.5f, 0}, true},
        {{30, 4.5f, 3.5f}, false},  // beyond its 4 across
        {{15, 4.5f, 0}, false},   // the gap between the pieces
        {{0, 2.0f, 0}, false},    // fallen below the top
    };
    for (const auto& c : cases) {
        At(c.at);
        EXPECT_EQ(blob->visible, c.shows) << c.at.x << ", " << c.at.y << ", " << c.at.z;
    }
    At(Vec3(0, 4.5f, 0));
    EXPECT_TRUE(blob->visible);
    avatar->SetTag("Untagged");
    rt.Frame(1.0 / 60);
    EXPECT_FALSE(blob->visible) << "no Player, no shadow";
}

TEST(StartPose, TheBodyFacesTheCameraUntilTheRunStartsAndTheRootKeepsItsYaw) {
    host::Runtime rt;
    host::TemplateLibrary lib;
    host::GameObject* live = rt.Instantiate(art::BuildSkinModel(lib, 0), Vec3(0, 4.5f, 0), host::Euler(0, 90, 0));
    live->SetTag("Player");
    host::Transform& body = *live->transform().Find("model/body");
    for (int i = 0; i < 60; ++i) rt.Frame(1.0 / 60);
    EXPECT_NEAR(std::abs(host::WrapDegrees(body.localEulerAngles().y)), 180, 1) << "turned round to the camera";
    EXPECT_NEAR(live->transform().eulerAngles().y, 90, 1e-3f);

    live->GetComponent<host::anim::Animator>()->SetBool("isStart", true);
    for (int i = 0; i < 60; ++i) rt.Frame(1.0 / 60);
    EXPECT_NEAR(host::WrapDegrees(body.localEulerAngles().y), 0, 1) << "runs ahead again";

    // Not the run's avatar (the skin screen's, a capsule's prize): it never turns.
    host::GameObject* shown = rt.Instantiate(art::BuildSkinModel(lib, 3), Vec3(0), host::Euler(0, 90, 0));
    for (int i = 0; i < 30; ++i) rt.Frame(1.0 / 60);
    EXPECT_NEAR(host::WrapDegrees(shown->transform().Find("model/body")->localEulerAngles().y), 0, 1e-3f);
}

}  // namespace
