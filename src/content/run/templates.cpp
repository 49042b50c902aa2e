// The run's template set: built once per template library and kept on a registry template root.
#include "content/run/templates.hpp"

#include "host/physics/rigidbody.hpp"
#include "run/character_holder.hpp"
#include "run/coin.hpp"
#include "run/player.hpp"

namespace content::run {

namespace {

constexpr const char* kRegistryName = "run.templates";

// Holds the built set on the registry root (a template component: it never takes part in a scene).
struct Registry : host::Component {
    RunTemplates set;
};

// An avatar: the skin's model with the run's body. It faces +z at a yaw of 90 and never tumbles. It travels by
// position; friction only stops what velocity a bump leaves it (with none, a bounce at a seam would keep it
// sliding backwards, and a turn snapped to a level's boundary z would slide back over it).
host::GameObject* Avatar(host::TemplateLibrary& lib, int index) {
    host::GameObject* root = art::BuildSkinModel(lib, index);
    root->SetName("Player");
    root->SetTag("Player");
    root->transform().SetLocalEulerAngles(host::Vec3(0, 90, 0));
    auto* body = root->AddComponent<host::Rigidbody>();
    body->mass = 0.963f;  // with the scene's gravity of 150: 0.36 s jumps, so two hazards 30 apart leave 0.14 s at speed 60
    body->friction = 0.6f;
    body->neverSleep = true;
    body->SetConstraints(host::kFreezeRotation);
    root->AddComponent<host::SphereCollider>()->radius = 1;
    root->AddComponent<game::player>();
    return root;
}

// The coin: the art's look with a trigger the avatar is inside of when the coin appears.
host::GameObject* Coin(host::GameObject* look) {
    if (!look) return nullptr;
    look->SetName("coin");
    auto* trigger = look->AddComponent<host::SphereCollider>();
    trigger->isTrigger = true;
    trigger->radius = 1.5f;
    look->AddComponent<game::coin>();
    return look;
}

RunTemplates Build(host::TemplateLibrary& lib) {
    RunTemplates t;
    for (int level = 0; level < kLevels; ++level) {
        auto ground = BuildGroundTemplates(lib, level);
        for (int i = 0; i < kGroundPerLevel; ++i) t.ground[static_cast<std::size_t>(level * kGroundPerLevel + i)] = ground[static_cast<std::size_t>(i)];
        auto decorations = art::BuildDecorations(lib, level);
        for (int i = 0; i < kDecorationsPerLevel; ++i)
            t.decorations[static_cast<std::size_t>(level * kDecorationsPerLevel + i)] = decorations[static_cast<std::size_t>(i)];
    }
    for (int i = 0; i < kSkins; ++i) t.skins[static_cast<std::size_t>(i)] = Avatar(lib, i);
    t.effects = art::BuildEffects(lib);
    t.coin = Coin(t.effects.coinModel);
    t.backdrop = art::BuildBackdrop(lib);
    return t;
}

}  // namespace

const RunTemplates& Templates(host::TemplateLibrary& lib) {
    if (host::GameObject* root = lib.Get(kRegistryName))
        if (auto* registry = root->GetComponent<Registry>()) return registry->set;
    host::GameObject* root = lib.NewObject(kRegistryName);
    auto* registry = root->AddComponent<Registry>();
    registry->set = Build(lib);
    return registry->set;
}

}  // namespace content::run
