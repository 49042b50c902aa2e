// render_showcase: writes the showcase frame as render_showcase.png using the offscreen driver.
// Usage: render_showcase OUTPUT_FOLDER
#include <cstdio>
#include <string>

#include "gallery_args.hpp"
#include "render_fixture.hpp"
#include "showcase_scene.hpp"

// Draws one frame without showing a window and saves it to the folder taken from the arguments.
// Init must come before the scene is built, because building uploads meshes, and Draw before
// Screenshot. A failed Init or Screenshot exits with 1.
int main(int argc, char** argv) {
    const std::string path = testsupport::GalleryFolder(argc, argv, "render_showcase",
                                                        "The renderer's showcase frame (offscreen GL).") +
                             "/render_showcase.png";
    host::render::Renderer renderer;
    if (!render_test::InitHeadless(renderer)) return 1;
    renderer.Draw(render_test::BuildShowcase(renderer));
    if (!renderer.Screenshot(path)) return 1;
    std::printf("wrote %s\n", path.c_str());
    return 0;
}
