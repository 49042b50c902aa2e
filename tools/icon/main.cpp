// quorvanta-icon: renders the desktop icon from the title card's art (its pink-to-violet ribbon, the rounded
// font's initial and the two gold stars) with the game's own renderer, offscreen, as square PNGs. The icon is
// drawn twice, over black and over white, and the two pictures give each pixel's coverage: a transparent
// background with soft edges.
// Usage: quorvanta-icon OUTPUT_FOLDER SIZE...   writes OUTPUT_FOLDER/SIZExSIZE/quorvanta.png for each size.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "content/menus/icons.hpp"
#include "content/menus/kit.hpp"
#include "host/platform/paths.hpp"
#include "host/render/renderer.hpp"
#include "host/runtime.hpp"
#include "host/scene3d.hpp"
#include "host/ui/widgets.hpp"
#include "host/view/scene_view.hpp"

namespace {

namespace ui = host::ui;
namespace kit = content::menus;
using host::Color;
using host::Vec2;

// The canvas is 540 x 960 units letterboxed into the framebuffer; in a square one its height spans the whole
// picture, so the icon is laid out in a 960-unit square centred on the canvas.
constexpr float kSide = 960;
constexpr float kCentreX = 270, kCentreY = 480;

// Which background the icon is drawn over (see the file's head).
Color g_background = Color(0, 0, 0);

void BuildIcon(host::Runtime& rt) {
    auto* camera = rt.NewObject("camera")->AddComponent<host::Camera>();
    camera->background = g_background;
    camera->fog = false;  // a plain background: no sky gradient, so the two pictures differ only by coverage
    host::GameObject* canvas = kit::NewCanvas(rt, "IconCanvas", 0);
    const Vec2 square{kSide, kSide};
    host::GameObject* root = kit::Widget(rt, canvas, "icon", kit::At(kCentreX, kCentreY, square));
    ui::Image* ribbon = kit::Picture(rt, root, "ribbon", kit::In(square, 480, 480, {880, 880}),
                                     kit::icons::Gradient(Color::Bytes(255, 120, 170), Color::Bytes(146, 92, 255)));
    ribbon->cornerRadius = 200;
    ribbon->shadow = 0;
    ui::Text* letter = kit::Label(rt, ribbon->gameObject(), "letter", ui::Rect::Stretch(), "Q", 620);
    letter->valign = ui::VAlign::Middle;
    kit::Picture(rt, root, "star1", kit::In(square, 190, 200, {230, 230}), kit::icons::Star(), kit::palette::kGold)
        ->gameObject()
        ->transform()
        .SetLocalEulerAngles({0, 0, 14});
    kit::Picture(rt, root, "star2", kit::In(square, 770, 760, {190, 190}), kit::icons::Star(), kit::palette::kGold)
        ->gameObject()
        ->transform()
        .SetLocalEulerAngles({0, 0, -10});
}

// Draws the icon over `background` into `rgb` (3 bytes a pixel, rows from the top).
bool Draw(host::render::Renderer& renderer, const std::string& scratch, Color background, std::vector<std::uint8_t>& rgb) {
    g_background = background;
    host::Runtime rt;
    rt.RegisterScene("icon", BuildIcon);
    rt.LoadSceneNow("icon");
    rt.Frame(1.0 / 60);
    {
        host::SceneView view(renderer);
        view.Draw(rt);
    }
    rt.Shutdown();
    if (!renderer.Screenshot(scratch)) return false;
    int w = 0, h = 0, n = 0;
    stbi_uc* pixels = stbi_load(scratch.c_str(), &w, &h, &n, 3);
    std::error_code ignored;
    std::filesystem::remove(scratch, ignored);
    if (!pixels) return false;
    rgb.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 3);
    stbi_image_free(pixels);
    return true;
}

bool RenderSize(const std::string& folder, int size) {
    host::render::Renderer renderer;
    host::render::WindowDesc desc;
    desc.title = "quorvanta-icon";
    desc.width = size;
    desc.height = size;
    desc.resizable = false;
    desc.hidden = true;
    desc.vsync = false;
    desc.msaa = 0;
    desc.fontPath = host::platform::ResourcePath("fonts/Comfortaa-Bold.ttf");
    if (!renderer.Init(desc)) {
        std::fprintf(stderr, "quorvanta-icon: no GL context\n");
        return false;
    }
    const std::string dir = folder + "/" + std::to_string(size) + "x" + std::to_string(size);
    const std::string path = dir + "/quorvanta.png";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::vector<std::uint8_t> black, white;
    bool ok = !ec && Draw(renderer, path, Color(0, 0, 0), black) && Draw(renderer, path, Color(1, 1, 1), white) &&
              black.size() == white.size() && black.size() == static_cast<std::size_t>(size) * size * 3;
    if (ok) {
        // Over black a pixel shows c * a, over white c * a + (1 - a): their difference is 1 - a.
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
        for (std::size_t i = 0, px = 0; i < black.size(); i += 3, ++px) {
            const int spread = (white[i] - black[i]) + (white[i + 1] - black[i + 1]) + (white[i + 2] - black[i + 2]);
            const int alpha = std::clamp(255 - spread / 3, 0, 255);
            for (int c = 0; c < 3; ++c)
                rgba[px * 4 + c] = alpha ? static_cast<std::uint8_t>(std::min(255, black[i + c] * 255 / alpha)) : 0;
            rgba[px * 4 + 3] = static_cast<std::uint8_t>(alpha);
        }
        ok = host::render::WritePng(path, size, size, rgba.data());
    }
    if (ok) std::printf("wrote %s\n", path.c_str());
    else std::fprintf(stderr, "quorvanta-icon: could not write %s\n", path.c_str());
    renderer.Shutdown();
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h") {
        const bool help = argc >= 2;
        std::fprintf(help ? stdout : stderr,
                     "Usage: quorvanta-icon OUTPUT_FOLDER SIZE...\n"
                     "Renders the game's icon offscreen into OUTPUT_FOLDER/SIZExSIZE/quorvanta.png.\n");
        return help ? 0 : 2;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i) {
        const int s = std::atoi(argv[i]);
        if (s < 16 || s > 1024) {
            std::fprintf(stderr, "quorvanta-icon: a size is 16 to 1024 pixels, not %s\n", argv[i]);
            return 2;
        }
        sizes.push_back(s);
    }
    for (int s : sizes)
        if (!RenderSize(argv[1], s)) return 1;
    return 0;
}
