// The showcase scene end to end: real pixels in a headless screenshot, an animated value half-way through its
// transition, contact callbacks and sounds, through the game's own loop and input path.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "app/game_app.hpp"
#include "host/anim/animator.hpp"
#include "host/audio/audio_source.hpp"
#include "host/platform/clock.hpp"
#include "host/ui/widgets.hpp"

namespace fs = std::filesystem;

namespace {

fs::path TempDir(const char* name) {
    fs::path d = fs::temp_directory_path() / (std::string(name) + "_" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
}

struct ShowcaseGame : ::testing::Test {
    host::platform::TestClock clock;
    std::unique_ptr<app::GameApp> game;
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        clock.SetIso("2026-12-23T10:00:00Z");
        host::platform::SetClock(&clock);
        app::AppOptions o;
        o.headless = true;
        o.seed = 7;
        o.dataDir = TempDir("qv_showcase").string();
        ASSERT_TRUE(app::InitPlatform(o, nullptr));
        game = std::make_unique<app::GameApp>(o);
        ASSERT_TRUE(game->Start());
        Frames(60);  // the start screen loads the profile and opens its curtain
        game->runtime().LoadSceneNow("showcase");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.Advance(1.0 / 60);
            game->Frame(1.0 / 60);
        }
    }
    void TearDown() override {
        game.reset();
        host::platform::SetClock(nullptr);
    }
};

}  // namespace

TEST_F(ShowcaseGame, ButtonTriggerAnimatesHalfWayAndPlaysItsSound) {
    Frames(2);
    host::GameObject* button = game->runtime().Find("pop");
    host::GameObject* model = game->runtime().Find("prize")->transform().Find("model")->gameObject();
    ASSERT_NE(button, nullptr);
    host::AudioSystem::Get()->TakePlayed();
    game->input().Press(button);
    game->input().Release(button);
    Frames(1);  // the trigger fires and the pop state starts this frame
    auto played = host::AudioSystem::Get()->TakePlayed();
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.back().clip, "buttonup");
    Frames(12);  // 0.2 s into a 0.4 s linear rise from 1 to 1.5
    EXPECT_NEAR(model->transform().localScale().x, 1.25f, 0.03f);
    Frames(60);
    EXPECT_NEAR(model->transform().localScale().x, 1.0f, 1e-4f);
}

TEST_F(ShowcaseGame, BallLandsWithContactCallbacksAndABurst) {
    Frames(90);
    auto* label = game->runtime().Find("landings")->GetComponent<host::ui::Text>();
    EXPECT_NE(label->text, "landings: 0");
    bool thud = false;
    for (auto& p : host::AudioSystem::Get()->TakePlayed()) thud = thud || p.clip == "ground";
    EXPECT_TRUE(thud);
}

TEST_F(ShowcaseGame, ScreenshotShowsSkyAndButton) {
    Frames(30);
    ASSERT_TRUE(game->EnableRendering(true));
    fs::path png = TempDir("qv_showcase_png") / "showcase.png";
    ASSERT_TRUE(game->Screenshot(png.string()));
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(png.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    ASSERT_EQ(w, 540);
    ASSERT_EQ(h, 960);
    auto at = [&](int x, int y) { return px + (static_cast<std::size_t>(y) * w + x) * 4; };
    // Top-left corner: the sky (142, 200, 244).
    unsigned char* sky = at(3, 3);
    EXPECT_NEAR(sky[0], 142, 3);
    EXPECT_NEAR(sky[1], 200, 3);
    EXPECT_NEAR(sky[2], 244, 3);
    // Inside the button, left of its label: orange (255, 127, 39).
    unsigned char* b = at(270 - 115, static_cast<int>(0.82f * 960));
    EXPECT_NEAR(b[0], 255, 6);
    EXPECT_NEAR(b[1], 127, 6);
    EXPECT_NEAR(b[2], 39, 6);
    stbi_image_free(px);
}
