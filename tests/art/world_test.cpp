// The worlds' looks: palettes, ground blocks and saws (looks within their box, no colliders), decorations
// (standing on the surface where the track places them, no solid colliders, the tall grass's trigger and
// sway) and the backdrop.
#include <gtest/gtest.h>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/intersect.hpp>

#include "content/art/art.hpp"
#include "content/art/kit.hpp"
#include "host/anim/animator.hpp"
#include "host/physics/rigidbody.hpp"
#include "support.hpp"

namespace art = content::art;
using host::Vec3;

namespace {

// Checks the looks of the worlds level by level: palette contrast, ground blocks, the saw,
// decorations and the backdrop. Most tests build a template in a library and measure it with
// `MeshBounds`, in the space of the tree's root, so limits can be written in the piece's own
// coordinates. The saw and the swaying grass need motion, so they live in a runtime; the saw is
// driven by frames, the grass by stepping its animator directly. `Luminance` serves the palette
// test; its weights sum to 1, so a grey of 0.65 gives 0.65.
float Luminance(const host::Color& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

TEST(Palettes, LevelBackgroundsAndContrast) {
    // Holds the backgrounds of levels 1 to 4, read at `level - 1`; level 0 is checked by its hue
    // below. A kLevels above 5 needs another entry here, or the loop reads past the end.
    const host::Color given[] = {host::Color(0.792f, 0.835f, 0.898f), host::Color(0.65f, 0.65f, 0.65f),
                                 host::Color(0.353f, 0.294f, 0.309f), host::Color(0.569f, 0.78f, 0.843f)};
    for (int level = 1; level < art::kLevels; ++level)
        EXPECT_TRUE(host::Approximately(art::LevelPalette(level).background, given[level - 1])) << level;
    const host::Color sky = art::LevelPalette(0).background;
    EXPECT_GT(sky.b, sky.r + 0.2f);
    EXPECT_GT(sky.b, sky.g);
    for (int level = 0; level < art::kLevels; ++level) {
        // The contrast is judged after lighting, so a top may be darker than its side as a plain
        // colour: luminances of 0.5 and 0.8 give 0.70 against 0.64 + 0.05 = 0.69 and pass.
        const art::Palette& p = art::LevelPalette(level);
        // Under the run's light a top shows about 1.4 times its colour and a side facing the camera 0.8 times.
        EXPECT_GT(Luminance(p.top) * 1.4f, Luminance(p.side) * 0.8f + 0.05f) << "light top, darker sides: " << level;
        // Channels are capped at 1 as on screen: 0.8 * 1.4 = 1.12 counts as 1. Without the cap, a
        // bright top would seem further from a pale background than it can look.
        const glm::vec3 lit = glm::min(glm::vec3(p.top.r, p.top.g, p.top.b) * 1.4f, glm::vec3(1));
        EXPECT_GT(glm::length(lit - glm::vec3(p.background.r, p.background.g, p.background.b)), 0.2f)
            << "the track reads against the background: " << level;
    }
    // Levels out of range are clamped to the nearest end: -3 gives level 0, 9 gives level 4.
    EXPECT_TRUE(host::Approximately(art::LevelPalette(-3).background, art::LevelPalette(0).background));
    EXPECT_TRUE(host::Approximately(art::LevelPalette(9).background, art::LevelPalette(4).background));
}

struct BlockCase {
    Vec3 center, size;
};

TEST(Blocks, LookFillsItsBoxWithTheTopAtTheSurfaceAndAddsNoColliders) {
    const BlockCase cases[] = {{{0, 2, 0}, {10, 3, 10}},      // plain ground
                               {{-10, 2, 0}, {10, 3, 10}},    // a turn's cross square
                               {{0, 2, -3.75f}, {10, 3, 2.5f}},  // a jump lip
                               {{0, 1.25f, 0}, {10, 4.5f, 10}},  // a side piece
                               {{10, 2, 0}, {30, 3, 10}},     // a wide fork piece
                               {{0, 3.52f, 0}, {9.6f, 0.06f, 0.5f}}};  // a rail
    for (int level = 0; level < art::kLevels; ++level) {
        for (const BlockCase& c : cases) {
            host::TemplateLibrary lib;
            host::GameObject* root = lib.NewObject("piece");
            host::GameObject* look = art::AddBlockLook(lib, root, level, c.center, c.size);
            ASSERT_NE(look, nullptr);
            EXPECT_EQ(look->transform().parent(), &root->transform());
            const art_test::Box b = art_test::MeshBounds(look);
            // `size` is the full extent, so half of it goes on the centre: plain ground gives 2 +
            // 1.5 = 3.5, the side piece 1.25 + 2.25 = 3.5 and the rail 3.52 + 0.03 = 3.55.
            const float top = c.center.y + c.size.y / 2;
            SCOPED_TRACE(::testing::Message() << "level " << level << " size " << c.size.x << "x" << c.size.y);
            EXPECT_NEAR(b.max.y, top, 0.08f) << "the top is the walking surface";
            EXPECT_NEAR(b.min.y, c.center.y - c.size.y / 2, 0.05f);
            // Axes 0 and 2 are x and z. Trim may stick out by less than 0.3 on each side, but the
            // look may fall short of its box by less than 0.05 in total.
            for (int a : {0, 2}) {
                EXPECT_LT(b.max[a], c.center[a] + c.size[a] / 2 + 0.3f);
                EXPECT_GT(b.min[a], c.center[a] - c.size[a] / 2 - 0.3f);
                EXPECT_GT(b.size()[a], c.size[a] - 0.05f);
            }
            std::vector<host::Collider*> colliders;
            // Searched from the piece and not from the look, so a collider added to the piece
            // itself is caught too.
            root->GetComponentsInChildren(colliders, true);
            EXPECT_TRUE(colliders.empty());
        }
    }
}

// One-sided parts show only from their outside: the renderer drops triangles seen from behind, so every
// triangle must wind towards the side it is seen from.
TEST(Blocks, OneSidedPartsFaceTheirOutside) {
    const struct {
        const char* part;
        host::render::MeshData mesh;
        Vec3 outside;
    } parts[] = {
        {"top paint", art::DecalM({2, 1}, host::Color::White()), {0, 1, 0}},
        {"line on a wall", art::StripM({0, 1, 0}, {0.4f, -0.5f, 0}, {0, 0, -1}, 0.12f, host::Color::White()), {0, 0, -1}},
        {"grass lobe", art::LobeM({0.5f, 0.4f, 0.12f}, host::Color::White()), {0, 0, 1}},
        {"grass lobe from afar", art::LobeM({0.5f, 0.4f, 0.12f}, host::Color::White(), true), {0, 0, 1}},
    };
    for (const auto& p : parts) {
        SCOPED_TRACE(p.part);
        ASSERT_FALSE(p.mesh.indices.empty());
        for (std::size_t t = 0; t + 2 < p.mesh.indices.size(); t += 3) {
            const Vec3 a = p.mesh.vertices[p.mesh.indices[t]].position, b = p.mesh.vertices[p.mesh.indices[t + 1]].position,
                       c = p.mesh.vertices[p.mesh.indices[t + 2]].position;
            EXPECT_GT(glm::dot(glm::cross(b - a, c - a), p.outside), 0.0f) << "triangle " << t / 3;
        }
    }
    // The lobe's rim lies on the wall and spans its radii; it bulges out by its depth.
    const art::Bounds lobe = art::MeshBounds(art::LobeM({0.5f, 0.4f, 0.12f}, host::Color::White()));
    EXPECT_NEAR(lobe.min.z, 0.0f, 1e-5f);
    EXPECT_NEAR(lobe.max.z, 0.12f, 1e-5f);
    EXPECT_NEAR(lobe.max.y, 0.4f, 1e-5f);
    EXPECT_NEAR(lobe.min.y, -0.4f, 1e-5f);
    const art::Bounds coarse = art::MeshBounds(art::LobeM({0.5f, 0.4f, 0.12f}, host::Color::White(), true));
    EXPECT_EQ(coarse.min, lobe.min);
    EXPECT_EQ(coarse.max, lobe.max);
}

// The meadow's blocks have a far look: the same block with its grass lip in coarse lobes, a third of the
// triangles, taken only where no part of the block is near.
TEST(Blocks, TheMeadowsFarLookIsTheSameBlockWithCoarserLobes) {
    host::TemplateLibrary lib;
    host::GameObject* root = lib.NewObject("piece");
    const Vec3 size(10, 3, 24);
    host::GameObject* look = art::AddBlockLook(lib, root, 0, Vec3(0, 2, 0), size);
    auto* mr = look->GetComponent<host::MeshRenderer>();
    ASSERT_NE(mr->farMesh, nullptr);
    EXPECT_GE(mr->farFrom, 0.5f * glm::length(glm::vec2(size.x, size.z)) + 40.0f);
    EXPECT_LT(mr->farMesh->indices.size() * 2, mr->mesh->indices.size());
    const art::Bounds near = art::MeshBounds(*mr->mesh), far = art::MeshBounds(*mr->farMesh);
    EXPECT_LT(glm::length(near.min - far.min) + glm::length(near.max - far.max), 1e-4f);
    for (int level = 1; level < art::kLevels; ++level)  // their trims are few triangles already
        EXPECT_EQ(art::AddBlockLook(lib, root, level, Vec3(0), size)->GetComponent<host::MeshRenderer>()->farMesh, nullptr);
}

// Faces a block never shows are left out (the bands' tops under the slab), so the look must still be closed
// to every eye outside it: between the eye and any point inside the body lies a face turned to the eye. The
// points crowd under the slab's rounded edge (the slab is 0.45 to 0.7 thick), where a groove shows the top
// band's rim.
TEST(Blocks, NoEyeOutsideSeesIntoTheBody) {
    const Vec3 size(10, 3, 24);
    for (int level = 0; level < art::kLevels; ++level) {
        host::TemplateLibrary lib;
        host::GameObject* root = lib.NewObject("piece");
        const auto* mr = art::AddBlockLook(lib, root, level, Vec3(0), size)->GetComponent<host::MeshRenderer>();
        for (const auto* mesh : {mr->mesh.get(), mr->farMesh.get()}) {
            if (!mesh) continue;
            std::vector<Vec3> inside;
            for (float t = -0.45f; t <= 0.45f; t += 0.05f)
                for (float depth : {0.1f, 0.16f, 0.3f})  // past the lower bands' step in
                    for (float y : {1.03f, 0.88f, 0.78f, 0.3f}) {  // just under each world's slab, and lower
                        inside.push_back({t * size.x, y, -size.z / 2 + depth});
                        inside.push_back({size.x / 2 - depth, y, t * size.z});
                    }
            inside.push_back({0, 0, 0});
            int holes = 0;
            for (int elevation : {-50, -10, 15, 35, 60})
                for (int azimuth = 0; azimuth < 360; azimuth += 30) {
                    const float e = glm::radians(static_cast<float>(elevation)), a = glm::radians(static_cast<float>(azimuth));
                    const Vec3 eye = 40.0f * Vec3(std::cos(e) * std::sin(a), std::sin(e), -std::cos(e) * std::cos(a));
                    for (const Vec3& target : inside) {
                        const Vec3 dir = target - eye;
                        bool covered = false;
                        for (std::size_t t = 0; t + 2 < mesh->indices.size() && !covered; t += 3) {
                            const Vec3 p0 = mesh->vertices[mesh->indices[t]].position,
                                       p1 = mesh->vertices[mesh->indices[t + 1]].position,
                                       p2 = mesh->vertices[mesh->indices[t + 2]].position;
                            if (glm::dot(glm::cross(p1 - p0, p2 - p0), eye - p0) <= 0) continue;  // turned away
                            glm::vec2 bary;
                            float along = 0;
                            covered = glm::intersectRayTriangle(eye, dir, p0, p1, p2, bary, along) && along < 1.0f;
                        }
                        holes += covered ? 0 : 1;
                    }
                }
            EXPECT_EQ(holes, 0) << "level " << level << (mesh == mr->farMesh.get() ? " far look" : "");
        }
    }
}

TEST(Blocks, UnderworldAndLightWorldGlow) {
    for (int level = 0; level < art::kLevels; ++level) {
        host::TemplateLibrary lib;
        host::GameObject* root = lib.NewObject("piece");
        art::AddBlockLook(lib, root, level, Vec3(0, 2, 0), Vec3(10, 3, 10));
        std::vector<host::MeshRenderer*> meshes;
        root->GetComponentsInChildren(meshes, true);
        bool glows = std::any_of(meshes.begin(), meshes.end(), [](auto* m) { return m->material.emissive; });
        // Equality tests both ways: from level 3 up at least one mesh has to be emissive, and
        // below that none may be.
        EXPECT_EQ(glows, level >= 3) << level;
    }
}

TEST(Saw, RedToothedBladeOfItsRadiusSpinningAboutZ) {
    host::Runtime rt;
    host::GameObject* piece = rt.NewObject("piece");
    host::GameObject* saw = art::AddSawLook(rt, piece, Vec3(0, 3.35f, 0), 1.5f);
    ASSERT_NE(saw, nullptr);
    // Measured before the first frame, while the blade is still at its starting angle. The
    // expected width is twice the 1.5 radius, with 0.45 of tolerance.
    const art_test::Box b = art_test::MeshBounds(saw);
    EXPECT_NEAR(b.size().x, 3.0f, 0.45f);
    EXPECT_NEAR(b.size().y, 3.0f, 0.45f);
    EXPECT_LT(b.size().z, 0.8f) << "a thin blade in the xy plane";
    EXPECT_NEAR(b.centre().y, 3.35f, 0.1f);
    auto* mr = saw->GetComponent<host::MeshRenderer>();
    ASSERT_NE(mr, nullptr);
    int red = 0;
    for (const auto& v : mr->mesh->vertices) red += (v.color.r > 0.6f && v.color.g < 0.3f) ? 1 : 0;
    EXPECT_GT(red * 2, static_cast<int>(mr->mesh->vertices.size())) << "mostly saturated red";

    // Follows the blade's local x axis over 10 frames. A change of 0.1 in a unit vector is a turn
    // of about 6 degrees, and a spin about z keeps the axis in the xy plane, so its z stays 0.
    const Vec3 forward = saw->transform().rotation() * Vec3(1, 0, 0);
    for (int i = 0; i < 10; ++i) rt.Frame(1.0 / 60);
    const Vec3 turned = saw->transform().rotation() * Vec3(1, 0, 0);
    EXPECT_GT(glm::length(turned - forward), 0.1f) << "spins";
    EXPECT_NEAR(turned.z, 0.0f, 1e-4f) << "about its local z";
    EXPECT_TRUE(host::Approximately(saw->transform().localPosition(), Vec3(0, 3.35f, 0)));
    rt.Shutdown();
}

// Where the track places each decoration (height above the piece's root, whose walking surface is at 3.5)
// and so where its lowest point must lie relative to its origin.
struct Placement {
    const char* what;
    float lowMin, lowMax;    // lowest vertex relative to the origin
    float tallMin, tallMax;  // height of the whole decoration
};
const Placement kPlacements[6] = {
    {"grass at 3.6", -0.35f, -0.05f, 0.2f, 1.6f},
    {"stone at 3.6", -0.35f, -0.05f, 0.15f, 1.2f},
    {"large scenery at 14.56 beside a fork", -11.45f, -10.9f, 10.0f, 26.0f},
    {"side scenery at 4", -0.75f, -0.45f, 0.6f, 9.0f},
    {"scenery group at 3.5 (levels 0, 1) or 3.85 (levels 2-4)", 0, 0, 0.5f, 9.0f},
    {"tall grass at 5", -1.75f, -1.45f, 2.0f, 4.0f},
};

TEST(Decorations, StandOnTheSurfaceWhereTheTrackPlacesThem) {
    for (int level = 0; level < art::kLevels; ++level) {
        host::TemplateLibrary lib;
        const auto deco = art::BuildDecorations(lib, level);
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(::testing::Message() << "level " << level << ": " << kPlacements[i].what);
            ASSERT_NE(deco[i], nullptr);
            const art_test::Box b = art_test::MeshBounds(deco[i]);
            ASSERT_FALSE(b.empty());
            float lowMin = kPlacements[i].lowMin, lowMax = kPlacements[i].lowMax;
            // With its origin at 3.5 the group's lowest point belongs near 0; at 3.85 both limits
            // move down by 0.35, from -0.35 and -0.02 to -0.7 and -0.37.
            if (i == 4) {
                // Levels 2-4 place the group 0.35 higher, at the piece's +z edge.
                lowMin = level < 2 ? -0.35f : -0.7f;
                lowMax = level < 2 ? -0.02f : -0.37f;
                if (level >= 2) {
                    EXPECT_NEAR(b.centre().z, -5.0f, 1.5f);
                }
            }
            EXPECT_GE(b.min.y, lowMin);
            EXPECT_LE(b.min.y, lowMax);
            EXPECT_GE(b.size().y, kPlacements[i].tallMin);
            EXPECT_LE(b.size().y, kPlacements[i].tallMax);
            if (i != 4) {
                EXPECT_LT(std::abs(b.centre().x), 3.0f) << "centred on its origin";
                EXPECT_LT(std::abs(b.centre().z), 3.0f);
            }
        }
    }
}

TEST(Decorations, LooksLiveInChildrenAndOnlyTheTallGrassHasATrigger) {
    for (int level = 0; level < art::kLevels; ++level) {
        host::TemplateLibrary lib;
        const auto deco = art::BuildDecorations(lib, level);
        for (int i = 0; i < 6; ++i) {
            // The track moves a scenery copy's children under its piece and drops the root.
            EXPECT_EQ(deco[i]->GetComponent<host::MeshRenderer>(), nullptr);
            EXPECT_GT(deco[i]->transform().childCount(), 0);
            std::vector<host::Collider*> colliders;
            deco[i]->GetComponentsInChildren(colliders, true);
            for (auto* c : colliders) EXPECT_TRUE(c->isTrigger) << "no solid colliders";
            EXPECT_EQ(colliders.size(), i == 5 ? 1u : 0u) << level << "/" << i;
        }
        host::Transform* trigger = deco[5]->transform().Find("trigger");
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->gameObject()->CompareTag("grasstall"));
        auto* box = trigger->gameObject()->GetComponent<host::BoxCollider>();
        ASSERT_NE(box, nullptr);
        // The left side is how far the box reaches below its own origin: a height of 3 centred at
        // 0 gives 1.5. With that origin at 5, passing 1.0 takes it below 4.0, under the avatar's
        // root at 4.5.
        EXPECT_GT(box->size.y / 2 - box->center.y, 1.0f) << "reaches an avatar running on the surface 1.5 below";
    }
}

TEST(Decorations, TallGrassSwaysWhenTouched) {
    host::TemplateLibrary lib;
    host::Runtime rt;
    for (int level = 0; level < art::kLevels; ++level) {
        host::GameObject* grass = rt.Instantiate(art::BuildDecorations(lib, level)[5], Vec3(3, 5, 20),
                                                 host::Euler(0, 120, 0));
        auto* animator = grass->GetComponent<host::anim::Animator>();
        ASSERT_NE(animator, nullptr);
        ASSERT_TRUE(animator->HasParameter("touch"));
        host::Transform& blades = *grass->transform().Find("blades");
        animator->Advance(0.02f);
        animator->SetTrigger("touch");
        float most = 0;
        for (int i = 0; i < 30; ++i) {
            animator->Advance(1.0f / 60);
            const Vec3 up = blades.localRotation() * Vec3(0, 1, 0);
            // The y of the turned up vector is the cosine of the tilt, so this catches a lean in
            // any direction. The clamp is needed because rounding can push y just past 1, where
            // acos returns NaN.
            most = std::max(most, glm::degrees(std::acos(std::clamp(up.y, -1.0f, 1.0f))));
        }
        EXPECT_GT(most, 15.0f) << level;
        // Two more seconds without a new touch; the blades need only come back within 6 degrees of
        // upright.
        for (int i = 0; i < 120; ++i) animator->Advance(1.0f / 60);
        const Vec3 up = blades.localRotation() * Vec3(0, 1, 0);
        EXPECT_LT(glm::degrees(std::acos(std::clamp(up.y, -1.0f, 1.0f))), 6.0f) << "settles";
        EXPECT_TRUE(host::Approximately(grass->transform().position(), Vec3(3, 5, 20)));
    }
    rt.Shutdown();
}

TEST(Backdrop, FourLooksWithMeshesAndNoColliders) {
    host::TemplateLibrary lib;
    const art::Backdrop b = art::BuildBackdrop(lib);
    for (host::GameObject* o : {b.bgPlane, b.bgGround, b.cloud, b.horizon}) {
        ASSERT_NE(o, nullptr);
        EXPECT_FALSE(art_test::MeshBounds(o).empty()) << o->name();
        std::vector<host::Collider*> colliders;
        o->GetComponentsInChildren(colliders, true);
        EXPECT_TRUE(colliders.empty());
    }
    // `MeshBounds` leaves out the root's own transform, so the plane has to be wide in x and thin
    // in z as built; turning its root would not change this result.
    const art_test::Box plane = art_test::MeshBounds(b.bgPlane);
    EXPECT_GT(plane.size().x, 800.0f) << "wide enough for the track's turns";
    EXPECT_LT(plane.size().z, 1.0f) << "upright, facing the camera";
}

// The hills vouch that they hide the sky below their horizon: every corner lies between the cover's base and
// top, every triangle faces up and lies inside its area, and together they fill it, with no gap.
TEST(Backdrop, TheHillsAreTheUnbrokenGroundTheyVouchFor) {
    host::TemplateLibrary lib;
    const art::Backdrop b = art::BuildBackdrop(lib);
    const auto* cover = b.bgGround->GetComponent<host::GroundCover>();
    ASSERT_NE(cover, nullptr);
    const glm::vec4 a = cover->area;
    std::vector<host::MeshRenderer*> patches;
    b.bgGround->GetComponentsInChildren(patches, true);
    ASSERT_GT(patches.size(), 1u);
    double filled = 0;
    for (const host::MeshRenderer* mr : patches) {
        const glm::mat4 toGround = mr->gameObject()->transform().localToWorldMatrix();  // under a root at rest
        const auto& v = mr->mesh->vertices;
        for (std::size_t i = 0; i + 2 < mr->mesh->indices.size(); i += 3) {
            Vec3 p[3];
            for (int k = 0; k < 3; ++k) {
                p[k] = Vec3(toGround * glm::vec4(v[mr->mesh->indices[i + k]].position, 1.0f));
                ASSERT_GE(p[k].y, 0.0f);
                ASSERT_LE(p[k].y, cover->top);
                ASSERT_TRUE(p[k].x >= a.x && p[k].x <= a.z && p[k].z >= a.y && p[k].z <= a.w);
            }
            const float up = glm::cross(p[1] - p[0], p[2] - p[0]).y;
            ASSERT_GT(up, 0.0f) << "faces up";
            filled += 0.5 * up;
        }
    }
    EXPECT_NEAR(filled, double(a.z - a.x) * (a.w - a.y), 1.0);
}

}  // namespace
