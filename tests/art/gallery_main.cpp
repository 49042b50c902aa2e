// Writes the art gallery PNGs (default folder /tmp/qv-art-gallery) with the offscreen driver.
#include <cstdio>
#include <string>

#include "gallery.hpp"
#include "host/render/renderer.hpp"

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "/tmp/qv-art-gallery";
    host::render::Renderer renderer;
    if (!art_gallery::InitRenderer(renderer)) return 1;
    for (const std::string& path : art_gallery::RenderAll(renderer, dir)) std::printf("wrote %s\n", path.c_str());
    return 0;
}
