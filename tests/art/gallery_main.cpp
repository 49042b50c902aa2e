// art_gallery: sheets of every avatar, world and effect for eyeballing, with the offscreen driver.
// Usage: art_gallery OUTPUT_FOLDER
#include <cstdio>
#include <string>

#include "gallery.hpp"
#include "gallery_args.hpp"
#include "host/render/renderer.hpp"

int main(int argc, char** argv) {
    const std::string dir = testsupport::GalleryFolder(argc, argv, "art_gallery",
                                                       "Sheets of every avatar, world and effect (offscreen GL).");
    host::render::Renderer renderer;
    if (!art_gallery::InitRenderer(renderer)) return 1;
    for (const std::string& path : art_gallery::RenderAll(renderer, dir)) std::printf("wrote %s\n", path.c_str());
    return 0;
}
