// The free present countdown, on the menu button named "present": one step a second while the present is not
// ready, the ready look when the profile's present clock reaches 0, and the restart at 29:59 after opening.
#include "host/api.hpp"
#include "menus/button.hpp"

namespace game {

namespace {

void SetText(const host::Ref<host::ui::Text>& label, std::string text) {
    if (host::ui::Text* t = label.get()) t->text = std::move(text);
}

std::string TwoDigits(std::int32_t v) { return (v <= 9 ? "0" : "") + std::to_string(v); }

}  // namespace

std::string button::SecToClock(std::int32_t secTotal) {
    return TwoDigits(secTotal / 60) + ":" + TwoDigits(secTotal % 60);
}

void button::SetPresentLook(const host::Color& color) {
    if (host::ui::Image* i = presentImage.get()) i->color = color;
    if (host::ui::Image* i = presentImageDown.get()) i->color = color;
}

void button::PresentStart() {
    if (!IsPresentButton() || presentReady) return;
    SetPresentLook(kDimmed);
    SetText(timeText, "");  // the clock first shows after the first step
}

void button::PresentUpdate() {
    if (!IsPresentButton()) return;
    const game::GameDataObj* keeper = GameDataObjScript.get();
    if (!keeper) return;
    if (keeper->presentSec == 0 && !presentReady) presentReady = true;
    if (presentReady) {
        SetText(timeText, "");
        SetPresentLook(kLit);
    } else if (keeper->presentSec != 0 && deduct) {
        deduct = false;
        StartRoutine(deductSec());
    }
}

host::Routine button::deductSec() {
    co_await host::Wait{1};
    deduct = true;
    game::GameDataObj* keeper = GameDataObjScript.get();
    if (!keeper) co_return;
    if (keeper->presentSec > 0) keeper->presentSec -= 1;
    SetText(timeText, SecToClock(keeper->presentSec));
}

host::Routine button::resumeCountDown() {
    co_await host::Wait{0.5f};
    presentReady = false;
    SetPresentLook(kDimmed);
    if (game::GameDataObj* keeper = GameDataObjScript.get()) keeper->presentSec = kPresentSeconds;
    SetText(timeText, SecToClock(kPresentSeconds));
}

}  // namespace game
