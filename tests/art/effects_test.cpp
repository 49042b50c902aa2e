// The effects: bursts of the right size in their skin's colours, trail puffs kept tiny, every effect removing
// itself (only the snow stays), the coin standing on its edge and spinning.
#include <gtest/gtest.h>

#include "content/art/art.hpp"
#include "host/anim/system.hpp"
#include "host/particles.hpp"
#include "support.hpp"

namespace art = content::art;
using host::Vec3;

namespace {

// Adds up the bursts of the emitters found on the template and below it, so an effect made of
// several emitters is judged by its total: two emitters of 25 count as 50. With none found the sum
// is 0, which fails the lower limits below.
int BurstSize(const host::GameObject* tpl) {
    std::vector<host::ParticleEmitter*> emitters;
    tpl->GetComponentsInChildren(emitters, true);
    int n = 0;
    for (auto* e : emitters) n += e->burst;
    return n;
}

std::vector<host::GameObject*> DeathBursts(const art::Effects& fx) {
    return {fx.deathParticle,       fx.clawDeathParticle,   fx.fbDeathParticle,   fx.yellowDeathParticle,
            fx.vornikDeathParticle, fx.grayDeathParticle,   fx.glassDeathParticle, fx.purpleDeathParticle,
            fx.whiteDeathParticle,  fx.dirtDeathParticle,   fx.rainbowDeathParticle, fx.appleDeathParticle};
}

// puffCount further down recognises live puffs by the names of these templates, so the names must
// differ from one another and from those of the other effects, or the count comes out too high.
std::vector<host::GameObject*> Puffs(const art::Effects& fx) {
    return {fx.moveParticle, fx.whitemoveParticle, fx.purplemoveParticle, fx.dirtmoveParticle};
}

TEST(Effects, BurstsAndPuffsHaveTheirSizes) {
    host::TemplateLibrary lib;
    const art::Effects fx = art::BuildEffects(lib);
    for (host::GameObject* d : DeathBursts(fx)) {
        ASSERT_NE(d, nullptr);
        EXPECT_GE(BurstSize(d), 40) << d->name();
        EXPECT_LE(BurstSize(d), 80) << d->name();
    }
    for (host::GameObject* p : Puffs(fx)) {
        ASSERT_NE(p, nullptr);
        EXPECT_GE(BurstSize(p), 1) << p->name();
        EXPECT_LE(BurstSize(p), 3) << p->name() << " is created every physics step";
        auto* e = p->GetComponent<host::ParticleEmitter>();
        EXPECT_LE(e->lifetime.y, 0.5f);
        // With a rate of 0 nothing follows the burst, so the one to three particles counted above
        // are the whole puff.
        EXPECT_EQ(e->rate, 0.0f);
    }
    EXPECT_GE(BurstSize(fx.coinGetParticle), 30);
}

// The colour a death burst mostly shows, against what its skin is (by the skin table's effect names).
TEST(Effects, DeathBurstsWearTheirSkinsColours) {
    host::TemplateLibrary lib;
    const art::Effects fx = art::BuildEffects(lib);
    // Plain average over the colour list of the emitter on the effect's root, each entry weighing
    // the same. An empty list divides 0 by 0, and the NaN that results fails each comparison made
    // with it.
    auto mean = [](const host::GameObject* o) {
        const auto* e = o->GetComponent<host::ParticleEmitter>();
        glm::vec3 m(0);
        for (const auto& c : e->colors) m += glm::vec3(c.r, c.g, c.b);
        return m / static_cast<float>(e->colors.size());
    };
    EXPECT_GT(mean(fx.fbDeathParticle).b, mean(fx.fbDeathParticle).r + 0.2f) << "Diduridi blue";
    // With channels of at most 1, a sum above 1.4 leaves neither red nor green below 0.4. The next
    // check then rules out white, whose blue would be just as high.
    EXPECT_GT(mean(fx.yellowDeathParticle).r + mean(fx.yellowDeathParticle).g, 1.4f) << "yellow";
    EXPECT_GT(mean(fx.yellowDeathParticle).g, mean(fx.yellowDeathParticle).b + 0.2f) << "yellow";
    EXPECT_GT(mean(fx.purpleDeathParticle).b, mean(fx.purpleDeathParticle).g + 0.15f) << "purple";
    EXPECT_GT(mean(fx.purpleDeathParticle).r, mean(fx.purpleDeathParticle).g + 0.1f) << "purple";
    EXPECT_GT(glm::min(glm::min(mean(fx.whiteDeathParticle).r, mean(fx.whiteDeathParticle).g),
                       mean(fx.whiteDeathParticle).b), 0.7f) << "white";
    const glm::vec3 gray = mean(fx.grayDeathParticle);
    // Gray is a small spread between the strongest and the weakest channel, at any brightness: a
    // mean of (0.5, 0.55, 0.6) spreads 0.1 and passes.
    EXPECT_LT(glm::max(glm::max(gray.r, gray.g), gray.b) - glm::min(glm::min(gray.r, gray.g), gray.b), 0.25f);
    EXPECT_GT(mean(fx.dirtDeathParticle).r, mean(fx.dirtDeathParticle).b + 0.1f) << "earthy";
    EXPECT_LT(mean(fx.dirtDeathParticle).r, 0.6f) << "dark";
    // The mean of many hues drifts towards gray and says little, so the rainbow is held to its
    // number of colours instead.
    EXPECT_GE(fx.rainbowDeathParticle->GetComponent<host::ParticleEmitter>()->colors.size(), 6u);
    EXPECT_GT(mean(fx.appleDeathParticle).r, mean(fx.appleDeathParticle).b + 0.2f) << "apple red";
}

TEST(Effects, EverythingButTheSnowRemovesItself) {
    host::TemplateLibrary lib;
    host::Runtime rt;
    host::anim::AnimatorSystem animators(rt);
    host::ParticleSystem particles(rt);
    const art::Effects fx = art::BuildEffects(lib);
    const host::Quat yaw = host::Euler(0, 90, 0);
    for (host::GameObject* d : DeathBursts(fx)) rt.Instantiate(d, Vec3(0, 4.5f, 30), yaw);
    rt.Instantiate(fx.envoyFork, Vec3(0, 4.5f, 30), host::Euler(24, 0, 0));
    rt.Instantiate(fx.coinGetParticle, Vec3(0, 10, 30), host::Quat(1, 0, 0, 0));
    host::GameObject* holder = rt.NewObject("cameraholder");
    host::GameObject* snow = rt.Instantiate(fx.snow, &holder->transform());
    auto puffCount = [&] {
        int n = 0;
        for (host::GameObject* o : rt.LiveObjects())
            for (host::GameObject* p : Puffs(fx)) n += (o->name() == p->name() && !o->destroyed()) ? 1 : 0;
        return n;
    };
    // A trail puff every physics step for a while, and 30 of them at a take-off.
    for (int step = 0; step < 25; ++step) {
        for (host::GameObject* p : Puffs(fx)) rt.Instantiate(p, Vec3(0, 1.5f, step * 1.2f), yaw);
        rt.Frame(0.02);
    }
    for (int i = 0; i < 30; ++i) rt.Instantiate(fx.moveParticle, Vec3(0, 4.5f, 40), yaw);
    EXPECT_LE(puffCount(), 4 * 30 + 30);
    for (int i = 0; i < 30; ++i) rt.Frame(0.02);  // 0.6 s
    EXPECT_EQ(puffCount(), 0) << "puffs last at most about half a second";

    // Counted from the death bursts' creation this makes 0.5 + 0.6 + 4.0 = 5.1 s; 4.6 s is the
    // time since the last puffs.
    for (int i = 0; i < 200; ++i) rt.Frame(0.02);  // 4.6 s in all
    std::vector<std::string> left;
    for (host::GameObject* o : rt.LiveObjects()) {
        // What may remain is the holder and the snow with everything under it. Objects already
        // marked destroyed can still be listed, so they are passed over.
        if (o->destroyed() || o == holder || o->transform().IsChildOf(&snow->transform()) || o == snow) continue;
        left.push_back(o->name());
    }
    EXPECT_TRUE(left.empty()) << "left over: " << ::testing::PrintToString(left);
    ASSERT_TRUE(snow->isLive());
    std::vector<host::ParticleEmitter*> flakes;
    snow->GetComponentsInChildren(flakes);
    ASSERT_FALSE(flakes.empty());
    std::size_t live = 0;
    for (auto* e : flakes) live += e->particles.size();
    // At 120 flakes a second, more than 200 alive at once needs an average life of over 200 / 120,
    // about 1.7 s.
    EXPECT_GT(live, 200u) << "about 2 x 60 flakes a second, lasting seconds";
    // The two systems are declared after rt and so are destroyed before it. Shutting down here
    // lets the runtime finish while they still exist.
    rt.Shutdown();
}

TEST(Effects, CoinStandsOnItsEdgeAndSpins) {
    host::TemplateLibrary lib;
    host::Runtime rt;
    const art::Effects fx = art::BuildEffects(lib);
    const art_test::Box b = art_test::MeshBounds(fx.coinModel);
    ASSERT_FALSE(b.empty());
    EXPECT_GT(b.size().y, 1.0f);
    // The disc may face along x or z, so the thinner horizontal side is its thickness and the
    // wider one must match the height, which makes it round.
    EXPECT_LT(std::min(b.size().x, b.size().z), 0.5f) << "a disc on its edge";
    EXPECT_NEAR(b.size().y, std::max(b.size().x, b.size().z), 0.1f);
    EXPECT_NEAR(b.centre().y, 0.0f, 0.05f);
    host::GameObject* coin = rt.Instantiate(fx.coinModel, Vec3(0, 5, 0), host::Quat(1, 0, 0, 0));
    host::Transform* model = coin->transform().Find("model");
    ASSERT_NE(model, nullptr);
    // The direction of the model's own x axis. A turn about the upright axis keeps it level, so
    // its y stays 0, while a tilt would lift or lower it. A change of 0.1 is a turn of about 6
    // degrees in the 1/6 s played.
    const Vec3 before = model->rotation() * Vec3(1, 0, 0);
    for (int i = 0; i < 10; ++i) rt.Frame(1.0 / 60);
    const Vec3 after = model->rotation() * Vec3(1, 0, 0);
    EXPECT_GT(glm::length(after - before), 0.1f);
    EXPECT_NEAR(after.y, 0.0f, 1e-4f) << "spins about the upright axis";
    rt.Shutdown();
}

}  // namespace
