// The menus' pictures: made in the background while the game starts, and each one the same picture whichever
// thread asks for it first.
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

}  // namespace
