// Collects what the scene shows: the main camera and light, every visible mesh with its world matrix, live
// particles, and the UI widgets in draw order with their alpha. Transforms that change in fixed steps are
// drawn between their last two stepped poses (drawn_pose.hpp), the camera with them.
#include "host/view/scene_view.hpp"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "host/particles.hpp"
#include "host/render/renderer.hpp"
#include "host/scene3d.hpp"

namespace host {

namespace {
glm::vec4 V4(const Color& c) { return {c.r, c.g, c.b, c.a}; }

render::HAlign H(ui::Align a) {
    return a == ui::Align::Left ? render::HAlign::Left : a == ui::Align::Right ? render::HAlign::Right : render::HAlign::Center;
}
render::VAlign V(ui::VAlign a) {
    return a == ui::VAlign::Top ? render::VAlign::Top : a == ui::VAlign::Bottom ? render::VAlign::Bottom : render::VAlign::Middle;
}
}  // namespace

SceneView::~SceneView() {
    // Handles are given back even for data that is still alive elsewhere. The view only holds a
    // reference to the renderer, so the renderer must outlive it.
    for (auto& [k, m] : meshes_) renderer_.Release(m.handle);
    for (auto& [k, t] : textures_) renderer_.ReleaseTexture(t.handle);
}

// The cache key is the mesh's bare address, which a new mesh can reuse once the old one is freed.
// The weak pointer tells the two apart: an expired entry under the same address belongs to a dead
// mesh, so its handle is released and the new data uploaded in its place.
render::MeshHandle SceneView::MeshFor(const std::shared_ptr<const render::MeshData>& mesh) {
    auto it = meshes_.find(mesh.get());
    if (it != meshes_.end() && !it->second.data.expired()) return it->second.handle;
    if (it != meshes_.end()) renderer_.Release(it->second.handle);
    render::MeshHandle h = renderer_.Upload(*mesh);
    meshes_[mesh.get()] = {mesh, h};
    return h;
}

namespace {
// True when every texel along the picture's border has alpha 0 (icons drawn inside their square).
bool ClearEdges(const ui::Picture& pic) {
    // Rejects an empty picture or one with too few bytes before the reads below, which do no
    // bounds check. Such a picture counts as not clear.
    if (pic.width <= 0 || pic.height <= 0 || pic.rgba.size() < static_cast<std::size_t>(pic.width) * pic.height * 4)
        return false;
    // Rows are stored one after another, four bytes a texel with alpha last: in a picture 4 wide,
    // texel (1, 2) has its alpha at (2 * 4 + 1) * 4 + 3 = 39.
    auto alpha = [&](int x, int y) { return pic.rgba[(static_cast<std::size_t>(y) * pic.width + x) * 4 + 3]; };
    for (int x = 0; x < pic.width; ++x)
        if (alpha(x, 0) || alpha(x, pic.height - 1)) return false;
    for (int y = 0; y < pic.height; ++y)
        if (alpha(0, y) || alpha(pic.width - 1, y)) return false;
    return true;
}

// True when every texel has alpha 255.
bool Opaque(const ui::Picture& pic) {
    // Negative sizes become 0 before the cast, since they would otherwise wrap to huge unsigned
    // counts.
    const std::size_t texels = static_cast<std::size_t>(std::max(pic.width, 0)) * static_cast<std::size_t>(std::max(pic.height, 0));
    if (texels == 0 || pic.rgba.size() < texels * 4) return false;
    for (std::size_t i = 3; i < texels * 4; i += 4)
        if (pic.rgba[i] != 255) return false;
    return true;
}
}  // namespace

render::TextureHandle SceneView::TextureFor(const std::shared_ptr<const ui::Picture>& pic, render::UIItem* item) {
    // Keyed by the picture's unique id, so unlike the mesh cache it needs no check for a reused
    // address. Both pixel scans run once, at upload, and later calls copy their stored results.
    auto it = textures_.find(pic->id);
    if (it == textures_.end()) {
        const render::TextureHandle h = renderer_.UploadTexture(pic->width, pic->height, pic->rgba.data());
        it = textures_.emplace(pic->id, CachedTexture{pic, h, ClearEdges(*pic), Opaque(*pic)}).first;
    }
    if (item) {
        item->clearEdges = it->second.clearEdges;
        item->opaque = it->second.opaque;
        // Shares the picture's ownership, so a kept frame never outlives it.
        if (!pic->cover.empty()) {
            // An aliasing pointer: it points at the cover list but counts as an owner of the whole
            // picture. While an item holds it, the cache's weak pointer cannot expire, so the
            // texture stays until the frame is refilled and a later sweep runs.
            item->cover = std::shared_ptr<const std::vector<std::array<Vec2, 4>>>(pic, &pic->cover);
            item->coverFrom = Vec2(static_cast<float>(pic->width), static_cast<float>(pic->height));
        }
    }
    return it->second.handle;
}

void SceneView::ReleaseUnused() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.data.expired()) {
            renderer_.Release(it->second.handle);
            // Erasing returns the next entry, so only the other branch advances. The handle has to
            // be released first, as the entry holds it.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.data.expired()) {
            renderer_.ReleaseTexture(it->second.handle);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

namespace {
struct Collector {
    SceneView* view;
    render::FrameDesc& frame;
    const Camera* camera = nullptr;
    const GameObject* cameraObject = nullptr;
    const Light* light = nullptr;
    Mat4 cameraWorld{1};
    const PoseHistory* poses = nullptr;
    float fraction = 1;
    std::function<render::MeshHandle(const std::shared_ptr<const render::MeshData>&)> meshFor;
    // Refers to a draw item by index, because the item list grows during the walk and a pointer
    // into it could dangle.
    struct Far {
        std::size_t item;
        const MeshRenderer* renderer;
    };
    std::vector<Far> withFarLooks;  // settled once the camera is known

    // Depth first, with `parent` as the parent's drawn world matrix. An inactive or destroyed
    // object cuts off its whole subtree.
    void Walk(const GameObject* o, const Mat4& parent) {
        if (!o->activeInHierarchy() || o->destroyed()) return;
        const Transform& t = o->transform();
        Mat4 world = parent * poses->DrawnLocalMatrix(*o, fraction);
        for (const auto& c : o->components()) {
            if (auto* mr = dynamic_cast<const MeshRenderer*>(c.get())) {
                // Skips this component only; the object's other components and its children are
                // still visited.
                if (!mr->visible || !mr->mesh) continue;
                render::DrawItem item;
                item.mesh = meshFor(mr->mesh);
                item.material.color = V4(mr->material.color);
                item.material.unlit = mr->material.unlit;
                item.material.emissive = mr->material.emissive;
                // A colour with alpha below 0.999 makes the item transparent even when the
                // material's flag is off.
                item.material.transparent = mr->material.transparent || mr->material.color.a < 0.999f;
                item.model = world;
                // Must come before the push below, while the list's size is still the index this
                // item will get.
                if (mr->farMesh) withFarLooks.push_back({frame.items.size(), mr});
                frame.items.push_back(item);
            } else if (auto* cam = dynamic_cast<const Camera*>(c.get())) {
                bool main = o->CompareTag("MainCamera");
                // The first camera met stands in until one tagged "MainCamera" turns up, and the
                // first tagged one then stays. With untagged A, tagged B and tagged C in walk
                // order, B wins.
                if (!camera || (main && !cameraObject->CompareTag("MainCamera"))) {
                    camera = cam;
                    cameraObject = o;
                    cameraWorld = world;
                }
            } else if (auto* g = dynamic_cast<const GroundCover*>(c.get())) {
                frame.grounds.push_back({world, g->area, g->top});
            } else if (auto* l = dynamic_cast<const Light*>(c.get())) {
                if (!light) light = l;
            }
        }
        for (const Transform* child : t.children()) Walk(child->gameObject(), world);
    }
};
}  // namespace

void SceneView::Build(Runtime& rt, render::FrameDesc& frame) {
    frame.items.clear();
    frame.grounds.clear();
    frame.particles.clear();
    frame.ui.clear();
    frame.upcomingText.clear();
    // The values follow Collector's member order, so a member added or moved there has to be
    // matched here.
    Collector col{this, frame, nullptr, nullptr, nullptr, Mat4(1), &rt.poses(), rt.StepFraction(), {}, {}};
    // MeshFor is private to SceneView, so the collector reaches it through this lambda.
    col.meshFor = [this](const std::shared_ptr<const render::MeshData>& m) { return MeshFor(m); };
    for (const GameObject* r : rt.roots()) col.Walk(r, Mat4(1));

    if (col.camera) {
        frame.camera.position = Vec3(col.cameraWorld[3]);
        // Waits for the end of the walk because the camera may come after the meshes. The distance
        // runs between origins and must exceed farFrom: with farFrom 30, a mesh at exactly 30
        // keeps its near look. Without a camera all keep it.
        for (const Collector::Far& f : col.withFarLooks) {
            render::DrawItem& item = frame.items[f.item];
            if (glm::distance(Vec3(item.model[3]), frame.camera.position) > f.renderer->farFrom) item.mesh = MeshFor(f.renderer->farMesh);
        }
        glm::mat3 axes(col.cameraWorld);
        // quat_cast expects unit axes; a camera under a parent scaled by 2 would otherwise pass in
        // columns of length 2.
        for (int i = 0; i < 3; ++i) axes[i] = glm::normalize(axes[i]);  // the rotation without any scale
        frame.camera.rotation = glm::normalize(glm::quat_cast(axes));
        frame.camera.fovYDegrees = col.camera->fieldOfView;
        frame.camera.nearZ = col.camera->nearClip;
        frame.camera.farZ = col.camera->farClip;
        frame.camera.background = V4(col.camera->background);
        frame.fog.enabled = col.camera->fog;
        frame.fog.start = col.camera->fogStart;
        frame.fog.end = col.camera->fogEnd;
    } else {
        frame.fog.enabled = false;
    }
    if (col.light) {
        frame.light.direction = col.light->direction;
        frame.light.color = Vec3(col.light->color.r, col.light->color.g, col.light->color.b);
        frame.light.ambient = Vec3(col.light->ambient.r, col.light->ambient.g, col.light->ambient.b);
    }

    if (auto* ps = rt.GetSystem<ParticleSystem>()) {
        for (const ParticleEmitter* e : ps->emitters()) {
            const GameObject* o = e->gameObject();
            if (!o->activeInHierarchy() || o->destroyed()) continue;
            Mat4 toWorld = e->worldSpace ? Mat4(1) : o->transform().localToWorldMatrix();
            for (const Particle& p : e->particles) {
                // Runs from 0 at birth to 1 at the end of life. A life of 0 or less gives the end
                // look and avoids the division.
                float k = p.life > 0 ? p.age / p.life : 1;
                render::ParticleInstance inst;
                inst.position = Vec3(toWorld * Vec4(p.position, 1));
                // With startSize 2 and endSizeFactor 0.5, a particle halfway through its life has
                // size 2 * (1 - 0.5 * 0.5) = 1.5.
                inst.size = p.startSize * (1 + (e->endSizeFactor - 1) * k);
                Color c = e->fadeToEndColor ? Lerp(p.color, e->endColor, k)
                                            : Color(p.color.r, p.color.g, p.color.b, p.color.a + (e->endAlpha - p.color.a) * k);
                inst.color = V4(c);
                frame.particles.push_back(inst);
            }
        }
    }

    for (GameObject* o : ui::WidgetsInDrawOrder(rt)) {
        const auto* img = o->GetComponent<ui::Image>();
        const auto* txt = o->GetComponent<ui::Text>();
        if (!img && !txt) continue;
        // Has to stay above the alpha test, so that text faded out by its groups still gets its
        // coming characters prepared.
        if (txt && !txt->upcoming.empty()) frame.upcomingText.push_back({txt->upcoming, txt->fontSize});
        ui::RectF r = ui::ComputeRect(o);
        float alpha = ui::EffectiveAlpha(o);
        if (alpha <= 0.001f) continue;
        float rot = -o->transform().localEulerAngles().z;
        // The image goes in before the text, so a label on the same object is drawn over its own
        // plate.
        if (img) {
            render::UIItem item;
            item.rect = {r.x, r.y, r.w, r.h};
            item.color = V4(img->color);
            item.color.a *= alpha;
            item.cornerRadius = img->cornerRadius;
            item.shadow = img->shadow;
            item.rotationDegrees = rot;
            if (img->picture) {
                item.kind = render::UIItem::Kind::Image;
                item.texture = TextureFor(img->picture, &item);
            } else {
                item.kind = img->cornerRadius > 0 ? render::UIItem::Kind::RoundedRect : render::UIItem::Kind::Rect;
            }
            // Tests the widget's own alpha times its groups' alpha. The texture has been fetched
            // by now, so a picture with a clear tint is uploaded before it first shows.
            if (item.color.a > 0.001f) frame.ui.push_back(item);
        }
        if (txt && !txt->text.empty()) {
            render::UIItem item;
            item.kind = render::UIItem::Kind::Text;
            item.rect = {r.x, r.y, r.w, r.h};
            item.color = V4(txt->color);
            item.color.a *= alpha;
            // The outline fades with the groups only; the text colour's own alpha does not reach
            // it.
            item.outlineColor.a *= alpha;
            item.text = txt->text;
            item.textScale = ui::TextScale(o);
            // A font size of 32 under a scale of 1.5 is drawn at 48.
            item.fontSize = txt->fontSize * item.textScale;
            item.halign = H(txt->align);
            item.valign = V(txt->valign);
            item.outline = txt->outline;
            item.rotationDegrees = rot;
            frame.ui.push_back(item);
        }
    }
}

void SceneView::Draw(Runtime& rt) {
    Build(rt, frame_);
    renderer_.Draw(frame_);
    // Sweeps once in 120 draws, about every two seconds at 60 frames a second, and after drawing,
    // so no handle is released between building a frame and drawing it.
    if (++framesSinceSweep_ >= 120) {
        framesSinceSweep_ = 0;
        ReleaseUnused();
    }
}

}  // namespace host
