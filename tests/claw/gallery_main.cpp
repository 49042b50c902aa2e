// claw_gallery: screenshots of the prize room on the whole game (idle, paid, aimed, carrying a ball to the chute)
// and of the capsule it wins, played through touches under the real menu bar, for eyeballing (offscreen GL).
// Usage: claw_gallery OUTPUT_FOLDER
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "claw/claw.hpp"
#include "claw/priceball.hpp"
#include "content/claw/claw.hpp"
#include "gallery_args.hpp"
#include "game_session.hpp"
#include "host/api.hpp"
#include "profile/game_data_obj.hpp"

// Plays the whole game through touches and saves a screenshot at each stage of the prize room and
// the capsule. After opening the room it plays up to eight rounds: pay, choose a ball, steer over
// it along x and then z, grab, and watch the way back until the scene changes or time runs out.
// The capsule pictures follow, and each depends on the scene the rounds ended in. Failed touches
// and screenshots are counted rather than stopping the run, and the count becomes the exit status.
int main(int argc, char** argv) {
    const std::string dir = testsupport::GalleryFolder(
        argc, argv, "claw_gallery", "The prize room idle, paid, aimed and carrying a ball, and the capsule it wins (offscreen GL).");
    testsupport::GameSession g;
    if (!g.started() || !g.app().EnableRendering(true)) {
        std::fprintf(stderr, "claw_gallery: the game did not start with offscreen rendering\n");
        return 1;
    }
    int failed = 0;
    auto shot = [&](const std::string& name) {
        const std::string path = dir + "/" + name;
        if (g.app().Screenshot(path)) std::printf("wrote %s\n", path.c_str());
        else ++failed;
    };
    std::string why;
    auto touch = [&](const std::string& name, testsupport::Finger f = testsupport::Finger::Tap) {
        if (!g.Touch(name, why, f)) {
            std::fprintf(stderr, "claw_gallery: %s\n", why.c_str());
            ++failed;
        }
    };
    // Looked up afresh on each call, since the claw is replaced whenever the room starts over.
    auto claw = [&] { return host::FindComponent<game::claw>("claw"); };

    touch("priceButton");
    g.Seconds(1.5);
    shot("claw_price.png");
    if (auto* keeper = g.rt().FindObjectOfType<game::GameDataObj>()) keeper->coinNo = 100;
    // Games aimed at one ball after another until one wins: the claw aimed, then carrying its ball home.
    for (int n = 0; n < 8 && g.rt().ActiveSceneName() == "price" && claw(); ++n) {
        touch("pay");
        g.Seconds(0.5);
        if (n == 0) shot("claw_paid.png");
        std::vector<host::Vec3> balls;
        for (host::GameObject* o : g.rt().LiveObjects())
            if (o->GetComponent<game::priceball>()) balls.push_back(o->transform().position());
        // Stepping by five spreads the rounds over the balls: with 12 of them, rounds 0 to 3 aim
        // at numbers 0, 5, 10 and 3.
        const host::Vec3 aim = balls[static_cast<std::size_t>(n * 5) % balls.size()];
        host::Ref<game::claw> c(claw());
        for (const bool alongX : {true, false}) {
            const auto at = [&] { return alongX ? c->transform().position().x : c->transform().position().z; };
            const float to = alongX ? aim.x : aim.z;
            const char* arrow = alongX ? (to > at() ? "right" : "left") : (to > at() ? "up" : "down");
            touch(arrow, testsupport::Finger::Down);
            // The tolerance gives a window 0.28 wide, more than the 0.167 the claw moves per frame
            // at 60 frames a second, so it cannot jump across the target. If a steering bound
            // stops it short, the 600 frame limit ends the hold.
            for (int i = 0; i < 600 && std::fabs(to - at()) > 0.14f; ++i) g.Frames(1);
            touch(arrow, testsupport::Finger::Up);
        }
        g.Seconds(0.3);
        if (n == 0) shot("claw_aimed.png");
        touch("grab");
        bool carrying = false;
        // The reference is tested on each pass, and again after the frame, because that frame may
        // reload the room and take the claw away.
        for (int i = 0; i < 60 * 15 && c && g.rt().ActiveSceneName() == "price"; ++i) {
            g.Frames(1);
            // State 7 is the return trip, whose last leg runs along x to -6. Once carrying is set
            // the search stops, so a round takes at most one picture; a later round uses the same
            // file name.
            if (!carrying && c && c->dir == 7 && c->transform().position().x < -2.5f) {
                for (host::GameObject* o : g.rt().LiveObjects())
                    if (o->GetComponent<game::priceball>() && content::claw::Holds(*c, o->transform().position()))
                        carrying = true;
                if (carrying) shot("claw_carry.png");
            }
        }
        std::printf("game %d: %s\n", n, carrying ? "carried a ball home" : "nothing carried home");
        if (g.rt().ActiveSceneName() == "price") g.Seconds(0.5);
    }
    std::printf("the games ended in scene %s\n", g.rt().ActiveSceneName().c_str());
    g.Seconds(0.8);
    shot("claw_capsule.png");
    touch("capsuleTap");
    // One second after the tap falls before the reveal, which comes between 1.2 and 1.5 s; the
    // further 0.8 s below lands after it.
    g.Seconds(1.0);
    shot("claw_capsule_cracking.png");
    g.Seconds(0.8);
    shot("claw_capsule_open.png");
    return failed;
}
