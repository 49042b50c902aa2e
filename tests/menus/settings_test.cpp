// The settings screen: the follow rewards and their offers, the links, the mute switches and the sign-in status.
#include "menus/setting_canvas.hpp"
#include "menus_fixture.hpp"

namespace menustest {
namespace {

// Adds lookups for the settings screen to the shared fixture. They search by object name at each
// call, so they find the present screen after a move has replaced the earlier one.
struct SettingsTest : MenusFixture {
    game::settingCanvas& Screen() { return *Find<game::settingCanvas>("SettingCanvas"); }
    const std::string& Text(const char* name) { return Find<host::ui::Text>(name)->text; }
    void OpenSettings() {
        Boot();
        Go("settingbutton");
        ASSERT_EQ(Scene(), "setting");
        // Links and sounds from the way here are dropped, so the tests count their own presses
        // from zero.
        opened.clear();
        Played();
    }
    // Takes the first PendingUnlockNo entries and not the whole container, because the count
    // decides how many are pending.
    std::vector<std::int32_t> Pending() {
        const game::GameDataObj& k = Keeper();
        return {k.PendingUnlock.begin(), k.PendingUnlock.begin() + k.PendingUnlockNo};
    }
    // A name that is not in the list gives the list's size, which is no skin's index, so a
    // misspelt name fails the comparison.
    std::int32_t SkinIndex(const char* name) {
        const auto& names = Keeper().skinname;
        return static_cast<std::int32_t>(std::find(names.begin(), names.end(), name) - names.begin());
    }
};

TEST_F(SettingsTest, TheThirdFacebookPressPaysTwentyCoinsAndASkin) {
    OpenSettings();
    const std::string page = pf::GetSettings().facebookUrl;
    EXPECT_EQ(Text("fbcoinno"), "+20 coins");
    EXPECT_EQ(Text("igcoinno"), "+20 coins");
    // Rewards are checked as a difference from this balance, so the starting coins do not matter.
    const std::int32_t coins = Keeper().coinNo;

    Click("facebookButton");
    Click("facebookButton");
    EXPECT_EQ(opened, (std::vector<std::string>{page, page}));
    EXPECT_EQ(Keeper().coinNo, coins);

    Click("facebookButton");
    EXPECT_EQ(opened.size(), 2u) << "the rewarding press opens nothing";
    // The flag is set by the press itself, before the coins arrive. The two waits below, 1.2 s and
    // then 0.15 s more, put the payment between 1.2 and 1.35 s.
    EXPECT_TRUE(Keeper().isFbGet3);
    Played();
    Seconds(1.2);
    EXPECT_EQ(Keeper().coinNo, coins) << "paid 1.3 s later";
    Seconds(0.15);
    EXPECT_EQ(Keeper().coinNo, coins + 20);
    EXPECT_EQ(Played(), Clips{"coinmany"});
    EXPECT_EQ(Text("fbcoinno"), "");
    EXPECT_EQ(Pending(), std::vector<std::int32_t>{SkinIndex("Diduridi")});
    EXPECT_GE(Count("coinGetParticle"), 1) << "a coin shower";

    Click("facebookButton");
    EXPECT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened.back(), page);
    // Longer than the 1.3 s payment delay, so a second reward from the fourth press would show
    // here.
    Seconds(1.5);
    EXPECT_EQ(Keeper().coinNo, coins + 20) << "paid once";

    // Coming back, the offer stays empty for that page only.
    Go("skinbutton");
    // Leaving and returning builds the texts anew, which shows that the empty offer comes from the
    // kept record and not from the old label.
    Go("settingbutton");
    ASSERT_EQ(Scene(), "setting");
    EXPECT_EQ(Text("fbcoinno"), "");
    EXPECT_EQ(Text("igcoinno"), "+20 coins");
}

TEST_F(SettingsTest, TheInstagramRewardIsCoinsOnly) {
    OpenSettings();
    const std::int32_t coins = Keeper().coinNo;
    // The first two presses open the page and the third pays, which is why two links are expected
    // below and not three.
    for (int i = 0; i < 3; ++i) Click("instagramButton");
    Seconds(1.5);
    EXPECT_EQ(Keeper().coinNo, coins + 20);
    EXPECT_EQ(Text("igcoinno"), "");
    EXPECT_EQ(Text("fbcoinno"), "+20 coins");
    EXPECT_TRUE(Pending().empty());
    EXPECT_EQ(opened, (std::vector<std::string>(2, pf::GetSettings().instagramUrl)));
}

TEST_F(SettingsTest, LinksOpenTheirPagesAndTheMakersPagesEarnASkinOnce) {
    OpenSettings();
    const pf::Settings& s = pf::GetSettings();
    // One row for each link; a null skin marks a page that earns nothing.
    struct Link {
        const char* button;
        std::string url;
        const char* skin;
    };
    const Link links[] = {{"websiteButton", s.websiteUrl, "Vornik"},
                          {"privacyButton", s.privacyUrl, "Good Observer"},
                          {"soundFxButton", s.soundFxCreditUrl, nullptr},
                          {"musicFxButton", s.musicCreditUrl, nullptr}};
    // The credit links live on the credits panel, which the credits button shows.
    Click("creditsButton");
    GameObject* credits = rt->Find("creditsCanvas");
    ASSERT_NE(credits, nullptr);
    EXPECT_TRUE(AnimatorOf(credits)->GetTrigger("showCredits"));
    // Grows over the loop and is compared whole each time, so earlier skins must stay pending in
    // the order earned. After the second row it holds Vornik and Good Observer, and the two credit
    // links must leave it so.
    std::vector<std::int32_t> expected;
    for (const Link& link : links) {
        SCOPED_TRACE(link.button);
        opened.clear();
        Click(link.button);
        // The second press must open the page again but add no second copy of the skin.
        Click(link.button);
        EXPECT_EQ(opened, (std::vector<std::string>{link.url, link.url}));
        if (link.skin) expected.push_back(SkinIndex(link.skin));
        EXPECT_EQ(Pending(), expected);
    }
    Click("close");
    EXPECT_FALSE(credits->activeSelf());
}

TEST_F(SettingsTest, MuteSwitchesAreRememberedAndSwapTheirIcons) {
    OpenSettings();
    game::settingCanvas& screen = Screen();
    host::ui::Image* sound = screen.sound.get();
    host::ui::Image* music = screen.music.get();
    EXPECT_EQ(sound->picture, screen.soundUnmute);
    EXPECT_EQ(music->picture, screen.musicUnmute);

    Click("soundButton");
    // The switch is held twice, in the static the running game reads and in the stored
    // preferences, and both must change together.
    EXPECT_EQ(game::GameDataObj::isMuteSound, 1);
    EXPECT_EQ(pf::Prefs().GetInt("isMuteSound"), 1);
    EXPECT_EQ(sound->picture, screen.soundMute);
    EXPECT_EQ(Played(), (Clips{"buttondown", "buttonup"})) << "the release sound comes before the switch";
    Click("soundButton");
    EXPECT_EQ(Played(), Clips{}) << "muted until this release";
    EXPECT_EQ(pf::Prefs().GetInt("isMuteSound"), 0);
    EXPECT_EQ(sound->picture, screen.soundUnmute);

    ASSERT_TRUE(Music().isPlaying());
    Click("musicButton");
    EXPECT_EQ(pf::Prefs().GetInt("isMuteMusic"), 1);
    EXPECT_EQ(music->picture, screen.musicMute);
    EXPECT_TRUE(Music().isPaused());
    // The screen shows the switches as they stand when it comes back.
    Go("skinbutton");
    Go("settingbutton");
    // Screen() is asked again after the moves; the reference and icon pointers taken above belong
    // to the screen that was left.
    EXPECT_EQ(Screen().music->picture, Screen().musicMute);
    EXPECT_EQ(Screen().sound->picture, Screen().soundUnmute);
    Click("musicButton");
    EXPECT_EQ(pf::Prefs().GetInt("isMuteMusic"), 0);
    EXPECT_TRUE(Music().isPlaying());
}

TEST_F(SettingsTest, TheSignInStatusIsWrittenAndColoured) {
    Boot();
    game::GameDataObj::isSignedInQuery = [] { return true; };
    Go("settingbutton");
    game::settingCanvas& screen = Screen();
    host::ui::Image* light = screen.signinImage1Image.get();
    host::ui::Image* stripe = screen.signinImage2Image.get();
    // Both images are read through below, so a missing one has to stop the test here.
    ASSERT_TRUE(light && stripe);
    // Every frame the status follows the wrapper's record of the sign-in.
    game::PlayGameController& services = *Find<game::PlayGameController>("StartCanvas");
    services.isSignedIn = true;
    // The status is polled, so a change of the flag shows only after a frame has run.
    Frames(1);
    EXPECT_EQ(Text("signinText"), "Signed In");
    EXPECT_EQ(light->color, host::Color::Bytes(0, 255, 0));
    EXPECT_EQ(stripe->color, host::Color::Bytes(0, 255, 0));
    // Going back to signed out checks that the text and colours are rewritten, not just set once.
    services.isSignedIn = false;
    Frames(1);
    EXPECT_EQ(Text("signinText"), "Signed out");
    EXPECT_EQ(light->color, host::Color::Bytes(255, 0, 0));
    EXPECT_EQ(stripe->color, host::Color::Bytes(255, 0, 0));
}

}  // namespace
}  // namespace menustest
