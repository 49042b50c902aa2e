// The render bridge: turns the live scene (camera, light, mesh renderers, particles, UI widgets) into one
// frame description and hands it to the renderer. Meshes and pictures are uploaded once and cached.
#pragma once
#include <memory>
#include <unordered_map>

#include "host/render/frame.hpp"
#include "host/runtime.hpp"
#include "host/ui/widgets.hpp"

namespace host::render {
class Renderer;
struct MeshData;
}  // namespace host::render

namespace host {

class SceneView {
public:
    explicit SceneView(render::Renderer& renderer) : renderer_(renderer) {}
    ~SceneView();
    // Fills `frame` from the runtime's live objects.
    void Build(Runtime& runtime, render::FrameDesc& frame);
    // Builds and draws the current frame.
    void Draw(Runtime& runtime);

private:
    render::MeshHandle MeshFor(const std::shared_ptr<const render::MeshData>& mesh);
    // The picture's texture, uploaded on first use; `item` (optional) learns whether the picture's edge is
    // transparent and whether it is opaque throughout.
    render::TextureHandle TextureFor(const std::shared_ptr<const ui::Picture>& picture, render::UIItem* item = nullptr);
    void ReleaseUnused();

    render::Renderer& renderer_;
    struct CachedMesh {
        std::weak_ptr<const render::MeshData> data;
        render::MeshHandle handle;
    };
    struct CachedTexture {
        std::weak_ptr<const ui::Picture> data;
        render::TextureHandle handle;
        bool clearEdges = false;  // every texel on the picture's edge is fully transparent
        bool opaque = false;      // every texel is fully opaque
    };
    std::unordered_map<const render::MeshData*, CachedMesh> meshes_;
    std::unordered_map<std::uint64_t, CachedTexture> textures_;
    render::FrameDesc frame_;
    int framesSinceSweep_ = 0;
};

}  // namespace host
