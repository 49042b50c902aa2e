// The avatar templates' contracts: the rig (model, body tagged "body", eyes forward), the 1.0 below the root,
// the size, looks only, and the animator's idle, run and jump acting on the model and never on the root.
#include <gtest/gtest.h>

#include "content/art/art.hpp"
#include "host/anim/animator.hpp"
#include "host/physics/rigidbody.hpp"
#include "support.hpp"

namespace art = content::art;
using host::Vec3;

namespace {

// Checks the avatar templates skin by skin, then a few looks of particular ones. The fixture
// builds one skin in a fresh library per test; `lib` has to stay declared before `root`, because
// members initialise in declaration order and building `root` uses it. The shape tests measure the
// template itself, in its root's space with -x as forward. The animation test instantiates a live
// copy and steps its animator by hand, without running runtime frames.
class Skins : public ::testing::TestWithParam<int> {
protected:
    host::TemplateLibrary lib;
    host::GameObject* root = art::BuildSkinModel(lib, GetParam());
    host::Transform* Child(const char* path) const { return root->transform().Find(path); }
};

TEST_P(Skins, RigHasModelBodyAndForwardEyes) {
    ASSERT_NE(root, nullptr);
    ASSERT_NE(Child("model"), nullptr);
    host::Transform* body = Child("model/body");
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->gameObject()->CompareTag("body"));
    EXPECT_NE(body->gameObject()->GetComponentInChildren<host::MeshRenderer>(true), nullptr);

    host::Transform* eyes = Child("model/body/eyes");
    ASSERT_NE(eyes, nullptr) << "the blink's target";
    const art_test::Box eyeBox = art_test::MeshBounds(eyes->gameObject());
    ASSERT_FALSE(eyeBox.empty()) << "every avatar has eyes";
    const art_test::Box all = art_test::MeshBounds(root);
    EXPECT_LT(eyeBox.centre().x, -0.2f) << "eyes look along -x";
    // The foremost eye vertex has to lie in the front 45% of the avatar's length: for a body from
    // x = -1 to 1 the limit is -1 + 0.45 * 2 = -0.1.
    EXPECT_LT(eyeBox.min.x, all.min.x + 0.45f * all.size().x) << "eyes sit on the front";
}

TEST_P(Skins, LowestPointIsOneBelowTheRootAndSizeIsChunky) {
    const art_test::Box b = art_test::MeshBounds(root);
    ASSERT_FALSE(b.empty());
    // The track's surface is at 3.5 and the live avatar below is placed at 4.5, so a lowest point
    // of -1.0 just touches the ground.
    EXPECT_NEAR(b.min.y, -1.0f, 0.05f);
    const float across = std::max(b.size().x, b.size().z);
    EXPECT_GT(across, 1.1f);
    EXPECT_LT(across, 3.2f);
    EXPECT_GT(b.size().y, 1.4f);
    EXPECT_LT(b.size().y, 3.4f);
}

TEST_P(Skins, LooksOnlyNoCollidersOrBodies) {
    std::vector<host::Collider*> colliders;
    root->GetComponentsInChildren(colliders, true);
    EXPECT_TRUE(colliders.empty());
    std::vector<host::Rigidbody*> bodies;
    root->GetComponentsInChildren(bodies, true);
    EXPECT_TRUE(bodies.empty());
}

// The order of the steps matters: the jump is fired from the run state while `isStart` stays set,
// which is why the animator has to come back to run and not to idle.
TEST_P(Skins, AnimatorSquashesAndStretchesTheModelNotTheRoot) {
    host::Runtime rt;
    host::GameObject* live = rt.Instantiate(root, Vec3(0, 4.5f, 0), host::Euler(0, 90, 0));
    auto* animator = live->GetComponent<host::anim::Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_TRUE(animator->HasParameter("isStart"));
    ASSERT_TRUE(animator->HasParameter("jump"));
    host::Transform& model = *live->transform().Find("model");
    const Vec3 rest = model.localScale();

    animator->SetBool("isStart", true);
    for (int i = 0; i < 20; ++i) animator->Advance(1.0f / 60);
    EXPECT_EQ(animator->CurrentState(), "run");
    EXPECT_GT(host::WrapDegrees(model.localEulerAngles().z), 2.0f) << "leans forward (top toward -x)";
    EXPECT_LT(host::WrapDegrees(model.localEulerAngles().z), 30.0f);

    animator->SetTrigger("jump");
    // Both extremes start outside the expected scales, so the first step replaces them. The 40
    // steps cover two thirds of a second; step 2, 0.05 s after the trigger, has to fall within the
    // squash.
    float minY = 10, maxY = 0;
    for (int i = 0; i < 40; ++i) {
        animator->Advance(1.0f / 60);
        minY = std::min(minY, model.localScale().y);
        maxY = std::max(maxY, model.localScale().y);
        if (i == 2) {
            EXPECT_GT(model.localScale().x, model.localScale().y) << "squashed on take-off";
        }
    }
    EXPECT_LT(minY, 0.8f * rest.y);
    EXPECT_GT(maxY, 1.15f * rest.y);
    for (int i = 0; i < 60; ++i) animator->Advance(1.0f / 60);
    EXPECT_EQ(animator->CurrentState(), "run");

    animator->SetBool("isStart", false);
    for (int i = 0; i < 60; ++i) animator->Advance(1.0f / 60);
    EXPECT_EQ(animator->CurrentState(), "idle");
    EXPECT_TRUE(host::Approximately(live->transform().position(), Vec3(0, 4.5f, 0))) << "the root is physics'";
    EXPECT_TRUE(host::Approximately(live->transform().localScale(), Vec3(1)));
    rt.Shutdown();
}

// The range excludes its end, so the indices run from 0 to kSkins - 1 and a raised kSkins needs no
// change here.
INSTANTIATE_TEST_SUITE_P(All, Skins, ::testing::Range(0, art::kSkins));

TEST(SkinLooks, RainbowCyclesColourAndPhotonGlows) {
    host::TemplateLibrary lib;
    host::Runtime rt;
    host::GameObject* rainbow = rt.Instantiate(art::BuildSkinModel(lib, 13), Vec3(0), host::Quat(1, 0, 0, 0));
    host::Transform* hue = rainbow->transform().Find("model/body/hue");
    ASSERT_NE(hue, nullptr);
    auto* cycle = hue->gameObject()->GetComponent<host::anim::Animator>();
    auto* mr = hue->gameObject()->GetComponent<host::MeshRenderer>();
    ASSERT_TRUE(cycle && mr);
    // A short step first, so that the baseline is read after the animator has run and not from the
    // starting material.
    cycle->Advance(0.01f);
    const host::Color first = mr->material.color;
    cycle->Advance(0.7f);
    const host::Color later = mr->material.color;
    EXPECT_FALSE(host::Approximately(first, later));

    host::GameObject* photon = art::BuildSkinModel(lib, 21);
    std::vector<host::MeshRenderer*> meshes;
    photon->GetComponentsInChildren(meshes, true);
    EXPECT_TRUE(std::any_of(meshes.begin(), meshes.end(), [](auto* m) { return m->material.emissive; }));
    rt.Shutdown();
}

TEST(SkinLooks, QuestionMarkSitsInTheAvatarsFrame) {
    host::TemplateLibrary lib;
    host::GameObject* q = art::BuildQuestionMark(lib);
    ASSERT_NE(q, nullptr);
    const art_test::Box b = art_test::MeshBounds(q);
    EXPECT_NEAR(b.min.y, -1.0f, 0.05f);
    EXPECT_GT(b.size().y, 1.6f);
    EXPECT_LT(b.size().x, 0.7f) << "a flat glyph read from -x";
}

TEST(SkinLooks, EachSkinIsItsOwnModel) {
    // A fingerprint of all an avatar's meshes: vertex count and summed colour.
    host::TemplateLibrary lib;
    std::vector<std::pair<std::size_t, float>> seen;
    for (int i = 0; i < art::kSkins; ++i) {
        std::vector<host::MeshRenderer*> meshes;
        art::BuildSkinModel(lib, i)->GetComponentsInChildren(meshes, true);
        // The weights 1, 2 and 3 keep swapped channels apart: a pure red vertex adds 1, a blue one
        // 3. Positions and material colours don't count, so two skins differing in those alone
        // would be reported as repeats.
        std::pair<std::size_t, float> print{0, 0.0f};
        for (const auto* m : meshes) {
            print.first += m->mesh->vertices.size();
            for (const auto& v : m->mesh->vertices) print.second += v.color.r + 2 * v.color.g + 3 * v.color.b;
        }
        for (const auto& other : seen) EXPECT_NE(other, print) << "skin " << i << " repeats another";
        seen.push_back(print);
    }
}

}  // namespace
