// The free present on the menu bar: the countdown steps and their clock text, the ready look, the restart at 29:59
// after opening, a catch-up past zero, and the clock's text.
#include "menus_fixture.hpp"

namespace menustest {
namespace {

using PresentTest = MenusFixture;

// Minutes do not roll over into hours: 3600 s gives 60 minutes and reads "60:00". Both fields are
// padded, so 65 s is 1 minute 5 and reads "01:05".
TEST(SecToClock, WritesMinutesAndSecondsWithTwoDigitsEach) {
    const std::pair<std::int32_t, const char*> cases[] = {{1799, "29:59"}, {65, "01:05"}, {600, "10:00"},
                                                          {9, "00:09"},    {0, "00:00"},  {3600, "60:00"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(game::button::SecToClock(seconds), text) << seconds;
}

struct PresentLook {
    host::ui::Image* face;
    host::ui::Image* lip;
    host::ui::Text* clock;
};

// Hands out pointers to the live widgets, not copies of their state, so a look taken once shows
// each later change of colour and text.
PresentLook Look(game::button& b) { return {b.presentImage.get(), b.presentImageDown.get(), b.timeText.get()}; }

void ExpectLook(const PresentLook& look, const host::Color& color, const std::string& text) {
    EXPECT_EQ(look.face->color, color);
    EXPECT_EQ(look.lip->color, color);
    EXPECT_EQ(look.clock->text, text);
}

TEST_F(PresentTest, CountsDownDimmedAndLightsUpAtZero) {
    Boot();
    game::button& present = Button("presentbutton");
    const PresentLook look = Look(present);
    ASSERT_EQ(Keeper().presentSec, 1799);
    ExpectLook(look, game::button::kDimmed, "");  // the clock first shows after a step

    // The step writes the value it has just reached: 1799 - 1 = 1798 = 29 * 60 + 58. Polling for
    // up to 1.5 s keeps the test free of the exact frame on which a one-second step lands.
    ASSERT_TRUE(Until([&] { return !look.clock->text.empty(); }, 1.5));
    EXPECT_EQ(look.clock->text, "29:58");
    EXPECT_EQ(Keeper().presentSec, 1798);
    ASSERT_TRUE(Until([&] { return look.clock->text == "29:57"; }, 1.5)) << "one step a second";

    // Shortens the wait from half an hour to one step. That step writes "00:00" without lighting
    // the button; the ready state follows on the next frame, which also empties the clock.
    Keeper().presentSec = 1;
    ASSERT_TRUE(Until([&] { return look.clock->text == "00:00"; }, 1.5));
    EXPECT_FALSE(present.presentReady);
    Frames(1);
    EXPECT_TRUE(present.presentReady);
    ExpectLook(look, game::button::kLit, "");
    // Time for two more steps, neither of which may take the count to -1.
    Seconds(2);
    EXPECT_EQ(Keeper().presentSec, 0);
    ExpectLook(look, game::button::kLit, "");
}

TEST_F(PresentTest, OpeningRestartsTheClockHalfASecondLater) {
    Boot();
    game::button& present = Button("presentbutton");
    const PresentLook look = Look(present);
    Keeper().presentSec = 0;
    Frames(1);
    ASSERT_TRUE(present.presentReady);
    // Drops the sounds so far, so the next check sees the press alone.
    Played();
    Press("presentbutton");
    EXPECT_TRUE(Pressed("presentbutton"));
    EXPECT_EQ(Played(), Clips{"buttondown"});
    Release("presentbutton");
    // 0.4 s falls between the load at 0.3 s and the reset at 0.5 s; the further 0.15 s passes the
    // reset.
    Seconds(0.4);
    EXPECT_EQ(Scene(), "present");
    EXPECT_TRUE(present.presentReady) << "the reset waits 0.5 s, past the move";
    Seconds(0.15);
    EXPECT_FALSE(present.presentReady);
    EXPECT_EQ(Keeper().presentSec, 1799);
    EXPECT_EQ(look.face->color, game::button::kDimmed);
    EXPECT_EQ(look.lip->color, game::button::kDimmed);
    EXPECT_EQ(look.clock->text, "29:59");
    ASSERT_TRUE(Until([&] { return look.clock->text == "29:58"; }, 1.5)) << "and counts again";
}

TEST_F(PresentTest, AProfileWithNoTimeLeftStartsReadyWithoutAClock) {
    game::GameData d;
    d.coinNo = 30;
    d.characterUnlocked[0] = true;
    WriteSave(d);
    // The profile is written before the runtime starts, because Boot() would bring its own
    // starting state.
    pf::Prefs().SetInt("presentSec", 0);
    pf::Prefs().SetInt("timestamp", kNowE);
    StartRuntime();
    rt->LoadSceneNow("01");
    Frames(1);
    game::button& present = Button("presentbutton");
    EXPECT_TRUE(present.presentReady);
    ExpectLook(Look(present), game::button::kLit, "");
}

TEST_F(PresentTest, APauseLongerThanTheTimeLeftMakesThePresentReady) {
    Boot();
    game::button& present = Button("presentbutton");
    Keeper().presentSec = 100;
    Seconds(1.5);  // a step is waiting now
    rt->SetPaused(true);
    // About 99 s are left, so taking off 300 s would give a negative count; the catch-up has to
    // stop at 0.
    clock.Advance(300);
    rt->SetPaused(false);
    Frames(1);
    EXPECT_EQ(Keeper().presentSec, 0);
    Seconds(1.5);  // the waiting step keeps it at 0
    EXPECT_EQ(Keeper().presentSec, 0);
    EXPECT_TRUE(present.presentReady);
    ExpectLook(Look(present), game::button::kLit, "");
}

}  // namespace
}  // namespace menustest
