// PlayGameController: the game-services wrapper on the persistent start canvas "StartCanvas". It starts the
// services and signs in silently at launch, signs in or out on request, hands the profile over to the cloud
// saved game after a sign-in and back to the local file after a sign-out, posts new best scores to the
// leaderboard and shows it.
#pragma once
#include <cstdint>
#include <string>

#include "host/behaviour.hpp"
#include "host/object.hpp"
#include "host/routine.hpp"

namespace game {

class PlayGameController : public host::Behaviour {
public:
    host::Ref<host::GameObject> startcanvas;
    bool isSignedIn = false;

    void Start() override;

    void SignIn();
    void SignInAndShowLeaderboard();
    void ShowLeaderboardUI();
    void PostToLeaderboard(std::int32_t newScore);
    void SignInCallback(bool success);
    void SignInCallbackLeaderboard(bool success);

private:
    host::Routine IEEndStartScene();
    host::Routine IELoadScene(std::string name, float time);
};

}  // namespace game
