// The menus' content as the game builds it: what the run and the other screens look up on the persistent
// canvases, the settings screen's wiring, and every screen loading with its back button.
#include "menus/button_canvas.hpp"
#include "menus/setting_canvas.hpp"
#include "menus/start_canvas.hpp"
#include "menus_fixture.hpp"

namespace menustest {
namespace {

using ContentTest = MenusFixture;

// Gives null both when the object is missing and when it lacks the component, so a lookup by name
// or tag can be passed straight in and the expectation around it fails instead of the test
// crashing.
template <class T>
T* On(GameObject* o) {
    return o ? o->GetComponent<T>() : nullptr;
}

TEST_F(ContentTest, ThePersistentCanvasesCarryWhatTheRunAndTheMenusLookUp) {
    Boot();
    GameObject* start = rt->Find("StartCanvas");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->tag(), "startCanvas");
    EXPECT_EQ(rt->FindWithTag("startCanvas"), start);
    EXPECT_NE(On<game::startCanvas>(start), nullptr);
    host::anim::Animator* curtain = AnimatorOf(start);
    ASSERT_NE(curtain, nullptr);
    // The whole list is compared, so the names, their order and the values are all pinned: adding,
    // renaming or reordering a curtain parameter has to be repeated here.
    std::vector<std::pair<std::string, bool>> expected = {
        {"isStart", false}, {"isEnd", false},    {"restarttrigger", false},  {"startscene", false},
        {"isLoad", false},  {"endscene", false}, {"endscenesimple2", false}, {"endscenesimple2tomain", false}};
    EXPECT_EQ(curtain->Parameters(), expected);
    for (const char* label : {"tap", "highScore", "coinGet"})
        EXPECT_NE(On<host::ui::Text>(rt->Find(label)), nullptr) << label;
    EXPECT_EQ(Find<host::ui::Text>("tap")->text, "tap!");
    for (const char* reward : {"reward1", "reward2"})
        EXPECT_NE(On<host::ui::Image>(rt->FindWithTag(reward)), nullptr) << reward;

    GameObject* panel = rt->Find("CanvasPanel");
    ASSERT_NE(On<game::buttonCanvas>(panel), nullptr);
    EXPECT_TRUE(AnimatorOf(panel)->HasParameter("isStart"));
    // The static instance and the lookup by name must lead to the same object, or code using one
    // would change a different panel from code using the other.
    EXPECT_EQ(game::buttonCanvas::instance.get(), panel);
    EXPECT_NE(On<game::buttonCanvas>(panel)->normalButton, nullptr);
    EXPECT_NE(On<game::buttonCanvas>(panel)->whiteButton, nullptr);

    for (const char* tag : {"skinbutton", "pricebutton", "settingbutton", "presentbutton", "leaderboardbutton"}) {
        SCOPED_TRACE(tag);
        GameObject* b = rt->FindWithTag(tag);
        ASSERT_NE(b, nullptr);
        EXPECT_NE(On<game::button>(b), nullptr);
        EXPECT_TRUE(AnimatorOf(b)->HasParameter("isPressed"));
        // The rectangle is in canvas units with y growing downward, so a y above half the canvas
        // height puts the button in the lower half.
        const host::ui::RectF r = host::ui::ComputeRect(b);
        EXPECT_GE(r.h, 64) << "thumb-sized";
        EXPECT_GT(r.y, host::ui::kCanvasHeight / 2) << "in the lower half";
    }
    // This button is looked up by name as well as by tag, and both must reach one object.
    EXPECT_EQ(rt->Find("present"), rt->FindWithTag("presentbutton"));
    const game::button& present = Button("presentbutton");
    EXPECT_TRUE(present.presentImage && present.presentImageDown && present.timeText);
    EXPECT_NE(On<host::ui::Image>(rt->FindWithTag("imageSkin1")), nullptr);
    EXPECT_NE(On<host::ui::Image>(rt->FindWithTag("imageSkin2")), nullptr);
    // SetUp empties the error list, so this covers everything logged since then. The message is
    // evaluated only on failure, when the list has an entry, so front() is never called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ContentTest, TheSettingsScreenIsWiredToItsButtons) {
    Boot();
    Go("settingbutton");
    ASSERT_EQ(Scene(), "setting");
    const game::settingCanvas& s = *Find<game::settingCanvas>("SettingCanvas");
    EXPECT_TRUE(s.GameDataObjScript && s.soundManager && s.bgmManager && s.PlayController);
    EXPECT_TRUE(s.fbcoinno && s.igcoinno && s.sound && s.music && s.signinText);
    EXPECT_TRUE(s.signinImage1Image && s.signinImage2Image && s.creditsCanvas && s.coinGetParticle);
    // The particle field has to hold a template to copy from, not an object already living in the
    // scene.
    EXPECT_TRUE(s.coinGetParticle->isTemplate());
    EXPECT_TRUE(s.soundMute && s.soundUnmute && s.musicMute && s.musicUnmute);
    // The null checks above would still pass if both fields held the same picture, and the switch
    // would then look alike in both states.
    EXPECT_NE(s.soundMute, s.soundUnmute);
    EXPECT_EQ(rt->FindWithTag("muteSound"), rt->Find("soundButton"));
    EXPECT_EQ(rt->FindWithTag("muteMusic"), rt->Find("musicButton"));
    EXPECT_EQ(s.signinText.get(), Find<host::ui::Text>("signinText"));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ContentTest, EveryScreenLoadsWithItsTitleAndBackButton) {
    Boot();
    // Scenes are loaded directly instead of through buttons, so a broken route between screens
    // doesn't hide a broken screen. A failed ASSERT ends the whole test, leaving the later names
    // unchecked; the trace tells which one stopped it.
    for (const char* scene :
         {"setting", "skin", "unlock", "price", "pricenormal", "pricerare", "priceepic", "present"}) {
        SCOPED_TRACE(scene);
        rt->LoadScene(scene);
        Frames(2);
        ASSERT_EQ(Scene(), scene);
        GameObject* back = rt->FindWithTag("backbutton");
        ASSERT_NE(back, nullptr);
        EXPECT_NE(On<game::button>(back), nullptr);
        EXPECT_NE(Find<host::ui::Text>("title"), nullptr);
        EXPECT_NE(rt->FindWithTag("skinbutton"), nullptr) << "the menu bar is on every screen";
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace menustest
