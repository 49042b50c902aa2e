// The menu button's roles in place: paying for a claw game, the leaderboard (signing in first), the buttons that
// only clear their own look, the skin button's attention cycle, and the start canvas's recovery after a pause.
#include "host/services/overlays.hpp"
#include "menus/button_canvas.hpp"
#include "menus_fixture.hpp"

namespace menustest {
namespace {

using ButtonRolesTest = MenusFixture;
namespace ov = hs::overlays;

TEST_F(ButtonRolesTest, PayingForAClawGameTakesTenCoins) {
    Boot();
    Go("pricebutton");
    ASSERT_EQ(Scene(), "price");
    GameObject* pay = rt->Find("pay");
    GameObject* panel = rt->Find("payPanel");
    GameObject* controls = Button("pay").movecontrol.get();  // hidden: not found by name
    ASSERT_NE(controls, nullptr);
    FakeClaw* claw = Find<FakeClaw>("claw");
    Played();

    // With 9 coins only the press look goes.
    Keeper().coinNo = 9;
    Press("pay");
    ASSERT_TRUE(Pressed("pay"));
    Release("pay");
    EXPECT_FALSE(Pressed("pay"));
    EXPECT_EQ(Keeper().coinNo, 9);
    EXPECT_FALSE(claw->isPay);
    EXPECT_FALSE(controls->activeSelf());
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(Played(), (Clips{"buttondown", "buttonup"}));

    // Without a claw in the room nothing is paid.
    Keeper().coinNo = 10;
    rt->Find("claw")->SetActive(false);
    Click("pay");
    EXPECT_EQ(Keeper().coinNo, 10);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(Logged("button: no claw to pay for"), 1);
    claw->gameObject()->SetActive(true);
    Played();

    // With exactly 10: the game starts and the profile is saved with 0 coins.
    input->Press(pay);
    input->Release(pay);
    Frames(1);
    EXPECT_EQ(Keeper().coinNo, 0);
    EXPECT_TRUE(claw->isPay);
    EXPECT_TRUE(controls->activeSelf());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(Played(), (Clips{"buttondown", "buttonup", "cashin"}));
    EXPECT_EQ(SavedRecord().coinNo, 0);
}

TEST_F(ButtonRolesTest, TheLeaderboardButtonSignsInFirstWhenNeeded) {
    withServices = true;
    Boot();
    hs::GameServices& games = services->games();
    ASSERT_FALSE(game::GameDataObj::IsSignedIn());

    Click("leaderboardbutton");
    EXPECT_FALSE(Pressed("leaderboardbutton"));
    ASSERT_TRUE(Until([&] { return games.signInDialog() != nullptr; }));
    EXPECT_EQ(games.leaderboardOverlay(), nullptr);
    Click(ov::kSignInAccept);
    // The sign-in from this button leaves for the settings screen and shows the leaderboard there.
    ASSERT_TRUE(Until([&] { return Scene() == "setting" && games.leaderboardOverlay() != nullptr; }));
    Click(ov::kLeaderboardClose);
    Frames(2);
    ASSERT_EQ(games.leaderboardOverlay(), nullptr);

    // Signed in, the button shows the leaderboard at once.
    ASSERT_TRUE(game::GameDataObj::IsSignedIn());
    Click("leaderboardbutton");
    EXPECT_TRUE(Until([&] { return games.leaderboardOverlay() != nullptr; }, 1));
    EXPECT_EQ(games.signInDialog(), nullptr);
}

TEST_F(ButtonRolesTest, ButtonsThatActElsewhereOnlyClearTheirOwnLook) {
    Boot();
    Go("settingbutton");
    ASSERT_EQ(Scene(), "setting");
    Played();
    // The sound switch last: after its release the effects are muted.
    for (const char* name : {"musicButton", "websiteButton", "leaderboardbutton", "soundButton"}) {
        SCOPED_TRACE(name);
        Press(name);
        EXPECT_TRUE(Pressed(name));
        Release(name);
        EXPECT_FALSE(Pressed(name));
        EXPECT_EQ(Played(), (Clips{"buttondown", "buttonup"}));
    }
    Seconds(0.7);
    EXPECT_EQ(Scene(), "setting");
    EXPECT_TRUE(Pressed("settingbutton"));
}

TEST_F(ButtonRolesTest, TheSkinButtonPulsesWhileSkinsWait) {
    Boot();
    host::ui::Image* face = rt->FindWithTag("imageSkin1")->GetComponent<host::ui::Image>();
    host::ui::Image* second = rt->FindWithTag("imageSkin2")->GetComponent<host::ui::Image>();
    const game::buttonCanvas* panel = Find<game::buttonCanvas>("CanvasPanel");
    game::button& skin = Button("skinbutton");
    ASSERT_NE(panel->normalButton, panel->whiteButton);
    EXPECT_EQ(face->picture, panel->normalButton);
    EXPECT_EQ(face->color, host::Color::White());

    Keeper().AddPendingUnlockSkin("Vornik");
    Frames(1);
    EXPECT_EQ(face->picture, panel->whiteButton);
    EXPECT_TRUE(host::Approximately(face->color, skin.skinButtonColor[0])) << "white jumps to red at once";
    EXPECT_EQ(skin.skinButtonColorStage, 1);

    // Red, orange, yellow and round again; each stage is reached before the next begins.
    std::vector<int> stages;
    int last = skin.skinButtonColorStage;
    ASSERT_TRUE(Until(
        [&] {
            if (skin.skinButtonColorStage != last) {
                EXPECT_TRUE(host::Approximately(face->color, skin.skinButtonColor[static_cast<std::size_t>(last)]));
                last = skin.skinButtonColorStage;
                stages.push_back(last);
            }
            EXPECT_TRUE(host::Approximately(face->color, second->color));
            return stages.size() == 3;
        },
        20));
    EXPECT_EQ(stages, (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(skin.skinButtonColor[1], host::Color::Bytes(255, 127, 39, 255));

    Keeper().PendingUnlockNo = 0;  // the last one was presented
    Frames(1);
    EXPECT_EQ(face->picture, panel->normalButton);
    EXPECT_EQ(face->color, host::Color::White());
    EXPECT_EQ(second->color, host::Color::White());
}

TEST_F(ButtonRolesTest, ThePresentClockCatchesUpOnceAfterAPause) {
    Boot();
    Seconds(2.5);
    const std::int32_t before = Keeper().presentSec;
    rt->SetPaused(true);
    clock.Advance(600);  // ten minutes away
    Frames(3);           // paused: nothing runs
    EXPECT_EQ(Keeper().presentSec, before);
    rt->SetPaused(false);
    Frames(1);
    EXPECT_NEAR(Keeper().presentSec, before - 600, 2) << "the first frame after the resume catches up";
    EXPECT_FALSE(Find<game::startCanvas>("StartCanvas")->forceLoad);
    Keeper().presentSec = 1500;
    Frames(1);
    EXPECT_GE(Keeper().presentSec, 1499) << "and only that one";
}

}  // namespace
}  // namespace menustest
