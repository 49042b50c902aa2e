// The SDL event translation both main loops share: what goes back to the loop, and clicks as taps through the
// game's hit test (headless, window pixels are canvas points), with the menu bar in place.
#include <gtest/gtest.h>

#include <string>

#include "app/sdl_events.hpp"
#include "game_session.hpp"

namespace {

SDL_Event Key(SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}
SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}
SDL_Event Mouse(Uint32 type, host::Vec2 at, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = static_cast<Sint32>(at.x);
    e.button.y = static_cast<Sint32>(at.y);
    return e;
}

TEST(SdlEvents, LoopEventsAreHandedBack) {
    testsupport::GameSession game;
    ASSERT_TRUE(game.started());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    const struct {
        SDL_Event event;
        app::LoopEvent want;
    } cases[] = {
        {quit, app::LoopEvent::Quit},
        {Key(SDLK_ESCAPE), app::LoopEvent::Quit},
        {Key(SDLK_F11), app::LoopEvent::ToggleFullscreen},
        {Key(SDLK_F11, true), app::LoopEvent::None},  // a held key repeats nothing
        {Key(SDLK_SPACE), app::LoopEvent::None},
        {Window(SDL_WINDOWEVENT_MINIMIZED), app::LoopEvent::Minimized},
        {Window(SDL_WINDOWEVENT_HIDDEN), app::LoopEvent::Hidden},
        {Window(SDL_WINDOWEVENT_SHOWN), app::LoopEvent::Shown},
        {Window(SDL_WINDOWEVENT_RESTORED), app::LoopEvent::Shown},
        {Window(SDL_WINDOWEVENT_MOVED), app::LoopEvent::None},
    };
    app::PointerState pointer;
    for (const auto& c : cases) EXPECT_EQ(app::TranslateEvent(c.event, game.app(), pointer), c.want) << c.event.type;
}

TEST(SdlEvents, OnlyAWholeLeftClickOfTheMouseIsATap) {
    testsupport::GameSession game;
    ASSERT_TRUE(game.started());
    game.Seconds(2);  // the curtain opens
    ASSERT_EQ(game.rt().ActiveSceneName(), "01");
    host::GameObject* button = game.rt().Find("settingButton");
    ASSERT_NE(button, nullptr);
    host::Vec2 at{0};
    std::string why;
    ASSERT_TRUE(game.app().input().AimAtCentre(button, at, why)) << why;

    app::PointerState pointer;
    auto send = [&](const SDL_Event& e) { app::TranslateEvent(e, game.app(), pointer); };
    // Not taps: the mouse copy of a touch, the right button, a release without a press.
    send(Mouse(SDL_MOUSEBUTTONDOWN, at, SDL_TOUCH_MOUSEID));
    send(Mouse(SDL_MOUSEBUTTONUP, at, SDL_TOUCH_MOUSEID));
    send(Mouse(SDL_MOUSEBUTTONDOWN, at, 0, SDL_BUTTON_RIGHT));
    send(Mouse(SDL_MOUSEBUTTONUP, at, 0, SDL_BUTTON_RIGHT));
    send(Mouse(SDL_MOUSEBUTTONUP, at));
    game.Seconds(1);
    EXPECT_EQ(game.rt().ActiveSceneName(), "01");

    send(Mouse(SDL_MOUSEBUTTONDOWN, at));
    send(Mouse(SDL_MOUSEBUTTONUP, at));
    game.Seconds(1);
    EXPECT_EQ(game.rt().ActiveSceneName(), "setting");
}

}  // namespace
