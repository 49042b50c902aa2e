// The sign-in and leaderboard wrapper: launch, sign-in and sign-out, the hand-over of the profile, the leave
// transition after a sign-in from the leaderboard button, posting and showing scores.
#include "services/play_game_controller.hpp"

#include "host/anim/animator.hpp"
#include "host/api.hpp"
#include "host/platform/settings.hpp"
#include "host/services/services.hpp"
#include "profile/game_data_obj.hpp"
#include "services/profile_link.hpp"

namespace game {

namespace {

namespace hs = host::services;

// Null when the device has no services, so callers test the result before using it.
hs::GameServices* Services() {
    hs::Services* s = hs::Services::Current();
    return s ? &s->games() : nullptr;
}

// False both when signed out and when there are no services. A true result therefore also tells
// the caller that Services() is not null.
bool LocalPlayerSignedIn() {
    hs::GameServices* g = Services();
    return g && g->IsSignedIn();
}

// Looked up afresh on each call and null when there is no keeper, which callers must allow for.
GameDataObj* Keeper() { return host::FindComponent<GameDataObj>("GameDataObj"); }

// An answer for one of the controller's callbacks that reaches it only while its object lives.
hs::GameServices::SignInAnswer AnswerTo(PlayGameController* controller, void (PlayGameController::*callback)(bool)) {
    // The answer may come long after the request, so it holds a Ref and checks it on arrival
    // instead of trusting a raw pointer.
    return [self = host::Ref<PlayGameController>(controller), callback](bool success) {
        PlayGameController* c = self.get();
        if (c && !c->gameObject()->destroyed()) (c->*callback)(success);
    };
}

const std::string& LeaderboardId() { return host::platform::GetSettings().leaderboardId; }

}  // namespace

void PlayGameController::Start() {
    startcanvas = host::Find("StartCanvas");
    isSignedIn = false;
    hs::GameServices* services = Services();
    if (!services) {
        // A device without the services: the sign-in fails, and play goes on with the local profile.
        host::LogLine("PlayGameController: no game services");
        // Takes the same path as a refused sign-in, which marks the keeper as loaded.
        SignInCallback(false);
        return;
    }
    const hs::ClientConfig config{.enableSavedGames = true};
    services->SetDebugLog(true);
    services->Initialize(config);
    services->Activate();
    // Linked before the sign-in is requested, because a successful answer goes straight on to open
    // the cloud save.
    LinkProfileToGameServices();
    services->Authenticate(hs::SignInMode::Silent, AnswerTo(this, &PlayGameController::SignInCallback));
}

// Works as a toggle: a signed-out player gets the interactive sign-in, a signed-in one is signed
// out and returns to the local profile.
void PlayGameController::SignIn() {
    hs::GameServices* services = Services();
    if (!services) {
        SignInCallback(false);
        return;
    }
    if (!services->IsSignedIn()) {
        services->Authenticate(hs::SignInMode::Interactive, AnswerTo(this, &PlayGameController::SignInCallback));
        return;
    }
    services->SignOut();
    if (GameDataObj* keeper = Keeper()) {
        // The session must end before the local load, or a late cloud answer could overwrite what
        // was just read.
        keeper->EndCloudSession();  // answers still on their way for the cloud profile are dropped
        keeper->LoadGameData();     // the local file replaces the cloud profile
    }
    isSignedIn = false;
}

void PlayGameController::SignInCallback(bool success) {
    GameDataObj* keeper = Keeper();
    if (success) {
        host::LogLine("Signed in");
        isSignedIn = true;
        if (keeper) {
            // Cleared before the save is opened, so that a value set during the opening is not
            // undone here.
            keeper->isLoaded = false;
            keeper->BeginCloudSession();
            keeper->OpenSave(false);
        }
    } else {
        host::LogLine("Sign-in failed");
        isSignedIn = false;
        if (keeper) keeper->isLoaded = true;
    }
}

// Does nothing for a player who is already signed in; showing the board is then up to the caller,
// through ShowLeaderboardUI.
void PlayGameController::SignInAndShowLeaderboard() {
    hs::GameServices* services = Services();
    if (!services || services->IsSignedIn()) return;
    services->Authenticate(hs::SignInMode::Interactive,
                           AnswerTo(this, &PlayGameController::SignInCallbackLeaderboard));
}

// A failure changes nothing here, whereas SignInCallback would clear isSignedIn and mark the
// keeper as loaded.
void PlayGameController::SignInCallbackLeaderboard(bool success) {
    if (!success) return;
    isSignedIn = true;
    if (GameDataObj* keeper = Keeper()) {
        keeper->isLoaded = false;
        keeper->BeginCloudSession();
        keeper->OpenSave(false);
    }
    // Both routines run side by side: "endscene" fires first, the "setting" scene is requested at
    // 0.3 s, and "startscene" is on from about 0.5 s to 0.6 s.
    StartRoutine(IEEndStartScene());
    StartRoutine(IELoadScene("setting", 0.3f));
    ShowLeaderboardUI();
}

host::Routine PlayGameController::IEEndStartScene() {
    host::Ref<host::GameObject> canvas = startcanvas;
    // The animator is fetched again after each wait, since the canvas may have gone in the
    // meantime.
    auto animator = [&canvas]() -> host::anim::Animator* {
        return canvas ? canvas->GetComponent<host::anim::Animator>() : nullptr;
    };
    if (auto* a = animator()) a->SetTrigger("endscene");
    co_await host::Wait{0.5f};
    if (auto* a = animator()) a->SetBool("startscene", true);
    co_await host::Wait{0.1f};
    if (auto* a = animator()) a->SetBool("startscene", false);
}

// The name is taken by value so that the coroutine owns its copy across the wait; a reference to
// the caller's temporary would dangle.
host::Routine PlayGameController::IELoadScene(std::string name, float time) {
    co_await host::Wait{time};
    host::LoadScene(std::move(name));
}

void PlayGameController::ShowLeaderboardUI() {
    if (!LocalPlayerSignedIn()) {
        host::LogLine("Cannot show leaderboard: not authenticated");
        return;
    }
    Services()->ShowLeaderboardUI(LeaderboardId());
}

// A score posted while signed out is dropped, not kept for a later sign-in.
void PlayGameController::PostToLeaderboard(std::int32_t newScore) {
    if (!LocalPlayerSignedIn()) {
        host::LogLine("Cannot show leaderboard: not authenticated");
        return;
    }
    // The callback captures nothing, so it may arrive after this controller is gone.
    Services()->ReportScore(newScore, LeaderboardId(), [](bool success) {
        if (success)
            host::LogLine("Posted new score to leaderboard");
        else
            host::LogErrorLine("Unable to post new score to leaderboard");
    });
}

}  // namespace game
