// The menus' pictures: made in the background while the game starts, and each one the same picture whichever
// thread asks for it first.
#include <array>
#include <cmath>
#include <future>
#include <vector>

#include <gtest/gtest.h>

#include "content/menus/icons.hpp"

namespace {

namespace icons = content::menus::icons;
using Make = icons::PicturePtr (*)();

TEST(Icons, EveryThreadGetsTheOnePictureTheBackgroundMakerMakes) {
    const std::vector<Make> all = {icons::Coin,    icons::Gear,     icons::Shirt,   icons::Capsule, icons::Gift,
                                   icons::Trophy,  icons::Play,     icons::Glow,    icons::Burst,   icons::Crown,
                                   icons::Restart, icons::Back,     icons::SoundOn, icons::SoundOff, icons::MusicOn,
                                   icons::MusicOff, icons::Heart,   icons::Camera,  icons::Globe,   icons::Shield,
                                   icons::Star,    icons::Person,   icons::Close,   icons::Dot,     icons::Link};
    icons::StartMaking();
    // The menus ask from the end of the list while the maker works from its start, and a second thread joins in.
    auto ask = [&](bool backwards) {
        std::vector<const host::ui::Picture*> got(all.size());
        for (std::size_t k = 0; k < all.size(); ++k) {
            const std::size_t i = backwards ? all.size() - 1 - k : k;
            got[i] = all[i]().get();
        }
        return got;
    };
    auto other = std::async(std::launch::async, ask, false);
    const auto mine = ask(true);
    EXPECT_EQ(other.get(), mine);
    for (std::size_t i = 0; i < all.size(); ++i) {
        ASSERT_NE(mine[i], nullptr) << i;
        EXPECT_EQ(all[i]().get(), mine[i]) << i;  // made once, kept
        EXPECT_EQ(mine[i]->rgba.size(), static_cast<std::size_t>(mine[i]->width * mine[i]->height * 4)) << i;
    }
    EXPECT_EQ(icons::Curtain(true).get(), icons::Curtain(true).get());
    EXPECT_NE(icons::Curtain(true).get(), icons::Curtain(false).get());
}

// Strictly inside a convex quad whose corners go round in either direction.
bool Inside(const std::array<glm::vec2, 4>& q, glm::vec2 p) {
    int positive = 0, negative = 0;
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 a = q[i], b = q[(i + 1) % 4];
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        positive += cross > 0;
        negative += cross < 0;
    }
    return positive == 4 || negative == 4;
}

// The burst is drawn only where its cover says: every texel that is not clear, and filtering's reach round
// it, must lie inside exactly one part, or the burst would lose pixels or blend some twice.
TEST(Icons, TheBurstsCoverHoldsEveryTexelThatShowsWithRoomAndItsPartsNeverOverlap) {
    const icons::PicturePtr burst = icons::Burst();
    ASSERT_FALSE(burst->cover.empty());
    const int n = burst->width;
    auto parts = [&](glm::vec2 p) {
        int in = 0;
        for (const auto& q : burst->cover) in += Inside(q, p);
        return in;
    };
    int shown = 0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            if (burst->rgba[(static_cast<std::size_t>(y) * n + x) * 4 + 3] == 0) continue;
            ++shown;
            const glm::vec2 centre((x + 0.5f) / n, (y + 0.5f) / n);
            for (int k = 0; k < 17; ++k) {  // the texel's centre and a ring as far as bilinear filtering reaches
                const float a = 0.39f * k;
                const glm::vec2 p = k == 0 ? centre : centre + glm::vec2(std::cos(a), std::sin(a)) * (1.45f / n);
                ASSERT_GE(parts(p), 1) << "texel " << x << "," << y << " point " << k;
            }
        }
    EXPECT_GT(shown, n * n / 4);
    int covered = 0;
    constexpr int kSamples = 700;  // off the texel grid, so no sample sits on a shared edge
    for (int j = 0; j < kSamples; ++j)
        for (int i = 0; i < kSamples; ++i) {
            const int in = parts({(i + 0.377f) / kSamples, (j + 0.613f) / kSamples});
            ASSERT_LE(in, 1) << i << "," << j;
            covered += in;
        }
    EXPECT_LT(covered, kSamples * kSamples * 6 / 10) << "most of the square is left out";
}

}  // namespace
