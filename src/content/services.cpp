// Puts the platform-service wrappers on the start canvas.
#include "content/services.hpp"

#include "services/ads_manager.hpp"
#include "services/play_game_controller.hpp"

namespace content {

void AttachServices(host::GameObject* startCanvas) {
    if (!startCanvas) return;
    startCanvas->AddComponent<game::PlayGameController>();
    startCanvas->AddComponent<game::AdsManager>();
}

}  // namespace content
