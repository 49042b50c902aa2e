// The settings screen: mute switches, follow rewards, links, credits and the sign-in status.
#include "menus/setting_canvas.hpp"

#include <string>

#include "host/anim/animator.hpp"
#include "host/api.hpp"
#include "host/platform/prefs.hpp"
#include "host/platform/settings.hpp"
#include "host/platform/url.hpp"

namespace game {

namespace {

namespace pf = host::platform;

void Open(const std::string& url) { pf::OpenUrl(url); }  // its outcome is not the game's business

void SetText(const host::Ref<host::ui::Text>& label, const char* text) {
    // An empty reference is skipped, so callers can pass a label the screen does not have without
    // checking first.
    if (host::ui::Text* t = label.get()) t->text = text;
}

void SetPicture(const host::Ref<host::ui::Image>& image, const host::ui::PicturePtr& picture) {
    if (host::ui::Image* i = image.get()) i->picture = picture;
}

// One follow button's three presses: the reward comes with the third, which opens nothing.
template <class Reward>
void Follow(bool& first, bool& second, bool& third, const std::string& url, Reward reward) {
    // The flags are the keeper's own fields, passed by reference, so the count survives leaving
    // the screen. From false, false, false: press one opens the page and sets first, press two
    // opens it and sets second, press three sets third and calls reward, and press four onwards
    // only opens the page. Because third is set before reward runs, the reward is requested once
    // per profile.
    if (!first) {
        Open(url);
        first = true;
    } else if (!second) {
        Open(url);
        second = true;
    } else if (!third) {
        third = true;
        reward();
    } else {
        Open(url);
    }
}

}  // namespace

// Looks up everything the button handlers use later. The colours have to be set before ShowSignIn
// at the end, which paints with them. A lookup that finds nothing leaves an empty reference, which
// each handler tests for itself.
void settingCanvas::Start() {
    green = host::Color::Bytes(0, 255, 0, 255);
    red = host::Color::Bytes(255, 0, 0, 255);
    bgmManager = host::FindComponent<game::bgmManager>("bgmManager");
    soundManager = host::FindComponent<game::soundManager>("soundManager");
    GameDataObjObj = host::Find("GameDataObj");
    GameDataObjScript = GameDataObjObj ? GameDataObjObj->GetComponent<game::GameDataObj>() : nullptr;
    PlayController = host::FindComponent<game::PlayGameController>("StartCanvas");
    signinImage1Image = signinImage1 ? signinImage1->GetComponent<host::ui::Image>() : nullptr;
    signinImage2Image = signinImage2 ? signinImage2->GetComponent<host::ui::Image>() : nullptr;
    host::GameObject* status = host::Find("signinText");
    signinText = status ? status->GetComponent<host::ui::Text>() : nullptr;
    if (!GameDataObjScript) host::LogLine("settingCanvas: no profile keeper \"GameDataObj\"");

    // The offer disappears only with the third flag, so a player who has pressed once or twice
    // still sees it on returning.
    if (const game::GameDataObj* keeper = GameDataObjScript.get()) {
        SetText(fbcoinno, keeper->isFbGet3 ? "" : kFollowOffer);
        SetText(igcoinno, keeper->isIgGet3 ? "" : kFollowOffer);
    }
    // These static flags are filled from the preference store in the keeper's Awake, so the
    // pictures match the stored choice before any press.
    SetPicture(sound, game::GameDataObj::isMuteSound != 0 ? soundMute : soundUnmute);
    SetPicture(music, game::GameDataObj::isMuteMusic != 0 ? musicMute : musicUnmute);
    ShowSignIn(game::GameDataObj::IsSignedIn());
}

void settingCanvas::Update() {
    // Without the controller, the status stays as Start showed it.
    if (const game::PlayGameController* services = PlayController.get()) ShowSignIn(services->isSignedIn);
}

void settingCanvas::ShowSignIn(bool signedIn) {
    SetText(signinText, signedIn ? "Signed In" : "Signed out");
    const host::Color& c = signedIn ? green : red;
    if (host::ui::Image* i = signinImage1Image.get()) i->color = c;
    if (host::ui::Image* i = signinImage2Image.get()) i->color = c;
}

void settingCanvas::MuteSound() {
    // Any non-zero value counts as muted: 0 becomes 1, while 1 or a stray 2 becomes 0.
    const bool mute = game::GameDataObj::isMuteSound == 0;
    game::GameDataObj::isMuteSound = mute ? 1 : 0;
    pf::Prefs().SetInt("isMuteSound", game::GameDataObj::isMuteSound);
    SetPicture(sound, mute ? soundMute : soundUnmute);
}

void settingCanvas::MuteMusic() {
    const bool mute = game::GameDataObj::isMuteMusic == 0;
    game::GameDataObj::isMuteMusic = mute ? 1 : 0;
    pf::Prefs().SetInt("isMuteMusic", game::GameDataObj::isMuteMusic);
    SetPicture(music, mute ? musicMute : musicUnmute);
    // The player is told directly, on top of the stored flag. If there is no player, the choice is
    // still kept in the preferences.
    if (game::bgmManager* player = bgmManager.get()) {
        if (mute)
            player->Mute();
        else
            player->Unmute();
    }
}

void settingCanvas::fbGet() {
    game::GameDataObj* keeper = GameDataObjScript.get();
    // Without a keeper there are no flags to count presses with, so not even the page opens.
    if (!keeper) return;
    Follow(keeper->isFbGet, keeper->isFbGet2, keeper->isFbGet3, pf::GetSettings().facebookUrl,
           [this] { GetCoin(0); });
}

void settingCanvas::igGet() {
    game::GameDataObj* keeper = GameDataObjScript.get();
    if (!keeper) return;
    // The 1 passed to GetCoin travels through the keeper's callback to ShowCoinReward, where it
    // picks the Instagram label; fbGet passes 0 in the same way.
    Follow(keeper->isIgGet, keeper->isIgGet2, keeper->isIgGet3, pf::GetSettings().instagramUrl,
           [this] { GetCoin(1); });
}

// The keeper pays (it outlives this screen, so leaving in the meantime loses nothing); the screen shows the
// payment when it is still open.
void settingCanvas::GetCoin(int x) {
    game::GameDataObj* keeper = GameDataObjScript.get();
    if (!keeper) return;
    // The callback holds a reference instead of a bare this, because the screen may be gone when
    // the payment arrives.
    keeper->PayFollowReward(x, [screen = host::Ref<settingCanvas>(this), x] {
        settingCanvas* s = screen.get();
        if (s && s->gameObject() && !s->gameObject()->destroyed()) s->ShowCoinReward(x);
    });
}

void settingCanvas::ShowCoinReward(int x) {
    // The effect is a copy of the template, placed at the origin with this screen's rotation.
    if (host::GameObject* effect = coinGetParticle.get())
        host::Instantiate(effect, host::Vec3(0, 0, 0), transform().rotation());
    if (game::soundManager* s = soundManager.get()) s->PlaySound(s->coinmany);
    SetText(x == 0 ? fbcoinno : igcoinno, "");
}

void settingCanvas::AddPendingUnlock(const char* skin) {
    // The keeper ignores a skin that is already unlocked or pending, so repeated presses add
    // nothing. The name must match its skin table exactly, since an unmatched one is treated as
    // skin 0.
    if (game::GameDataObj* keeper = GameDataObjScript.get()) keeper->AddPendingUnlockSkin(skin);
}

void settingCanvas::website() {
    Open(pf::GetSettings().websiteUrl);
    AddPendingUnlock("Vornik");
}

void settingCanvas::privacy() {
    Open(pf::GetSettings().privacyUrl);
    AddPendingUnlock("Good Observer");
}

void settingCanvas::soundFx() { Open(pf::GetSettings().soundFxCreditUrl); }

void settingCanvas::musicFx() { Open(pf::GetSettings().musicCreditUrl); }

void settingCanvas::credits() {
    host::GameObject* panel = creditsCanvas.get();
    if (!panel) {
        host::LogLine("settingCanvas: no credits panel");
        return;
    }
    panel->SetActive(true);
    // A panel without an animator still appears, just without the trigger.
    if (host::anim::Animator* a = panel->GetComponent<host::anim::Animator>()) a->SetTrigger("showCredits");
}

void settingCanvas::SignIn() {
    // No result is handled here; Update picks up the new state from the controller's isSignedIn.
    if (game::PlayGameController* services = PlayController.get())
        services->SignIn();
    else
        host::LogLine("settingCanvas: no PlayGameController on \"StartCanvas\"");
}

}  // namespace game
