// 3D scene components: meshes with a material, the camera and the light. The render bridge draws them.
#pragma once
#include <memory>

#include "host/object.hpp"
#include "host/math.hpp"

namespace host::render {
struct MeshData;
}

namespace host {

struct MaterialDesc {
    Color color = Color::White();
    bool unlit = false;
    bool emissive = false;
    bool transparent = false;
    friend bool operator==(const MaterialDesc&, const MaterialDesc&) = default;
};

// Draws a mesh (built by content from primitives, shared between copies) with the object's world transform.
struct MeshRenderer : Component {
    std::shared_ptr<const render::MeshData> mesh;
    MaterialDesc material;
    bool visible = true;
    // A simpler look drawn instead of `mesh` while the object's origin is more than `farFrom` from the camera,
    // where the detail it leaves out is too small to see (on a software rasteriser every triangle costs).
    std::shared_ptr<const render::MeshData> farMesh;
    float farFrom = 0;
};

// Vouches that the object's meshes make one unbroken opaque ground, facing up, over `area` (min x, min z, max x,
// max z of the object's local x/z plane), nowhere below local y 0 nor above `top`: a field of hills, say. The
// renderer then leaves the sky out of the screen rows that see only this ground (see render/sky_rows.hpp).
struct GroundCover : Component {
    Vec4 area{0};
    float top = 0;
};

struct Camera : Component {
    Color background = Color(0.56f, 0.80f, 0.95f);
    float fieldOfView = 40;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 400;
    bool fog = true;
    float fogStart = 60;
    float fogEnd = 160;
};

struct Light : Component {
    Vec3 direction = glm::normalize(Vec3(0.45f, -0.8f, 0.35f));  // toward where the light goes
    Color color = Color(1, 0.97f, 0.92f);
    Color ambient = Color(0.52f, 0.56f, 0.62f);
};

}  // namespace host
