// Screenshots of a runtime's scene with the offscreen GL driver, for the galleries that are looked at by eye.
#pragma once
#include <memory>
#include <string>

#include "host/runtime.hpp"

namespace host::render {
class Renderer;
}
namespace host {
class SceneView;
}

namespace testsupport {

class OffscreenShots {
public:
    OffscreenShots();
    ~OffscreenShots();
    // Opens a hidden window; false (with `tool` named in a message on stderr) when no GL context can be made.
    bool Init(const char* tool);
    // Draws the scene and writes it to `path` as PNG, saying so on stdout.
    bool Shot(host::Runtime& rt, const std::string& path);

private:
    std::unique_ptr<host::render::Renderer> renderer_;
    std::unique_ptr<host::SceneView> view_;
};

}  // namespace testsupport
