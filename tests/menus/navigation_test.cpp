// Moves between scenes: from the start screen, the leaving rules of each screen, the back rule, the delayed load
// with "unlock" in place of "skin", and the curtain routines on the start canvas.
#include "menus_fixture.hpp"

namespace menustest {
namespace {

using NavigationTest = MenusFixture;

struct StartMove {
    const char* button;
    int pending;
    const char* scene;
};

TEST_F(NavigationTest, MenuButtonsLeaveTheStartScreenBehindTheCurtain) {
    const StartMove moves[] = {
        {"skinbutton", 0, "skin"},
        {"skinbutton", 2, "unlock"},
        {"pricebutton", 0, "price"},
        {"settingbutton", 0, "setting"},
    };
    Boot();
    for (const StartMove& m : moves) {
        SCOPED_TRACE(std::string(m.button) + " with " + std::to_string(m.pending) + " pending");
        Keeper().PendingUnlockNo = m.pending;
        Keeper().PendingUnlock.assign(static_cast<std::size_t>(m.pending), 3);
        Press(m.button);
        EXPECT_EQ(Played(), Clips{"buttondown"});
        EXPECT_TRUE(Pressed(m.button));
        Release(m.button);
        EXPECT_EQ(Played(), Clips{"buttonup"});
        EXPECT_TRUE(Curtain().GetTrigger("endscene"));
        Seconds(0.25);
        EXPECT_EQ(Scene(), "01") << "the load waits 0.3 s";
        Seconds(0.1);
        EXPECT_EQ(Scene(), m.scene);
        EXPECT_FALSE(Curtain().GetBool("startscene"));
        Seconds(0.2);
        EXPECT_TRUE(Curtain().GetBool("startscene")) << "rises 0.5 s after the release";
        Seconds(0.1);
        EXPECT_FALSE(Curtain().GetBool("startscene")) << "and falls 0.1 s later";
        EXPECT_TRUE(Pressed(m.button)) << "a menu button stays sunk while its screen shows";

        Curtain().ResetTrigger("endscene");
        Keeper().PendingUnlockNo = 0;
        Go("backbutton");
        ASSERT_EQ(Scene(), "01");
        EXPECT_FALSE(Pressed(m.button)) << "the back button clears the menu buttons' looks";
        Played();
    }
    EXPECT_EQ(Count("StartCanvas"), 1) << "a copy built by a later load removes itself";
    EXPECT_EQ(Count("CanvasPanel"), 1);
}

TEST_F(NavigationTest, ButtonsThatLeadNowhereOnTheStartScreenOnlySound) {
    Boot();
    rt->NewObject("backbutton")->SetTag("backbutton");  // a back button on the start screen
    GameObject* back = rt->Find("backbutton");
    back->AddComponent<host::ui::Button>();
    back->AddComponent<host::anim::Animator>(content::menus::ButtonController());
    auto* script = back->AddComponent<game::button>();
    back->GetComponent<host::ui::Button>()->onDown.Add(host::ui::Bind(script, &game::button::TouchDown));
    back->GetComponent<host::ui::Button>()->onUp.Add(host::ui::Bind(script, &game::button::TouchUpAndEx));
    Frames(1);

    // The present is counting: no press look, no press sound, and its release leads nowhere.
    ASSERT_FALSE(Button("presentbutton").presentReady);
    Click("presentbutton");
    EXPECT_FALSE(Pressed("presentbutton"));
    Click("backbutton");
    EXPECT_TRUE(Pressed("backbutton")) << "on the start screen the look is not cleared";
    EXPECT_EQ(Played(), (Clips{"buttonup", "buttondown", "buttonup"}));
    Seconds(1);
    EXPECT_EQ(Scene(), "01");
    EXPECT_FALSE(Curtain().GetTrigger("endscene"));
    EXPECT_FALSE(Curtain().GetTrigger("endscenesimple2tomain"));
}

TEST_F(NavigationTest, AScreensOwnMenuButtonDoesNothingButTheSound) {
    Boot();
    Go("skinbutton");
    ASSERT_EQ(Scene(), "skin");
    Curtain().ResetTrigger("endscene");
    Played();
    Click("skinbutton");
    EXPECT_EQ(Played(), (Clips{"buttondown", "buttonup"}));
    EXPECT_TRUE(Pressed("skinbutton"));
    // A present that is not ready leads nowhere from here either, and leaves the skin button's look alone.
    ASSERT_FALSE(Button("presentbutton").presentReady);
    Click("presentbutton");
    EXPECT_EQ(Played(), Clips{"buttonup"});
    EXPECT_TRUE(Pressed("skinbutton"));
    Seconds(0.7);
    EXPECT_EQ(Scene(), "skin");
    EXPECT_FALSE(Curtain().GetTrigger("endscenesimple2"));
}

TEST_F(NavigationTest, LeavingAPrizeScreenClearsThePrizeButtonAndResumesTheMusic) {
    Boot();
    game::bgmManager* music = Find<game::bgmManager>("bgmManager");
    Go("pricebutton");
    ASSERT_EQ(Scene(), "price");
    music->PauseBgm();
    Go("settingbutton");
    ASSERT_EQ(Scene(), "setting");
    EXPECT_FALSE(Pressed("pricebutton"));
    EXPECT_TRUE(Music().isPlaying());

    // In "unlock" the prize button does nothing; another button clears its look and resumes the music.
    Keeper().AddPendingUnlockSkin("Vornik");
    Go("skinbutton");
    ASSERT_EQ(Scene(), "unlock");
    Keeper().PendingUnlockNo = 0;  // the capsule took it
    Press("pricebutton");
    music->PauseBgm();
    Release("pricebutton");
    Seconds(0.7);
    EXPECT_EQ(Scene(), "unlock");
    EXPECT_TRUE(Pressed("pricebutton"));
    EXPECT_TRUE(Music().isPaused());

    Curtain().ResetTrigger("endscenesimple2");
    Click("settingbutton");
    EXPECT_FALSE(Pressed("pricebutton"));
    EXPECT_TRUE(Music().isPlaying());
    EXPECT_TRUE(Curtain().GetTrigger("endscenesimple2")) << "a move between two screens";
    Seconds(0.7);
    EXPECT_EQ(Scene(), "setting");
    EXPECT_TRUE(Pressed("settingbutton"));
}

TEST_F(NavigationTest, ThePresentScreenPausesTheMusicUntilAnotherButtonLeavesIt) {
    Boot();
    Keeper().presentSec = 0;
    Frames(1);
    ASSERT_TRUE(Button("presentbutton").presentReady);
    Go("presentbutton");
    ASSERT_EQ(Scene(), "present");
    EXPECT_TRUE(Music().isPaused());
    EXPECT_TRUE(Pressed("presentbutton"));
    Click("presentbutton");  // its own screen
    Seconds(0.7);
    EXPECT_EQ(Scene(), "present");

    Click("settingbutton");
    EXPECT_FALSE(Pressed("presentbutton"));
    EXPECT_TRUE(Music().isPlaying());
    Seconds(0.7);
    EXPECT_EQ(Scene(), "setting");
}

TEST_F(NavigationTest, BackFromThePrizeRoomEndsItsBlockAnimationOnlyThere) {
    Boot();
    Go("pricebutton");
    ASSERT_EQ(Scene(), "price");
    host::anim::Animator* priceBlock = AnimatorOf(rt->Find("blockprice"));
    Click("backbutton");
    EXPECT_TRUE(priceBlock->GetTrigger("isend"));
    EXPECT_TRUE(Curtain().GetTrigger("endscenesimple2tomain"));
    Seconds(0.7);
    EXPECT_EQ(Scene(), "01");
    // A capsule scene with an object of that name: the back rule leaves it alone.
    rt->LoadScene("pricenormal");
    Frames(1);
    ASSERT_EQ(Scene(), "pricenormal");
    host::anim::Animator* block = AnimatorOf(rt->Find("blockprice"));
    Click("backbutton");
    EXPECT_FALSE(block->GetTrigger("isend"));
    // The prize room without the object: nothing to fire, nothing fails.
    Seconds(0.7);
    rt->LoadScene("price");
    Frames(1);
    rt->DestroyImmediate(rt->Find("blockprice"));
    Go("backbutton");
    EXPECT_EQ(Scene(), "01");
    EXPECT_TRUE(errors.empty());
}

TEST_F(NavigationTest, TheCurtainClosesOverEveryMoveAndOpensAgain) {
    withAnimators = true;
    Boot();
    host::anim::Animator& curtain = Curtain();
    EXPECT_EQ(curtain.CurrentState(), "loading");
    curtain.SetTrigger("isLoad");  // the run controller's, once the profile is ready
    Seconds(1);
    EXPECT_EQ(curtain.CurrentState(), "ready");

    Click("settingbutton");
    Seconds(0.35);
    EXPECT_EQ(curtain.CurrentState(), "closeFromMain");
    Seconds(0.8);
    EXPECT_EQ(curtain.CurrentState(), "page");
    Click("skinbutton");
    Seconds(0.35);
    EXPECT_EQ(curtain.CurrentState(), "closeFromPage");
    Seconds(0.8);
    EXPECT_EQ(curtain.CurrentState(), "page");
    // The back button goes with its screen at the load, and its routine with it: the curtain opens by itself.
    Click("backbutton");
    Seconds(0.35);
    EXPECT_EQ(curtain.CurrentState(), "closeToMain");
    Seconds(1.2);
    EXPECT_EQ(curtain.CurrentState(), "ready");
    EXPECT_FALSE(curtain.GetBool("startscene"));

    // The run drives the same animator: start, game over, restart.
    curtain.SetBool("isStart", true);
    Seconds(0.5);
    EXPECT_EQ(curtain.CurrentState(), "playing");
    curtain.SetBool("isStart", false);
    curtain.SetBool("isEnd", true);
    Seconds(0.5);
    EXPECT_EQ(curtain.CurrentState(), "over");
    curtain.SetBool("restarttrigger", true);
    Seconds(0.5);
    EXPECT_EQ(curtain.CurrentState(), "restart");
    curtain.SetBool("restarttrigger", false);
    curtain.SetBool("isEnd", false);
    Seconds(1);
    EXPECT_EQ(curtain.CurrentState(), "ready");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(NavigationTest, TheMenuBarSlidesAwayForARunAndBack) {
    withAnimators = true;
    Boot();
    host::anim::Animator& panel = *AnimatorOf(rt->Find("CanvasPanel"));
    GameObject* bar = rt->Find("bar");
    panel.SetBool("isStart", true);
    Seconds(0.5);
    EXPECT_EQ(panel.CurrentState(), "hiding");
    EXPECT_GT(bar->transform().localPosition().y, 200);
    EXPECT_LT(bar->GetComponent<host::ui::Group>()->alpha, 0.01f) << "hidden buttons take no taps";
    panel.SetBool("isStart", false);
    Seconds(0.8);
    EXPECT_EQ(panel.CurrentState(), "shown");
    EXPECT_NEAR(bar->transform().localPosition().y, 0, 1e-3);
    EXPECT_NEAR(bar->GetComponent<host::ui::Group>()->alpha, 1, 1e-3);
}

}  // namespace
}  // namespace menustest
