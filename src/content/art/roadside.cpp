// Roadside scenery: when a track piece has a successor (so the band of track around it is known), each side of
// it may get one copy of its world's kinds, just outside the widest ground box of that band, kept clear of
// every live ground box and of the other copies; copies rise into place and go once the avatar is past.
#include "content/art/roadside.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "content/art/art.hpp"
#include "content/art/kit.hpp"
#include "content/art/roadside_looks.hpp"
#include "host/physics/rigidbody.hpp"
#include "host/runtime.hpp"
#include "host/scene3d.hpp"
#include "host/time.hpp"

namespace content::art {

namespace {

constexpr float kSurface = 3.5f;   // the walking surface above a piece's root at rest
constexpr float kHalf = 5;         // a piece spans z -5..5 around its root
constexpr float kNearOut = 2.5f;   // least gap from the band's edge to a copy's footprint
constexpr float kFarOut = 9.0f;    // the same for tall kinds
constexpr float kSpread = 3.0f;    // how much further out a copy may stand
constexpr float kChance = 0.7f;    // of a copy on each side of a piece
constexpr float kRiseTime = 0.6f;

// Roots of the track's pieces (the generator's tags) and of the side pieces.
bool IsTrack(std::string_view tag) {
    static constexpr std::array<std::string_view, 12> kTags = {
        "normalground", "turnleft", "turnright", "jumpground", "notjumpground", "cg1",
        "cg2",          "cg3l",     "cg4l",      "cg5l",       "cg3r",          "cg4r"};
    return tag == "cg5r" || std::find(kTags.begin(), kTags.end(), tag) != kTags.end();
}
bool IsGround(std::string_view tag) { return tag == "extraground" || IsTrack(tag); }

// The world of a piece from its template's name ("ground<level>_<index>").
int LevelOf(const host::GameObject* piece) {
    const std::string& name = piece->name();
    if (name.size() > 6 && name.compare(0, 6, "ground") == 0 && name[6] >= '0' && name[6] <= '9') return name[6] - '0';
    return 0;
}

void Boxes(const host::GameObject* o, std::vector<Roadside::Footprint>& out) {
    if (const auto* box = o->GetComponent<host::BoxCollider>(); box && !box->isTrigger) {
        const host::Mat4 world = o->transform().localToWorldMatrix();
        const host::Vec3 half = box->size * 0.5f;
        Roadside::Footprint f{1e9f, -1e9f, 1e9f, -1e9f};
        for (float sx : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f}) {
                const host::Vec3 p(world * host::Vec4(box->center + host::Vec3(sx * half.x, 0, sz * half.z), 1));
                f = {std::min(f.minX, p.x), std::max(f.maxX, p.x), std::min(f.minZ, p.z), std::max(f.maxZ, p.z)};
            }
        out.push_back(f);
    }
    for (const host::Transform* child : o->transform().children()) Boxes(child->gameObject(), out);
}

std::uint32_t Seed(float x, float z, int side) {
    const auto ix = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(x)));
    const auto iz = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(z)));
    return (iz * 2654435761u) ^ (ix * 40503u) ^ (side > 0 ? 0x9e3779b9u : 0x7f4a7c15u);
}

}  // namespace

std::vector<Roadside::Footprint> Roadside::GroundFootprints(const host::Runtime& rt) {
    std::vector<Footprint> out;
    for (const host::GameObject* root : rt.roots())
        if (!root->destroyed() && IsGround(root->tag())) Boxes(root, out);
    return out;
}

float Roadside::Distance(const std::vector<Footprint>& ground, float x, float z) {
    float best = 1e9f;
    for (const Footprint& f : ground) {
        const float dx = std::max({f.minX - x, 0.0f, x - f.maxX});
        const float dz = std::max({f.minZ - z, 0.0f, z - f.maxZ});
        best = std::min(best, std::sqrt(dx * dx + dz * dz));
    }
    return best;
}

void Roadside::Place(host::Runtime& rt, const Piece& piece, const std::vector<Footprint>& ground) {
    // The band's track edges: the ground boxes across the piece's z range (the previous turn's overhang too).
    float left = piece.x, right = piece.x;
    for (const Footprint& f : ground)
        if (f.maxZ > piece.z - kHalf && f.minZ < piece.z + kHalf && std::abs((f.minX + f.maxX) * 0.5f - piece.x) < 30) {
            left = std::min(left, f.minX);
            right = std::max(right, f.maxX);
        }
    const std::vector<RoadsideKind>& kinds = RoadsideKinds(piece.level);
    for (int side : {-1, 1}) {
        if (static_cast<int>(items_.size()) >= kMaxAlive) return;
        const std::uint32_t seed = Seed(piece.x, piece.z, side);
        if (Hash01(seed, 0) > kChance) continue;
        const RoadsideKind& kind = kinds[static_cast<std::size_t>(Hash01(seed, 1) * kinds.size()) % kinds.size()];
        const float out = (kind.far ? kFarOut : kNearOut) + kind.radius + kSpread * Hash01(seed, 2);
        const host::Vec3 at(side < 0 ? left - out : right + out, kSurface, piece.z + (Hash01(seed, 3) - 0.5f) * 2.0f);
        if (Distance(ground, at.x, at.z) < kind.radius + kClearance) continue;
        const bool crowded = std::any_of(items_.begin(), items_.end(), [&](const Item& i) {
            return glm::length(host::Vec2(i.at.x - at.x, i.at.z - at.z)) < i.radius + kind.radius + 0.5f;
        });
        if (crowded) continue;

        host::GameObject* o = rt.NewObject("roadsideScenery");
        o->transform().SetPosition(at - host::Vec3(0, kRise, 0));
        o->transform().SetRotation(host::Euler(0, 360 * Hash01(seed, 4), 0));
        auto* mr = o->AddComponent<host::MeshRenderer>();
        mr->mesh = kind.lit;
        if (kind.glow) {
            host::GameObject* g = rt.NewObject("glow", o);
            auto* gr = g->AddComponent<host::MeshRenderer>();
            gr->mesh = kind.glow;
            gr->material.emissive = true;
            if (kind.spin != 0) {
                auto* s = g->AddComponent<Spinner>();
                s->axis = host::Vec3(0, 1, 0);
                s->degreesPerSecond = kind.spin;
            }
        }
        items_.push_back({o, at, kind.radius, 0});
    }
}

void Roadside::Update() {
    host::Runtime* rt = gameObject()->runtime();
    if (!rt) return;
    const host::GameObject* avatar = rt->FindWithTag("Player");
    const float avatarZ = avatar ? avatar->transform().position().z : 0.0f;

    // Rise into place; go once the avatar is past (or when something else removed them).
    for (Item& i : items_) {
        if (!i.object) continue;
        i.age += host::Time::deltaTime;
        const float t = std::clamp(i.age / kRiseTime, 0.0f, 1.0f);
        const float ease = 1 - (1 - t) * (1 - t) * (1 - t);
        i.object->transform().SetPosition(i.at - host::Vec3(0, kRise * (1 - ease), 0));
        if (i.at.z + i.radius < avatarZ - kBehind) {
            rt->Destroy(i.object.get());
            i.object = nullptr;
        }
    }
    std::erase_if(items_, [](const Item& i) { return !i.object; });

    // Lay scenery along the pieces that have a successor, in track order.
    std::vector<Piece> pieces;
    for (const host::GameObject* root : rt->roots())
        if (!root->destroyed() && IsTrack(root->tag()))
            pieces.push_back({root, root->transform().position().x, root->transform().position().z, LevelOf(root)});
    if (pieces.empty()) return;
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.z < b.z; });
    const float lastZ = pieces.back().z;
    std::vector<Footprint> ground;
    for (const Piece& p : pieces) {
        if (p.z <= laidTo_ + 0.5f || p.z >= lastZ - 0.5f) continue;
        if (p.z < avatarZ) {  // already passed: nothing to frame
            laidTo_ = p.z;
            continue;
        }
        if (static_cast<int>(items_.size()) >= kMaxAlive) break;
        if (ground.empty()) ground = GroundFootprints(*rt);
        Place(*rt, p, ground);
        laidTo_ = p.z;
    }
}

host::GameObject* AddRoadside(host::Runtime& rt) {
    host::GameObject* o = rt.NewObject("roadside");
    o->AddComponent<Roadside>();
    return o;
}

}  // namespace content::art
