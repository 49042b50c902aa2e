// Script commands (one a line, '#' starts a comment):
//   wait SECONDS | frames N | until PATH OP VALUE SECONDS
//   tap | touch X Y | touch-down X Y | touch-up X Y          (a finger at a point of the 540x960 canvas)
//   click TARGET | press TARGET | release TARGET | hold TARGET SECONDS   (TARGET: object name or tag:TAG)
//   scene NAME | pause | resume | clock +SECONDS | restart-app
//   snapshot [LABEL] | expect PATH OP VALUE | screenshot FILE | autoplay on|off [jitter MS]
// OP: == != < <= > >= has (array holds / text contains / object has key). VALUE: JSON (12, "12 / 40", true,
// null) or a bare word taken as text. Input commands run the one frame that handles them. Touches go through
// the same hit test as a player's finger; click/press/release/hold aim at the centre of the named button and
// fail when another widget (the menu bar, an overlay) would receive the touch there.
#include "app/driver.hpp"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "content/content.hpp"
#include "host/platform/clock.hpp"
#include "host/time.hpp"
#include "host/ui/input.hpp"
#include "host/ui/widgets.hpp"

namespace app {

using Json = nlohmann::ordered_json;

// No game exists until StartApp fills app_, so Frames, Snapshot and Execute must not be called
// before Run has started one.
Driver::Driver(AppOptions options, host::platform::TestClock& clock) : options_(std::move(options)), clock_(clock) {}

Driver::~Driver() {
    // app_ is null if StartApp never ran. After a Run that reached its end, this is a second Quit
    // on the same GameApp, so Quit has to bear being called twice.
    if (app_) app_->Quit();
}

bool Driver::StartApp(std::string& error) {
    app_ = std::make_unique<GameApp>(options_);
    if (!app_->Start()) {
        error = "the game did not start";
        return false;
    }
    // Rendering belongs to the GameApp just replaced, while renderingOn_ belongs to the driver;
    // without this line a screenshot after restart-app would skip enabling it on the new game.
    if (renderingOn_) app_->EnableRendering(true);
    log_.Collect();
    return true;
}

void Driver::Frames(int n) {
    const double dt = 1.0 / options_.fps;
    for (int i = 0; i < n; ++i) {
        // The clock moves before the frame runs, so game code that reads the time sees the moment
        // this frame ends at, in step with dt: 1/60 s at 60 frames a second.
        clock_.Advance(dt);
        app_->Frame(dt);
    }
    log_.Collect();
}

Json Driver::Snapshot() {
    // Collect first, so that log lines written since the last frame are in the result. Nothing is
    // cleared here, which lets expect and until look as often as they like without losing lines.
    log_.Collect();
    return MakeSnapshot(app_->runtime(), log_);
}

std::vector<std::string> Driver::Split(const std::string& line, std::string& error) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        // '#' starts a comment only where a word would begin; inside a word, as in a#b, it is an
        // ordinary character.
        if (i >= line.size() || line[i] == '#') break;
        std::string w;
        if (line[i] == '"') {
            // A quoted word keeps its quotes so that it reads as a JSON string.
            std::size_t j = i + 1;
            while (j < line.size() && line[j] != '"') j += line[j] == '\\' ? 2 : 1;
            // A backslash steps over two characters, so one at the very end of the line leaves j
            // at size + 1; hence >= and not ==.
            if (j >= line.size()) {
                error = "unterminated quote";
                return {};
            }
            w = line.substr(i, j - i + 1);
            i = j + 1;
        } else {
            std::size_t j = i;
            while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j]))) ++j;
            w = line.substr(i, j - i);
            i = j;
        }
        words.push_back(std::move(w));
    }
    return words;
}

// The whole text must be a finite number: "12x", "", "inf" and "nan" are refused. The value in out
// may have been written even when the result is false.
static bool ParseNumber(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end && *end == 0 && std::isfinite(out);
}

// Bounds of the numbers a script may give: large enough for any soak, small enough that frame counts and the
// clock stay exact.
constexpr double kMaxSeconds = 30.0 * 24 * 3600;   // a month of simulated time in one command
// Wider than kMaxSeconds because a clock jump runs no frames and so costs nothing to simulate.
constexpr double kMaxClockJump = 100.0 * 365 * 24 * 3600;
// Below the largest 32-bit int, so the cast to int in the frames command cannot overflow.
constexpr double kMaxFrames = 1e8;

static Json ParseValue(const std::string& s) {
    try {
        // 12 becomes a number, "12 / 40" in quotes becomes a string without them, and a bare
        // Player fails to parse and is kept as text. To compare with the text 12, a script has to
        // write "12" with its quotes.
        return Json::parse(s);
    } catch (...) {
        return Json(s);  // a bare word is text
    }
}

// Takes a fresh snapshot on every call, so until sees the state after its latest frame. On failure
// detail says why; on success it is left untouched.
bool Driver::Compare(const std::string& path, const std::string& op, const std::string& valueText,
                     std::string& detail) {
    Json snap = Snapshot();
    const Json* actual = LookUp(snap, path);
    Json expected = ParseValue(valueText);
    auto show = [](const Json* j) { return j ? j->dump() : std::string("(absent)"); };
    bool ok = false;
    if (op == "has") {
        if (actual && actual->is_array()) {
            for (auto& e : *actual) ok = ok || e == expected;
        } else if (actual && actual->is_string() && expected.is_string()) {
            ok = actual->get<std::string>().find(expected.get<std::string>()) != std::string::npos;
        } else if (actual && actual->is_object() && expected.is_string()) {
            ok = actual->contains(expected.get<std::string>());
        }
    } else if (op == "==" || op == "!=") {
        // A missing path counts as null: "PATH == null" passes for it, and so does "PATH != 5".
        bool eq = actual ? *actual == expected : expected.is_null();
        ok = op == "==" ? eq : !eq;
    } else if (op == "<" || op == "<=" || op == ">" || op == ">=") {
        // Ordering needs two numbers or two strings; a mixed pair or a missing value leaves ok
        // false for all four operators.
        if (actual && actual->is_number() && expected.is_number()) {
            double a = actual->get<double>(), b = expected.get<double>();
            ok = op == "<" ? a < b : op == "<=" ? a <= b : op == ">" ? a > b : a >= b;
        } else if (actual && actual->is_string() && expected.is_string()) {
            // Strings are ordered character by character, so "10" < "9" holds.
            auto a = actual->get<std::string>(), b = expected.get<std::string>();
            ok = op == "<" ? a < b : op == "<=" ? a <= b : op == ">" ? a > b : a >= b;
        }
    } else {
        // The until command recognises this message by its first word, "unknown", and stops at
        // once instead of waiting out its time; keep the two in step.
        detail = "unknown comparison '" + op + "'";
        return false;
    }
    if (!ok) detail = path + " is " + show(actual) + ", expected " + op + " " + expected.dump();
    return ok;
}

host::GameObject* Driver::FindTarget(const std::string& target) {
    if (target.rfind("tag:", 0) == 0) return app_->runtime().FindWithTag(target.substr(4));
    return app_->runtime().Find(target);
}

// Needs at least one word in w, and error empty on entry: the clock command keeps a message that
// is already there, and Run reads a leftover one as a failure of Split.
bool Driver::Execute(const std::vector<std::string>& w, std::string& error) {
    const std::string& cmd = w[0];
    // n counts the command word itself, so need(2) means exactly one argument. It goes first in
    // the conditions below because it guards the reads of w[1] and beyond.
    auto need = [&](std::size_t n) {
        if (w.size() != n) {
            error = "'" + cmd + "' takes " + std::to_string(n - 1) + " argument" + (n == 2 ? "" : "s");
            return false;
        }
        return true;
    };
    auto seconds = [&](const std::string& s, double& out, double max = kMaxSeconds) {
        if (!ParseNumber(s, out) || out < 0) {
            error = "not a number of seconds: " + s;
            return false;
        }
        if (out > max) {
            error = "'" + cmd + "': " + s + " seconds is out of range (at most " + std::to_string(std::llround(max)) + ")";
            return false;
        }
        return true;
    };
    auto point = [&](host::Vec2& p) {
        double x, y;
        if (!need(3)) return false;
        if (!ParseNumber(w[1], x) || !ParseNumber(w[2], y) || x < 0 || y < 0 || x > host::ui::kCanvasWidth ||
            y > host::ui::kCanvasHeight) {
            error = "'" + cmd + "' takes a point of the 540x960 canvas: " + w[1] + " " + w[2];
            return false;
        }
        p = {static_cast<float>(x), static_cast<float>(y)};
        return true;
    };
    // Rounds to the nearest frame, halves upward: 0.25 s at 30 frames a second is 7.5 and gives 8.
    auto framesFor = [&](double secs) { return static_cast<int>(std::llround(secs * options_.fps)); };
    // The point of the screen a finger aimed at the named button touches.
    auto aim = [&](const std::string& t, host::Vec2& p) {
        host::GameObject* b = FindTarget(t);
        if (!b) {
            error = "no active object " + t;
            return false;
        }
        if (!b->GetComponent<host::ui::Button>()) {
            error = t + " is not a button";
            return false;
        }
        std::string refusal;
        if (!app_->input().AimAtCentre(b, p, refusal)) {
            host::Vec2 c = host::ui::ComputeRect(b).Center();
            char at[64];
            std::snprintf(at, sizeof at, " (%.0f, %.0f)", c.x, c.y);
            error = "cannot touch " + t + " at its centre" + at + ": " + refusal;
            return false;
        }
        return true;
    };

    if (cmd == "wait") {
        double s;
        if (!need(2) || !seconds(w[1], s)) return false;
        Frames(framesFor(s));
    } else if (cmd == "frames") {
        double n;
        if (!need(2)) return false;
        if (!ParseNumber(w[1], n) || n < 0 || n > kMaxFrames) {
            error = "bad frame count: " + w[1];
            return false;
        }
        Frames(static_cast<int>(n));
    } else if (cmd == "until") {
        double s;
        if (!need(5) || !seconds(w[4], s)) return false;
        int limit = framesFor(s);
        std::string detail;
        // Compares before running a frame, so a condition that already holds costs no time. With a
        // limit of 15 frames there are up to 16 comparisons, the last one after the 15th frame; a
        // limit of 0 compares once.
        for (int i = 0;; ++i) {
            if (Compare(w[1], w[2], w[3], detail)) break;
            if (!detail.empty() && detail.rfind("unknown", 0) == 0) {
                error = detail;
                return false;
            }
            if (i >= limit) {
                error = "not within " + w[4] + " s: " + detail;
                return false;
            }
            Frames(1);
        }
    } else if (cmd == "tap") {
        if (!need(1)) return false;
        app_->input().TapKey();
        Frames(1);
    } else if (cmd == "touch" || cmd == "touch-down" || cmd == "touch-up") {
        host::Vec2 p;
        if (!point(p)) return false;
        // For touch, both calls come before the single frame, so press and release are handled
        // together. After touch-down the finger stays down through later commands until a release
        // is sent.
        if (cmd != "touch-up") app_->input().PointerDown(p);
        if (cmd != "touch-down") app_->input().PointerUp(p);
        Frames(1);
    } else if (cmd == "press" || cmd == "release" || cmd == "click") {
        host::Vec2 p;
        // release aims afresh, so its button must still be there and reachable at that moment;
        // touch-up has no such condition.
        if (!need(2) || !aim(w[1], p)) return false;
        if (cmd != "release") app_->input().PointerDown(p);
        if (cmd != "press") app_->input().PointerUp(p);
        Frames(1);
    } else if (cmd == "hold") {
        // Only the point is kept across frames: the scene may change under the finger.
        host::Vec2 p;
        double s;
        // All arguments are checked before the finger goes down, so a refused command leaves
        // nothing pressed.
        if (!need(3) || !aim(w[1], p) || !seconds(w[2], s)) return false;
        app_->input().PointerDown(p);
        Frames(1);
        // Added to the frame that handled the press: holding for 1 s at 30 frames a second runs 1
        // + 30 frames before the release and one after it.
        Frames(framesFor(s));
        app_->input().PointerUp(p);
        Frames(1);
    } else if (cmd == "scene") {
        if (!need(2)) return false;
        if (!app_->runtime().HasScene(w[1])) {
            error = "no scene named " + w[1];
            return false;
        }
        app_->runtime().LoadScene(w[1]);
        Frames(1);
    } else if (cmd == "pause" || cmd == "resume") {
        if (!need(1)) return false;
        app_->SetPaused(cmd == "pause");
        if (cmd == "resume") Frames(1);
    } else if (cmd == "clock") {
        double s;
        if (!need(2) || w[1].empty() || w[1][0] != '+' || !seconds(w[1].substr(1), s, kMaxClockJump)) {
            // need and seconds have already written their own message; this one serves for a
            // missing '+'.
            if (error.empty()) error = "clock takes +SECONDS";
            return false;
        }
        // No frame runs here. The game meets the new time at its next frame, whose dt is still one
        // ordinary step.
        clock_.Advance(s);
    } else if (cmd == "snapshot") {
        Json snap = Snapshot();
        if (w.size() > 1) {
            std::string label;
            for (std::size_t i = 1; i < w.size(); ++i) label += (i > 1 ? " " : "") + w[i];
            // The JSON type keeps insertion order, so putting the label in first prints it at the
            // head of the line.
            Json labelled;
            labelled["label"] = label;
            for (auto& [k, v] : snap.items()) labelled[k] = v;
            snap = std::move(labelled);
        }
        std::cout << snap.dump() << std::endl;
        // The next snapshot then reports only lines logged after this one.
        log_.Clear();
        content::SnapshotTaken(app_->runtime());
    } else if (cmd == "expect") {
        if (!need(4)) return false;
        std::string detail;
        if (!Compare(w[1], w[2], w[3], detail)) {
            error = "expect failed: " + detail;
            return false;
        }
    } else if (cmd == "screenshot") {
        if (!need(2)) return false;
        if (!renderingOn_) {
            // Rendering is switched on by the first screenshot, so scripts that take none run
            // without it.
            renderingOn_ = app_->EnableRendering(true);
            if (!renderingOn_) {
                error = "screenshot: rendering is not available here";
                return false;
            }
        }
        if (!app_->Screenshot(w[1])) {
            error = "screenshot: could not write " + w[1];
            return false;
        }
    } else if (cmd == "restart-app") {
        if (!need(1)) return false;
        app_->Quit();
        // Destroys the old game before StartApp builds the new one; its assignment alone would
        // construct the second while the first was still alive. The clock and the collected log
        // carry over.
        app_.reset();
        if (!StartApp(error)) return false;
    } else if (cmd == "autoplay") {
        // autoplay on|off [jitter MS]
        double jitter = 0;
        // The size is tested first, so w[2] is read only when it exists.
        const bool withJitter = w.size() == 4 && w[2] == "jitter";
        if ((w.size() != 2 && !withJitter) || (w[1] != "on" && w[1] != "off") ||
            (withJitter && (!ParseNumber(w[3], jitter) || jitter < 0 || jitter > 1000))) {
            error = "autoplay takes on or off, then optionally jitter MS (0 to 1000)";
            return false;
        }
        if (!content::SetAutoplay(app_->runtime(), w[1] == "on", false, jitter)) {
            error = "autoplay is not available in this game";
            return false;
        }
    } else {
        error = "unknown command '" + cmd + "'";
        return false;
    }
    return true;
}

// Stops at the first failing line and returns 1, leaving Quit to the destructor. After a full
// script app_ is quit but kept, so a caller can go on with Execute and restart-app.
int Driver::Run(std::istream& in, const std::string& name) {
    std::string error;
    if (!StartApp(error)) {
        std::cerr << name << ": " << error << std::endl;
        return 1;
    }
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        auto words = Split(line, error);
        // Split returns no words both for a blank line and for a bad quote; error tells them
        // apart.
        if (!error.empty()) {
            std::cerr << name << ":" << lineNo << ": " << error << std::endl;
            return 1;
        }
        if (words.empty()) continue;
        if (!Execute(words, error)) {
            std::cerr << name << ":" << lineNo << ": " << error << std::endl;
            return 1;
        }
    }
    app_->Quit();
    return 0;
}

}  // namespace app
