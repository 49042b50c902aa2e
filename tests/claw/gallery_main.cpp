// claw_gallery: screenshots of the prize room (idle, paid, aimed, carrying a ball to the chute) and of the capsule
// it wins, played through touches under the real menu bar, for eyeballing (offscreen GL).
// Usage: claw_gallery [output folder, default /tmp]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "claw/claw.hpp"
#include "claw/priceball.hpp"
#include "claw/sphere.hpp"
#include "content/claw/claw.hpp"
#include "fixture.hpp"
#include "host/render/renderer.hpp"
#include "host/view/scene_view.hpp"

namespace {

struct Gallery : clawtest::Room {
    void TestBody() override {}
};

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "/tmp";
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Gallery g;
    g.SetUp();
    g.build = [](host::Runtime& r) {
        const std::string& n = r.ActiveSceneName();
        if (n == "price") content::claw::BuildPriceScene(r);
        else if (n != "01") content::claw::BuildCapsuleScene(r, n);
    };
    host::render::Renderer renderer;
    host::render::WindowDesc desc;
    desc.hidden = true;
    desc.vsync = false;
    if (!renderer.Init(desc)) {
        std::fprintf(stderr, "claw_gallery: no GL context\n");
        return 1;
    }
    int failed = 0;
    {
        host::SceneView view(renderer);
        auto shot = [&](const std::string& name) {
            view.Draw(*g.rt);
            const std::string path = dir + "/" + name;
            if (renderer.Screenshot(path)) std::printf("wrote %s\n", path.c_str());
            else ++failed;
        };
        g.Load("01");
        g.Load("price");
        g.Seconds(1.5);
        shot("claw_price.png");
        g.Keeper().coinNo = 20;
        g.Touch("pay");
        g.Seconds(0.5);
        shot("claw_paid.png");
        // Steer over the biggest ball (its centre sits highest), grab, and catch the claw carrying it home.
        host::Vec3 aim{0};
        for (host::GameObject* o : g.rt->LiveObjects())
            if (o->GetComponent<game::priceball>() && o->transform().position().y > aim.y) aim = o->transform().position();
        auto* c = g.Find<game::claw>("claw");
        for (const bool alongX : {true, false}) {
            const auto at = [&] { return alongX ? c->transform().position().x : c->transform().position().z; };
            const float to = alongX ? aim.x : aim.z;
            const char* arrow = alongX ? (to > at() ? "right" : "left") : (to > at() ? "up" : "down");
            g.Touch(arrow, testsupport::Finger::Down);
            for (int i = 0; i < 600 && std::fabs(to - at()) > 0.14f; ++i) g.Frames(1);
            g.Touch(arrow, testsupport::Finger::Up);
        }
        g.Seconds(0.3);
        shot("claw_aimed.png");
        g.Touch("grab");
        for (int i = 0; i < 60 * 12 && !(c->dir == 7 && c->transform().position().x < -2); ++i) g.Frames(1);
        shot("claw_carry.png");
        for (int i = 0; i < 60 * 12 && g.rt->ActiveSceneName() == "price"; ++i) g.Frames(1);
        std::printf("the game ended in scene %s\n", g.rt->ActiveSceneName().c_str());
        g.Seconds(0.5);
        shot("claw_capsule.png");
        g.Touch("capsuleTap");
        g.Seconds(1.0);
        shot("claw_capsule_cracking.png");
        g.Seconds(0.8);
        shot("claw_capsule_open.png");
    }
    g.TearDown();
    return failed;
}
