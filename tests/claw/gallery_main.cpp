// claw_gallery: screenshots of the prize room and a capsule scene for eyeballing (offscreen GL).
// Usage: claw_gallery OUTPUT_FOLDER
#include <cstdio>
#include <cstdlib>
#include <string>

#include "claw/claw.hpp"
#include "claw/sphere.hpp"
#include "content/claw/claw.hpp"
#include "fixture.hpp"
#include "gallery_args.hpp"
#include "host/render/renderer.hpp"
#include "host/view/scene_view.hpp"

namespace {

struct Gallery : clawtest::Room {
    void TestBody() override {}
};

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = testsupport::GalleryFolder(argc, argv, "claw_gallery",
                                                       "The prize room, a grab and a capsule opening (offscreen GL).");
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
        g.Load("price");
        g.input->Press(g.rt->Find("pay"));
        g.input->Release(g.rt->Find("pay"));
        g.Seconds(1.5);
        g.Find<game::claw>("claw")->Grap();
        g.Seconds(1.2);
        shot("claw_grab.png");
        g.Load("priceepic");
        g.Seconds(0.5);
        shot("claw_capsule.png");
        g.Find<game::sphere>("sphere")->Open();
        g.Seconds(1.0);
        shot("claw_capsule_cracking.png");
        g.Seconds(0.8);
        shot("claw_capsule_open.png");
    }
    g.TearDown();
    return failed;
}
