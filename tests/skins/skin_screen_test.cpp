// The skin screen: paging with the arrows (model or question mark, effect, labels, selection, a save every
// step), the ends of the table, the count label, the name colours, and a screen without its profile keeper.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/anim/animator.hpp"
#include "host/math.hpp"
#include "profile/game_data_obj.hpp"
#include "skin_fixture.hpp"
#include "skins/skin_canvas.hpp"
#include "skins/skin_charactor_holder.hpp"

namespace {

using game::skinCanvas;
using skintest::SkinWorld;

// Drives the skin screen as a player would and reads back what it left behind: the labels, the
// model on the holder, the keeper's selection, the save file and the sounds. Each test builds its
// own SkinWorld, so no saved record or selection carries over between tests. Where a save matters,
// the file is removed just before the click, so that finding one afterwards proves that this click
// wrote it. Colours go through this helper, which compares approximately and prints the channels
// on a mismatch.
void ExpectColor(const host::Color& actual, const host::Color& expected, const char* what) {
    EXPECT_TRUE(host::Approximately(actual, expected))
        << what << ": " << actual.r << "," << actual.g << "," << actual.b << "," << actual.a;
}

TEST(SkinScreen, PagingLeftSelectsOwnedSkinsAndShowsQuestionMarksForOthers) {
    SkinWorld w;
    w.OpenSkinScreen({0, 3, 4}, 4);
    auto* holder = w.Holder();
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(holder->currentSkin.get(), nullptr);
    EXPECT_EQ(holder->currentSkin->name(), skintest::AvatarName(4));
    // Skin numbers count from 0 and the label from 1, so skin 4 reads 5/22.
    EXPECT_EQ(w.LabelText("skinNo")->text, "5/22");
    EXPECT_EQ(w.LabelText("skinName")->text, "Skinny Man");
    EXPECT_EQ(w.LabelText("skinUnlocked")->text, "3/22 Unlocked");

    // Skin 3 is owned: effect, its model on the holder, green 4/22, blue name, selected and saved.
    w.RemoveSaveFile();
    w.Click("skinLeft");
    EXPECT_EQ(w.TakeSounds(), std::vector<std::string>{"buttondown"});
    EXPECT_EQ(w.Canvas()->currentSkinNo, 3);
    EXPECT_EQ(w.CountNamed("skinparticle"), 1);
    ASSERT_NE(holder->currentSkin.get(), nullptr);
    // This raw pointer is used again after the 120 frames below, which holds only because no arrow
    // is clicked in between; the next step replaces the model.
    host::GameObject* model = holder->currentSkin.get();
    EXPECT_EQ(model->name(), skintest::AvatarName(3));
    EXPECT_EQ(model->transform().parent(), &holder->transform());
    // Counts live objects, so the previous model must be gone and not merely taken off the holder.
    EXPECT_EQ(w.CountNamed(skintest::AvatarName(4)), 0);
    EXPECT_EQ(w.LabelText("skinNo")->text, "4/22");
    ExpectColor(w.LabelText("skinNo")->color, skinCanvas::kGreen, "number");
    EXPECT_EQ(w.LabelText("skinName")->text, "The Ball");
    ExpectColor(w.LabelText("skinName")->color, skinCanvas::kNormalColor, "name");
    EXPECT_EQ(w.Keeper()->characterSelected, 3);
    EXPECT_EQ(w.SavedSelection(), 3);

    // The avatar's body does not drop it off the stand, however long the screen stays open, and holding it
    // still asks nothing of its body that a kinematic one cannot do.
    w.Frames(120);
    for (const std::string& line : w.log()) EXPECT_EQ(line.find("is not dynamic"), std::string::npos) << line;
    // The avatar rests 3 units above the holder. The height is checked by itself first, so a fall
    // is reported as such; the full distance then also catches sideways drift.
    const host::Vec3 rest = holder->transform().position() + host::Vec3(0, 3, 0);
    EXPECT_NEAR(model->transform().position().y, rest.y, 1e-3);
    EXPECT_NEAR(glm::length(model->transform().position() - rest), 0, 1e-3);

    // Skin 2 is not owned: a question mark, grey 3/22, skin 3 stays selected; saved again; no effect.
    w.RemoveSaveFile();
    // The effect from skin 3 may still be alive here, so the count is compared with its earlier
    // value instead of with zero.
    const int effectsBefore = w.CountNamed("skinparticle");
    w.Click("skinLeft");
    EXPECT_EQ(w.CountNamed("skinparticle"), effectsBefore);
    ASSERT_NE(holder->currentSkin.get(), nullptr);
    EXPECT_EQ(holder->currentSkin->name(), holder->questionMark->name());
    EXPECT_EQ(w.CountNamed(skintest::AvatarName(3)), 0);
    EXPECT_EQ(w.LabelText("skinNo")->text, "3/22");
    ExpectColor(w.LabelText("skinNo")->color, skinCanvas::kGrey, "number");
    EXPECT_EQ(w.LabelText("skinName")->text, "The Apple");
    EXPECT_EQ(w.Keeper()->characterSelected, 3);
    // The file was removed before this click and a missing record reads as -1, so 3 shows that the
    // step onto a skin not owned still saved, and saved the old selection.
    EXPECT_EQ(w.SavedSelection(), 3);
    EXPECT_EQ(w.LabelText("skinUnlocked")->text, "3/22 Unlocked");  // set only at scene start

    // Paging right over skin 3 and 4 selects each in turn; reopening the screen starts at the last one.
    w.Click("skinRight");
    // The screen stood on skin 2, so the two clicks land on 3 and then 4, both owned.
    w.Click("skinRight");
    EXPECT_EQ(w.Keeper()->characterSelected, 4);
    w.Click("skinRight");  // 5: not owned
    EXPECT_EQ(w.Keeper()->characterSelected, 4);
    // The reopened screen has a holder of its own, so the checks below ask for it again and leave
    // the earlier `holder` pointer alone.
    w.OpenSkinScreen({0, 3, 4}, w.Keeper()->characterSelected);
    EXPECT_EQ(w.Canvas()->currentSkinNo, 4);
    EXPECT_EQ(w.Holder()->currentSkin->name(), skintest::AvatarName(4));
}

// A skin at one end of the table with the arrow that points off that end: 0 with left, 21 with
// right.
struct EndCase {
    int skin;
    const char* button;
};

TEST(SkinScreen, StepPastEitherEndOnlySaves) {
    for (const EndCase c : {EndCase{0, "skinLeft"}, EndCase{21, "skinRight"}}) {
        SCOPED_TRACE(c.button);
        SkinWorld w;
        std::vector<int> all;
        for (int i = 0; i < 22; ++i) all.push_back(i);
        w.OpenSkinScreen(all, c.skin);
        auto* holder = w.Holder();
        // Kept to compare identity: a fresh copy of the same avatar would have the same name, but
        // not the same address.
        host::GameObject* before = holder->currentSkin.get();
        ASSERT_NE(before, nullptr);
        const std::string number = w.LabelText("skinNo")->text;
        w.RemoveSaveFile();
        w.Click(c.button);
        EXPECT_TRUE(w.SaveFileExists());
        EXPECT_EQ(holder->currentSkin.get(), before);
        EXPECT_EQ(w.Canvas()->currentSkinNo, c.skin);
        EXPECT_EQ(w.LabelText("skinNo")->text, number);
        EXPECT_EQ(w.CountNamed("skinparticle"), 0);
        EXPECT_EQ(w.Keeper()->characterSelected, c.skin);
        // The press sounds even though the screen does not move.
        EXPECT_EQ(w.TakeSounds(), std::vector<std::string>{"buttondown"});
    }
}

TEST(SkinScreen, CountLabelReadsAllUnlockedInGreenOrTheCount) {
    {
        SkinWorld w;
        std::vector<int> all;
        for (int i = 0; i < 22; ++i) all.push_back(i);
        w.OpenSkinScreen(all, 9);
        EXPECT_EQ(w.LabelText("skinUnlocked")->text, "All skins unlocked!");
        ExpectColor(w.LabelText("skinUnlocked")->color, skinCanvas::kGreen, "count");
    }
    {
        SkinWorld w;
        // Five skins with gaps between them, the last one included, so the label must count owned
        // skins and cannot be derived from the highest index.
        w.OpenSkinScreen({0, 2, 7, 15, 21}, 0);
        EXPECT_EQ(w.LabelText("skinUnlocked")->text, "5/22 Unlocked");
        EXPECT_FALSE(host::Approximately(w.LabelText("skinUnlocked")->color, skinCanvas::kGreen))
            << "the count keeps the scene's colour";
        EXPECT_EQ(w.LabelText("skinNo")->text, "1/22");
        ExpectColor(w.LabelText("skinNo")->color, skinCanvas::kGreen, "number");
    }
}

TEST(SkinScreen, NameColourFollowsTheGrade) {
    struct Case {
        int skin;
        const char* name;
        host::Color color;
    };
    // The rows sit on both sides of each colour change, 6 and 7, 11 and 12, 14 and 15, so a limit
    // that is off by one fails here.
    const Case cases[] = {
        {6, "Slime", skinCanvas::kNormalColor},
        {7, "The Yellow Bird", host::Color::Bytes(233, 91, 91)},
        {11, "Dirt", host::Color::Bytes(233, 91, 91)},
        {12, "Claw machine", host::Color::Bytes(214, 57, 219)},
        {14, "The White Bird", host::Color::Bytes(214, 57, 219)},
        {15, "Diduridi", host::Color::Bytes(34, 177, 76)},
    };
    SkinWorld w;
    // Only skin 0 is owned, so every row below is a skin not owned: its number stays grey while
    // its name still takes the grade's colour.
    w.OpenSkinScreen({0}, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        // Called directly instead of paging, which lets the loop jump between skins without
        // playing through the steps between them.
        w.Canvas()->SkinNameChanger(c.skin);
        EXPECT_EQ(w.LabelText("skinName")->text, c.name);
        ExpectColor(w.LabelText("skinName")->color, c.color, "name");
        ExpectColor(w.LabelText("skinNo")->color, skinCanvas::kGrey, "number of a skin not owned");
    }
    // Pins the constant to literal values; the Slime row alone would only compare kNormalColor
    // with itself.
    ExpectColor(skinCanvas::kNormalColor, host::Color(0.141f, 0.529f, 0.952f, 1), "blue");
}

TEST(SkinScreen, ArrowPressLookFollowsPressAndRelease) {
    SkinWorld w;
    w.OpenSkinScreen({0}, 0);
    host::GameObject* right = w.rt().Find("skinRight");
    auto* animator = right->GetComponent<host::anim::Animator>();
    auto* button = right->GetComponent<host::ui::Button>();
    ASSERT_NE(animator, nullptr);
    // Fires the button's events directly, without the hit test, so that press and release can be
    // checked apart.
    button->onDown.Invoke();
    EXPECT_TRUE(animator->GetBool("isPressed"));
    // Taking the sounds here also clears them, so the check at the end sees only what the release
    // adds.
    EXPECT_EQ(w.TakeSounds().size(), 1u);
    button->onUp.Invoke();
    EXPECT_FALSE(animator->GetBool("isPressed"));
    w.Frames(1);
    EXPECT_TRUE(w.TakeSounds().empty());  // release is silent
}

TEST(SkinScreen, WithoutProfileKeeperLogsAndStaysStill) {
    SkinWorld w;
    // Loads the screen without going through "01" first, the scene that brings the persistent
    // keeper.
    w.rt().LoadSceneNow("skin");
    w.Frames(1);
    // With a keeper this click would move to skin 1 and save; here the number, the stand and the
    // disk must all stay untouched.
    w.Click("skinRight");
    EXPECT_EQ(w.Canvas()->currentSkinNo, 0);
    EXPECT_EQ(w.Holder()->currentSkin.get(), nullptr);
    EXPECT_FALSE(w.SaveFileExists());
    bool logged = false;
    for (const std::string& line : w.log()) logged = logged || line.find("no profile keeper") != std::string::npos;
    EXPECT_TRUE(logged);
}

}  // namespace
