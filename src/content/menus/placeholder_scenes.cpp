// Stand-in screens for the scenes other folders fill later (skins, the unlock capsule, the prize room and its
// capsule scenes, the present): a backdrop, the title, a big icon and the back button, so every move of the menus
// lands somewhere that looks like the game. RegisterScenes puts them and the settings screen on a runtime.
#include <array>
#include <string_view>

#include "content/menus/kit.hpp"
#include "content/menus/menus.hpp"
#include "host/scene3d.hpp"

namespace content::menus {

namespace {

struct Placeholder {
    std::string_view scene;
    const char* title;
    Color color;
    ui::PicturePtr (*icon)();
};

const std::array<Placeholder, 7>& Placeholders() {
    static const std::array<Placeholder, 7> table{{
        {"skin", "Skins", palette::kTeal, icons::Shirt},
        {"unlock", "New skin!", palette::kAmber, icons::Star},
        {"price", "Prize room", palette::kViolet, icons::Capsule},
        {"pricenormal", "Normal prize", palette::kBlue, icons::Capsule},
        {"pricerare", "Rare prize", palette::kPink, icons::Capsule},
        {"priceepic", "Epic prize", palette::kAmber, icons::Capsule},
        {"present", "Free present", palette::kPink, icons::Gift},
    }};
    return table;
}

}  // namespace

void BuildPlaceholderScene(host::Runtime& rt, const std::string& name) {
    const Placeholder* p = nullptr;
    for (const Placeholder& entry : Placeholders())
        if (entry.scene == name) p = &entry;
    const char* title = p ? p->title : name.c_str();
    const Color color = p ? p->color : palette::kBlue;

    GameObject* cam = rt.NewObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<host::Camera>()->background = host::Lerp(color, Color(0.93f, 0.95f, 1.0f), 0.55f);

    GameObject* root = NewCanvas(rt, "PageCanvas", 0);
    Picture(rt, root, "glow", At(270, 420, {560, 560}), icons::Glow(), Color(1, 1, 1, 0.55f));
    AddMenuButton(rt, root,
                  {.name = "back",
                   .tag = "backbutton",
                   .rect = At(64, 72, {84, 84}),
                   .color = palette::kCoral,
                   .icon = icons::Back()});
    Label(rt, root, "title", At(300, 72, {380, 70}), title, 50);

    ui::Image* badge = Picture(rt, root, "badge", At(270, 420, {240, 240}), FacePicture(), color);
    badge->cornerRadius = 70;
    badge->shadow = 16;
    Picture(rt, badge->gameObject(), "icon", ui::Rect::Centered({0.5f, 0.5f}, {170, 170}),
            p ? p->icon() : icons::Star());
}

void RegisterScenes(host::Runtime& rt) {
    rt.RegisterScene("setting", BuildSettingScene);
    for (const Placeholder& p : Placeholders()) {
        std::string name(p.scene);
        rt.RegisterScene(name, [name](host::Runtime& r) { BuildPlaceholderScene(r, name); });
    }
}

}  // namespace content::menus
