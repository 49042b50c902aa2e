// The game's command line and the automation driver, run as a separate process like a user or CI would.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include <gtest/gtest.h>

namespace {

struct Result {
    int code = -1;
    std::string out;  // stdout and stderr together
};

Result RunGame(const std::string& args, const std::string& script = "") {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("qv_cli_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string cmd = std::string(QV_GAME) + " " + args;
    if (!script.empty()) {
        std::ofstream(dir / "s.qvs") << script;
        cmd += " --headless --data-dir " + (dir / "data").string() + " --script " + (dir / "s.qvs").string();
    }
    cmd += " 2>&1";
    Result r;
    FILE* p = ::popen(cmd.c_str(), "r");
    char buf[4096];
    while (p && std::fgets(buf, sizeof buf, p)) r.out += buf;
    int status = p ? ::pclose(p) : -1;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace

TEST(GameCommandLine, OptionErrorsAreOneLineAndExitTwo) {
    struct Case { std::string args; std::string says; };
    for (const Case& c : {Case{"--bogus", "--bogus"}, Case{"--headless --script /no/such/file", "cannot open script"},
                          Case{"--headless", "--script"}, Case{"--fps nope --script -", "fps"}}) {
        Result r = RunGame(c.args + " </dev/null");
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    }
    Result help = RunGame("--help");
    EXPECT_EQ(help.code, 0);
    for (const char* opt : {"--headless", "--data-dir", "--seed", "--fps", "--clock", "--script", "--autoplay"})
        EXPECT_NE(help.out.find(opt), std::string::npos) << opt;
}

TEST(AutomationDriver, FailedExpectAndBadLinesNameTheirLine) {
    Result ok = RunGame("", "# comment\nwait 0.5\nexpect t >= 0.5\nsnapshot first\n");
    EXPECT_EQ(ok.code, 0) << ok.out;
    EXPECT_NE(ok.out.find("\"label\":\"first\""), std::string::npos) << ok.out;

    Result bad = RunGame("", "wait 0.1\n\nexpect scene == \"nowhere\"\nwait 1\n");
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.out.find(":3: expect failed"), std::string::npos) << bad.out;

    Result unknown = RunGame("", "frames 2\njump around\n");
    EXPECT_EQ(unknown.code, 1);
    EXPECT_NE(unknown.out.find(":2: unknown command"), std::string::npos) << unknown.out;

    Result until = RunGame("", "until t > 100 0.5\n");
    EXPECT_EQ(until.code, 1);
    EXPECT_NE(until.out.find("not within"), std::string::npos) << until.out;
}

// The real loop, offscreen: the bot plays, the game quits after N frames and prints one line of frame figures.
TEST(GameCommandLine, QuitAfterFramesPrintsFrameStats) {
    namespace fs = std::filesystem;
    const fs::path data = fs::temp_directory_path() / ("qv_cli_frames_" + std::to_string(::getpid()));
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The GL driver keeps some memory to the end of the process; in a sanitizer build that is no leak of the
    // game's (the GL tests tell them apart by library, which a plain process of the game cannot).
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string savedAsan = asan ? asan : "";
    setenv("ASAN_OPTIONS", (savedAsan + (savedAsan.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
    Result r = RunGame("--autoplay --quit-after-frames 30 --frame-stats --data-dir " + data.string());
    if (asan)
        setenv("ASAN_OPTIONS", savedAsan.c_str(), 1);
    else
        unsetenv("ASAN_OPTIONS");
    fs::remove_all(data);
    EXPECT_EQ(r.code, 0) << r.out;
    const std::regex line(R"((^|\n)frames 30 median ([0-9.]+) p90 ([0-9.]+) p99 ([0-9.]+) max ([0-9.]+)\n)");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, line)) << r.out;
    const double median = std::stod(m[2]), p90 = std::stod(m[3]), p99 = std::stod(m[4]), max = std::stod(m[5]);
    EXPECT_GT(median, 0.0);
    EXPECT_LE(median, p90);
    EXPECT_LE(p90, p99);
    EXPECT_LE(p99, max);

    Result bad = RunGame("--quit-after-frames -3 </dev/null");
    EXPECT_EQ(bad.code, 2) << bad.out;
}

// A player's finger: touches at points of the canvas go through the hit test with the menu bar present.
TEST(AutomationDriver, TouchesGoThroughTheHitTest) {
    Result r = RunGame("", R"(wait 1
expect buttons[0].name == "skinButton"
expect buttons[0].reachable == true
touch 270 400
wait 0.2
expect run.isStart == true
click priceButton
wait 1
expect scene == "price"
)");
    EXPECT_EQ(r.code, 0) << r.out;

    // Under the sign-in dialog the menu bar cannot be touched: the shade takes the touch.
    Result covered = RunGame("", R"(wait 1
click leaderboardButton
wait 0.5
expect buttons[0].reachable == false
click skinButton
)");
    EXPECT_EQ(covered.code, 1) << covered.out;
    EXPECT_NE(covered.out.find(":5: cannot touch skinButton at its centre (54, 846): a touch there reaches shade"),
              std::string::npos)
        << covered.out;
}

// A held finger is a point, not a widget: the scene may change under it (a scene load while the menu button is
// held) and the release still lands safely.
TEST(AutomationDriver, HoldSurvivesTheSceneChangingUnderIt) {
    Result r = RunGame("", R"(wait 1
touch-down 54 846
scene skin
wait 0.5
touch-up 54 846
hold skinButton 0.5
wait 1
expect scene == "skin"
)");
    EXPECT_EQ(r.code, 0) << r.out;
}

TEST(AutomationDriver, OutOfRangeNumbersAreRefusedByName) {
    struct Case { std::string line; std::string says; };
    for (const Case& c : {Case{"clock +1e20", "out of range"}, Case{"wait 1e20", "out of range"},
                          Case{"frames 1e20", "bad frame count: 1e20"}, Case{"touch 600 100", "540x960"},
                          Case{"touch 10 nan", "540x960"}, Case{"hold skinButton 1e300", "out of range"}}) {
        Result r = RunGame("", "wait 0.5\n" + c.line + "\n");
        EXPECT_EQ(r.code, 1) << c.line;
        EXPECT_NE(r.out.find(":2: "), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.line << ": " << r.out;
    }
}
