/*
 * Presses and releases go straight into the game's InputSystem, while the return value reports
 * only what the caller must carry out. Pointer positions pass through GameApp::WindowToCanvas
 * first, so the input system gets canvas coordinates. The caller has to pass the same PointerState
 * for successive events, since it pairs a left-button release with its press; finger events do not
 * use it.
 */
#include "app/sdl_events.hpp"

namespace app {

LoopEvent TranslateEvent(const SDL_Event& e, GameApp& game, PointerState& pointer) {
    switch (e.type) {
        case SDL_QUIT:
            return LoopEvent::Quit;
        case SDL_KEYDOWN:
            // Holding a key down makes SDL send repeats; dropping them keeps one press from
            // becoming many taps or fullscreen switches.
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_SPACE) game.input().TapKey();
            if (e.key.keysym.sym == SDLK_F11) return LoopEvent::ToggleFullscreen;
            if (e.key.keysym.sym == SDLK_ESCAPE) return LoopEvent::Quit;
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Touches come as finger events below; their mouse copies are left out.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            pointer.mouseDown = true;
            game.input().PointerDown(game.WindowToCanvas({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !pointer.mouseDown) break;
            pointer.mouseDown = false;
            game.input().PointerUp(game.WindowToCanvas({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP: {
            // Touches come normalised to the window.
            int w = 0, h = 0;
            if (SDL_Window* win = SDL_GetWindowFromID(e.tfinger.windowID)) SDL_GetWindowSize(win, &w, &h);
            // An x of 0.5 in a window 400 wide becomes 200. If the window is not found, the size
            // stays 0 and the point is the corner (0, 0).
            const host::Vec2 px(e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h));
            if (e.type == SDL_FINGERDOWN)
                game.input().PointerDown(game.WindowToCanvas(px));
            else
                game.input().PointerUp(game.WindowToCanvas(px));
            break;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED: return LoopEvent::Minimized;
                case SDL_WINDOWEVENT_HIDDEN: return LoopEvent::Hidden;
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED: return LoopEvent::Shown;
                default: break;
            }
            break;
        default:
            break;
    }
    return LoopEvent::None;
}

}  // namespace app
