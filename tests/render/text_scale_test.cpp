// UI text drawn at its parents' scale: the render bridge sizes a label's font by its own and its parents'
// scales up to the canvas (the smaller of x and y), so a label stays inside a plate that grows or shrinks.
#include <gtest/gtest.h>

#include "host/render/renderer.hpp"
#include "host/runtime.hpp"
#include "host/ui/widgets.hpp"
#include "host/view/scene_view.hpp"

namespace ui = host::ui;
using host::Vec3;

namespace {

TEST(TextScale, LabelsTakeTheirParentsScalesUpToTheCanvas) {
    const struct {
        Vec3 canvas, plate, label;
        float font;
    } cases[] = {
        {Vec3(1), Vec3(1), Vec3(1), 40},
        {Vec3(1), Vec3(1), Vec3(0.5f), 20},                   // its own scale, as before
        {Vec3(1), Vec3(0.5f), Vec3(1), 20},                   // a shrinking plate shrinks its label
        {Vec3(1), Vec3(1.5f), Vec3(2), 120},                  // scales multiply
        {Vec3(1), Vec3(2, 0.5f, 1), Vec3(1), 20},             // squashed: the smaller of x and y
        {Vec3(3), Vec3(0.5f), Vec3(1), 20},                   // the canvas's own scale is not the label's
        {Vec3(1), Vec3(0), Vec3(1), 0},
    };
    host::render::Renderer renderer;
    ASSERT_TRUE(renderer.Init({.backend = host::render::WindowDesc::Backend::Null}));
    for (const auto& c : cases) {
        host::Runtime rt;
        host::GameObject* canvas = rt.NewObject("canvas");
        canvas->AddComponent<ui::Canvas>();
        canvas->transform().SetLocalScale(c.canvas);
        host::GameObject* plate = rt.NewObject("plate", canvas);
        plate->AddComponent<ui::Rect>(ui::Rect::Centered({0.5f, 0.5f}, {300, 100}));
        plate->AddComponent<ui::Image>();
        plate->transform().SetLocalScale(c.plate);
        host::GameObject* label = rt.NewObject("label", plate);
        label->AddComponent<ui::Rect>(ui::Rect::Stretch());
        auto* text = label->AddComponent<ui::Text>();
        text->text = "Desert";
        text->fontSize = 40;
        label->transform().SetLocalScale(c.label);

        host::SceneView view(renderer);
        host::render::FrameDesc frame;
        view.Build(rt, frame);
        const host::render::UIItem* drawn = nullptr;
        for (const auto& item : frame.ui)
            if (item.kind == host::render::UIItem::Kind::Text) drawn = &item;
        ASSERT_NE(drawn, nullptr);
        EXPECT_NEAR(drawn->fontSize, c.font, 1e-3f) << c.plate.x << " " << c.label.x;
    }
}

TEST(SceneViewImages, PicturesWithATransparentEdgeAreMarkedSo) {
    // A 4x4 picture with one opaque texel in its middle, and the same with one more on its edge.
    std::vector<std::uint8_t> inside(4 * 4 * 4, 0);
    inside[(1 * 4 + 2) * 4 + 3] = 255;
    std::vector<std::uint8_t> touching = inside;
    touching[(3 * 4 + 1) * 4 + 3] = 40;
    host::render::Renderer renderer;
    ASSERT_TRUE(renderer.Init({.backend = host::render::WindowDesc::Backend::Null}));
    host::Runtime rt;
    host::GameObject* canvas = rt.NewObject("canvas");
    canvas->AddComponent<ui::Canvas>();
    for (const auto* pixels : {&inside, &touching}) {
        host::GameObject* o = rt.NewObject("icon", canvas);
        o->AddComponent<ui::Rect>(ui::Rect::Centered({0.5f, 0.5f}, {100, 100}));
        o->AddComponent<ui::Image>()->picture = ui::Picture::Make(4, 4, *pixels);
    }
    host::SceneView view(renderer);
    host::render::FrameDesc frame;
    view.Build(rt, frame);
    ASSERT_EQ(frame.ui.size(), 2u);
    EXPECT_TRUE(frame.ui[0].clearEdges);
    EXPECT_FALSE(frame.ui[1].clearEdges);
}

}  // namespace

namespace {

TEST(SceneViewText, UpcomingCharactersGoWithTheFrameWhileTheTextIsHiddenOrEmpty) {
    host::render::Renderer renderer;
    ASSERT_TRUE(renderer.Init({.backend = host::render::WindowDesc::Backend::Null}));
    host::Runtime rt;
    host::GameObject* canvas = rt.NewObject("canvas");
    canvas->AddComponent<ui::Canvas>();
    canvas->AddComponent<ui::Group>()->alpha = 0;  // a moment waiting to show
    host::GameObject* label = rt.NewObject("label", canvas);
    label->AddComponent<ui::Rect>(ui::Rect::Stretch());
    auto* text = label->AddComponent<ui::Text>();
    text->fontSize = 78;
    text->upcoming = "Desert";
    host::SceneView view(renderer);
    host::render::FrameDesc frame;
    view.Build(rt, frame);
    EXPECT_TRUE(frame.ui.empty());
    ASSERT_EQ(frame.upcomingText.size(), 1u);
    EXPECT_EQ(frame.upcomingText[0].characters, "Desert");
    EXPECT_EQ(frame.upcomingText[0].fontSize, 78);
    label->SetActive(false);  // gone: nothing to make ahead
    view.Build(rt, frame);
    EXPECT_TRUE(frame.upcomingText.empty());
}

}  // namespace
