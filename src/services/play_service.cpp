// The minimal sign-in class: start the services, authenticate, log the outcome.
#include "services/play_service.hpp"

#include <string>

#include "host/log.hpp"
#include "host/services/services.hpp"
#include "services/profile_link.hpp"

namespace game {

namespace {

void LogOutcome(bool success, const std::string& error) {
    if (success) {
        host::LogLine("Login success");
        return;
    }
    host::LogLine("Login failed");
    host::LogLine("Error : " + error);
}

}  // namespace

void PlayService::Start() {
    host::services::Services* services = host::services::Services::Current();
    if (!services) {
        LogOutcome(false, "no game services");
        return;
    }
    host::services::GameServices& games = services->games();
    games.Initialize(host::services::ClientConfig{});  // saved games not enabled
    games.SetDebugLog(true);
    games.Activate();
    LinkProfileToGameServices();
    games.AuthenticateLocalUser(LogOutcome);
}

}  // namespace game
