// Contact shadow: each frame the blob finds the solid block top under the avatar and lies on it.
#include "content/art/contact_shadow.hpp"

#include <algorithm>
#include <cmath>

#include "content/art/art.hpp"
#include "content/art/kit.hpp"
#include "host/physics/rigidbody.hpp"
#include "host/runtime.hpp"
#include "host/scene3d.hpp"

namespace content::art {

namespace {

// Keeps a flat blob on the highest solid box under the avatar. Update takes the point at the
// avatar's feet, GroundBelow hands each root object to Search, and Search recurses through the
// children, carrying one best height and one found flag across the whole walk. The result sets the
// blob's place, size and alpha, or hides it. The scene is walked anew on each Update, so no ground
// height is remembered between frames.
constexpr float kFootprintSlack = 0.05f;

// Returning here skips the children too, so colliders below the avatar are not taken for its
// ground. `best` means nothing until `found` is true.
void Search(const host::GameObject* o, host::Vec3 point, float& best, bool& found) {
    if (!o->activeInHierarchy() || o->destroyed() || o->CompareTag("Player")) return;
    if (const auto* box = o->GetComponent<host::BoxCollider>(); box && !box->isTrigger) {
        const host::Mat4 world = o->transform().localToWorldMatrix();
        const host::Vec3 d = host::Vec3(glm::inverse(world) * host::Vec4(point, 1)) - box->center;
        const host::Vec3 half = box->size * 0.5f;
        // The test runs in the box's own space, so a turned box keeps its true footprint; the
        // slack is in local units and grows with the box's scale.
        if (std::abs(d.x) <= half.x + kFootprintSlack && std::abs(d.z) <= half.z + kFootprintSlack) {
            const float top = (world * host::Vec4(box->center + host::Vec3(0, half.y, 0), 1)).y;
            // Tops up to 0.25 above the feet still count, so feet slightly sunk into a block keep
            // their shadow.
            if (top <= point.y + 0.25f && (!found || top > best)) {
                best = top;
                found = true;
            }
        }
    }
    for (const host::Transform* child : o->transform().children()) Search(child->gameObject(), point, best, found);
}

}  // namespace

bool ContactShadow::GroundBelow(const host::Runtime& rt, host::Vec3 point, float& top) {
    bool found = false;
    for (const host::GameObject* root : rt.roots()) Search(root, point, top, found);
    return found;
}

void ContactShadow::Update() {
    auto* renderer = gameObject()->GetComponent<host::MeshRenderer>();
    host::Runtime* rt = gameObject()->runtime();
    if (!renderer || !rt) return;
    const host::GameObject* avatar = rt->FindWithTag("Player");
    float top = 0;
    const host::Vec3 at = avatar ? avatar->transform().position() : host::Vec3(0);
    const float feet = at.y - footDepth;
    if (!avatar || !avatar->activeInHierarchy() || !GroundBelow(*rt, host::Vec3(at.x, feet, at.z), top)) {
        renderer->visible = false;
        return;
    }
    // With the defaults, feet 3.5 above the top give height 0.5, hence alpha 0.65 and scale 0.8.
    // fadeHeight is a divisor and must not be zero.
    const float height = std::clamp((feet - top) / fadeHeight, 0.0f, 1.0f);
    renderer->visible = true;
    renderer->material.color.a = 1.0f - 0.7f * height;
    const float s = 1.0f - 0.4f * height;
    transform().SetPosition(host::Vec3(at.x, top + lift, at.z));
    transform().SetLocalScale(host::Vec3(s, 1, s));
}

host::GameObject* AddContactShadow(host::Runtime& rt) {
    host::GameObject* shadow = rt.NewObject("avatarShadow");
    MeshKit blob;
    blob.data = host::render::Disc({.radius = 1.2f, .segments = 24, .centerColor = {0.06f, 0.05f, 0.14f, 0.5f},
                                    .edgeColor = {0.06f, 0.05f, 0.14f, 0.0f}});
    AttachMesh(shadow, blob, {.unlit = true, .transparent = true})->visible = false;  // until it finds ground
    shadow->AddComponent<ContactShadow>();
    return shadow;
}

}  // namespace content::art
