// run_gallery: screenshots of the run for eyeballing, with the offscreen GL driver: the start screen, a run in
// level 0 and a run in level 3 (autoplay gets there). Usage: run_gallery OUTPUT_FOLDER [SEED]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "content/run/run.hpp"
#include "gallery_args.hpp"
#include "offscreen_shots.hpp"
#include "run/control.hpp"
#include "run_fixture.hpp"

int main(int argc, char** argv) {
    const std::string dir = testsupport::GalleryFolder(argc, argv, "run_gallery",
                                                       "The start screen and runs in levels 0, 3 and 4 (offscreen GL).", "[SEED]");
    runtest::RunWorld world({.seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 7});
    testsupport::OffscreenShots shots;
    if (!shots.Init("run_gallery")) return 1;
    auto shot = [&](const std::string& name) { return shots.Shot(world.rt(), dir + "/" + name); };
    world.Seconds(1.0);
    if (!shot("run_start.png")) return 1;
    content::SetRunAutoplay(world.rt(), true);
    world.Seconds(4.2);
    if (!shot("run_level0.png")) return 1;
    world.RunUntil([&] { return world.Control() && world.Control()->level >= 3; }, 240);
    world.Seconds(9);
    if (!shot("run_level3.png")) return 1;
    world.RunUntil([&] { return world.Control() && world.Control()->level >= 4; }, 240);
    world.Seconds(6);
    if (!shot("run_level4.png")) return 1;
    return 0;
}
