// A mesh's far look: the scene bridge draws it instead of the mesh while the object is farther from the
// camera than its renderer's `farFrom`, and the mesh itself again once the object is near.
#include <gtest/gtest.h>

#include "host/render/renderer.hpp"
#include "host/render/mesh.hpp"
#include "host/runtime.hpp"
#include "host/scene3d.hpp"
#include "host/view/scene_view.hpp"

namespace {

TEST(FarLook, DrawnOnlyBeyondItsDistanceFromTheCamera) {
    host::render::Renderer renderer;
    ASSERT_TRUE(renderer.Init({.backend = host::render::WindowDesc::Backend::Null}));
    host::Runtime rt;
    host::GameObject* camera = rt.NewObject("camera");
    camera->AddComponent<host::Camera>();
    camera->transform().SetLocalPosition(host::Vec3(0, 5, 0));
    host::GameObject* block = rt.NewObject("block");
    auto* mr = block->AddComponent<host::MeshRenderer>();
    mr->mesh = std::make_shared<const host::render::MeshData>(host::render::Box({}));
    host::SceneView view(renderer);
    auto drawn = [&](float z) {
        block->transform().SetLocalPosition(host::Vec3(0, 5, z));
        host::render::FrameDesc frame;
        view.Build(rt, frame);
        EXPECT_EQ(frame.items.size(), 1u);
        return frame.items.empty() ? 0u : frame.items[0].mesh.id;
    };
    const auto near = drawn(30);
    EXPECT_EQ(drawn(90), near) << "no far look: the mesh at every distance";
    mr->farMesh = std::make_shared<const host::render::MeshData>(host::render::Box({.size = host::Vec3(2)}));
    mr->farFrom = 50;
    EXPECT_EQ(drawn(49), near);
    const auto far = drawn(51);
    EXPECT_NE(far, near);
    EXPECT_EQ(drawn(-80), far) << "behind the camera counts as far too";
    EXPECT_EQ(drawn(10), near);
}

}  // namespace
