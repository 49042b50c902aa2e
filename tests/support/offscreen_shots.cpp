// Offscreen renderer and scene view for gallery screenshots.
#include "offscreen_shots.hpp"

#include <cstdio>
#include <cstdlib>

#include "host/render/renderer.hpp"
#include "host/view/scene_view.hpp"

namespace testsupport {

// Renders scenes to image files through a hidden window. Init must succeed before Shot, since it
// creates the view that Shot draws with; until then Shot just returns false.
OffscreenShots::OffscreenShots() = default;

OffscreenShots::~OffscreenShots() {
    // The view was built on the renderer, so it is released first.
    view_.reset();
    renderer_.reset();
}

bool OffscreenShots::Init(const char* tool) {
    // The final 0 keeps a video driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    renderer_ = std::make_unique<host::render::Renderer>();
    host::render::WindowDesc desc;
    desc.hidden = true;
    desc.vsync = false;
    if (!renderer_->Init(desc)) {
        std::fprintf(stderr, "%s: no GL context\n", tool);
        return false;
    }
    view_ = std::make_unique<host::SceneView>(*renderer_);
    return true;
}

bool OffscreenShots::Shot(host::Runtime& rt, const std::string& path) {
    if (!view_) return false;
    view_->Draw(rt);
    if (!renderer_->Screenshot(path)) return false;
    std::printf("wrote %s\n", path.c_str());
    return true;
}

}  // namespace testsupport
