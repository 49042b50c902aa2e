// Registers the scenes and answers the driver's questions about the game.
#include "content/content.hpp"

#include "content/scenes/scenes.hpp"

namespace content {

void RegisterAll(host::Runtime& rt) {
    rt.RegisterScene("demo", scenes::BuildDemo);
    rt.RegisterScene("demo2", scenes::BuildDemo2);
}

std::string FirstScene() { return "demo"; }

nlohmann::ordered_json SnapshotSections(host::Runtime&) { return nlohmann::ordered_json::object(); }

void SnapshotTaken(host::Runtime&) {}

bool SetAutoplay(host::Runtime&, bool) { return false; }

}  // namespace content
