// skins_gallery: screenshots of the skin screen for eyeballing, with the offscreen GL driver: an owned skin
// just after the step (with its effect), a question mark, and the screen with every skin owned.
// Usage: skins_gallery OUTPUT_FOLDER
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gallery_args.hpp"
#include "offscreen_shots.hpp"
#include "skin_fixture.hpp"

int main(int argc, char** argv) {
    const std::string dir = testsupport::GalleryFolder(argc, argv, "skins_gallery",
                                                       "The skin screen: an owned skin, its effect, a question mark, all owned (offscreen GL).");
    skintest::SkinWorld world;
    testsupport::OffscreenShots shots;
    if (!shots.Init("skins_gallery")) return 1;
    auto shot = [&](const std::string& name) { return shots.Shot(world.rt(), dir + "/" + name); };
    world.OpenSkinScreen({0, 3, 4, 7, 12}, 4);
    world.Frames(40);
    if (!shot("skins_owned.png")) return 1;
    world.Click("skinLeft");
    world.Frames(8);
    if (!shot("skins_effect.png")) return 1;
    world.Click("skinLeft");
    world.Frames(30);
    if (!shot("skins_question.png")) return 1;
    std::vector<int> all;
    for (int i = 0; i < 22; ++i) all.push_back(i);
    world.OpenSkinScreen(all, 12);
    world.Frames(50);
    if (!shot("skins_all.png")) return 1;
    return 0;
}
