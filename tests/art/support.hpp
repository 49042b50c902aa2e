// Helpers of the art tests: bounds of the meshes under an object, in its root's space.
#pragma once
#include <limits>
#include <vector>

#include "host/object.hpp"
#include "host/render/mesh.hpp"
#include "host/scene3d.hpp"

namespace art_test {

struct Box {
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{-std::numeric_limits<float>::max()};
    bool empty() const { return min.x > max.x; }
    glm::vec3 size() const { return max - min; }
    glm::vec3 centre() const { return (min + max) * 0.5f; }
};

// The vertices of every mesh at or under `object`, placed by the transforms up to (not including) the root.
inline Box MeshBounds(const host::GameObject* object, bool includeInactive = true) {
    Box b;
    std::vector<host::MeshRenderer*> meshes;
    object->GetComponentsInChildren(meshes, includeInactive);
    const host::Transform* root = &object->transform();
    while (root->parent()) root = root->parent();
    const glm::mat4 toRoot = glm::inverse(root->localToWorldMatrix());
    for (const host::MeshRenderer* mr : meshes) {
        if (!mr->mesh) continue;
        const glm::mat4 m = toRoot * mr->gameObject()->transform().localToWorldMatrix();
        for (const auto& v : mr->mesh->vertices) {
            glm::vec3 p = glm::vec3(m * glm::vec4(v.position, 1));
            b.min = glm::min(b.min, p);
            b.max = glm::max(b.max, p);
        }
    }
    return b;
}

}  // namespace art_test
