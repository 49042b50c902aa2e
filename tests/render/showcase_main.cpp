// Writes the showcase frame as a PNG (default /tmp/render_showcase.png) using the offscreen driver.
#include <cstdio>
#include <string>

#include "render_fixture.hpp"
#include "showcase_scene.hpp"

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : "/tmp/render_showcase.png";
    host::render::Renderer renderer;
    if (!render_test::InitHeadless(renderer)) return 1;
    renderer.Draw(render_test::BuildShowcase(renderer));
    if (!renderer.Screenshot(path)) return 1;
    std::printf("wrote %s\n", path.c_str());
    return 0;
}
