// Settings: defaults, a partial override, comments and unknown keys, broken JSON and wrongly typed values.
#include "host/platform/log.hpp"
#include "host/platform/settings.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

using namespace host::platform;

namespace {

// Writes a JSON text to a scratch file, loads it, then checks both the resulting Settings and the
// log lines the load produced. A load always has to give usable settings: an unreadable text falls
// back to the defaults as a whole, while a bad value loses only its own key. Loops must take the
// captured lines after each load, or the next count of one would be off. The tests that call
// SetSettings change state shared by the whole process, so they finish by storing default Settings
// again.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { TakeCapturedLines(); }
    // Overwrites the same file on each call, so one test can load many texts and look for the same
    // path in each message.
    Settings Load(const std::string& json) {
        qvtest::WriteText(path, json);
        return LoadSettings(path);
    }
    qvtest::TempDir dir;
    std::string path = dir / "settings.json";
};

// Most defaults are spelled out, so changing one in the code fails here. The website address is
// compared with a fresh Settings instead.
void ExpectDefaults(const Settings& s) {
    const Settings d;
    EXPECT_EQ(s.adsAppId, "qv-ads-app-0001");
    EXPECT_EQ(s.leaderboardId, "qv-best-scores");
    EXPECT_EQ(s.websiteUrl, d.websiteUrl);
    EXPECT_EQ(s.services.answerDelay, 0.25);
    EXPECT_FALSE(s.services.offline);
    EXPECT_EQ(s.services.accountName, "Player");
    EXPECT_EQ(s.ads.loadSeconds, 1.5);
    EXPECT_EQ(s.ads.videoSeconds, 5.0);
}

}  // namespace

TEST_F(SettingsTest, MissingFileGivesDefaultsSilently) {
    ExpectDefaults(LoadSettings(dir / "absent.json"));
    // An absent file is normal and logs nothing, unlike an empty one, which counts as broken JSON
    // below.
    EXPECT_TRUE(TakeCapturedLines().empty());
    // rfind with start 0 can match only at the very beginning, so it works as a prefix test.
    for (const std::string& url : {Settings{}.facebookUrl, Settings{}.instagramUrl, Settings{}.privacyUrl,
                                   Settings{}.soundFxCreditUrl, Settings{}.musicCreditUrl})
        EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
}

TEST_F(SettingsTest, PartialOverrideKeepsOtherDefaults) {
    Settings s = Load(R"({
        // comments are allowed in a hand-edited file
        "websiteUrl": "https://other.example/",
        "services": { "offline": true, "answerDelay": 0, "accountName": "Tester", "whatever": 1 },
        "ads": { "loadSeconds": 2 },
        "someFutureKey": [1, 2, 3]
    })");
    EXPECT_EQ(s.websiteUrl, "https://other.example/");
    EXPECT_TRUE(s.services.offline);
    // A whole number is accepted for a seconds value, and 0 is a real setting, not a sign that the
    // key is absent.
    EXPECT_EQ(s.services.answerDelay, 0.0);
    EXPECT_EQ(s.services.accountName, "Tester");
    EXPECT_EQ(s.ads.loadSeconds, 2.0);
    // Naming a group doesn't reset it: postFails and videoSeconds weren't given and keep their
    // defaults.
    EXPECT_FALSE(s.services.postFails);
    EXPECT_EQ(s.ads.videoSeconds, 5.0);
    EXPECT_EQ(s.adsAppId, "qv-ads-app-0001");
    EXPECT_TRUE(TakeCapturedLines().empty());
}

TEST_F(SettingsTest, BrokenJsonGivesDefaultsAndOneError) {
    // The first text is cut off after a readable websiteUrl, which must not be applied. The last
    // two are valid JSON, but their root isn't an object.
    for (const char* text : {R"({"websiteUrl": "https://x.example/",)", "", "{\"a\": tru}", "[1, 2]", "\"text\""}) {
        ExpectDefaults(Load(text));
        auto lines = TakeCapturedLines();
        ASSERT_EQ(lines.size(), 1u) << text;
        EXPECT_TRUE(lines[0].error);
        EXPECT_NE(lines[0].text.find(path), std::string::npos) << lines[0].text;
    }
}

TEST_F(SettingsTest, WrongTypeKeepsThatKeysDefault) {
    struct Case { const char* json; const char* key; };
    // The key is the dotted path from the root. A number isn't taken as a boolean, null isn't
    // taken as absent, and -1 has the right type but is still refused. A group of the wrong type
    // is reported once under its own name.
    const Case cases[] = {
        {R"({"leaderboardId": 5})", "leaderboardId"},
        {R"({"services": {"offline": "yes"}})", "services.offline"},
        {R"({"services": {"answerDelay": "fast"}})", "services.answerDelay"},
        {R"({"ads": {"videoSeconds": -1}})", "ads.videoSeconds"},
        {R"({"ads": {"loadFails": 1}})", "ads.loadFails"},
        {R"({"services": {"accountName": null}})", "services.accountName"},
        {R"({"services": true})", "services"},
    };
    for (const Case& c : cases) {
        ExpectDefaults(Load(c.json));
        auto lines = TakeCapturedLines();
        ASSERT_EQ(lines.size(), 1u) << c.json;
        EXPECT_NE(lines[0].text.find(path), std::string::npos) << lines[0].text;
        // The closing quote matters: "services" must not be satisfied by a message about
        // "services.offline".
        EXPECT_NE(lines[0].text.find(std::string("\"") + c.key + "\""), std::string::npos) << lines[0].text;
    }
    // Good keys next to a bad one still apply.
    Settings s = Load(R"({"leaderboardId": 5, "adsAppId": "qv-ads-app-0002"})");
    EXPECT_EQ(s.leaderboardId, "qv-best-scores");
    EXPECT_EQ(s.adsAppId, "qv-ads-app-0002");
}

// Numbers that would leave the game waiting for ever, or overflow where they are turned into time, are refused
// with one line naming the key and the default kept.
TEST_F(SettingsTest, NumbersOutOfRangeKeepTheirDefault) {
    struct Case { const char* json; const char* key; const char* fallback; };
    // 1e308 is still a finite double, so only a range check stops it; 31 is just past the limit of
    // 30.
    const Case cases[] = {
        {R"({"services": {"answerDelay": 1e308}})", "services.answerDelay", "0.25"},
        {R"({"services": {"answerDelay": 31}})", "services.answerDelay", "0.25"},
        {R"({"ads": {"videoSeconds": 1e300}})", "ads.videoSeconds", "5"},
        {R"({"ads": {"loadSeconds": 1e20}})", "ads.loadSeconds", "1.5"},
        {R"({"ads": {"loadSeconds": -0.5}})", "ads.loadSeconds", "1.5"},
    };
    for (const Case& c : cases) {
        ExpectDefaults(Load(c.json));
        auto lines = TakeCapturedLines();
        ASSERT_EQ(lines.size(), 1u) << c.json;
        EXPECT_NE(lines[0].text.find(std::string("\"") + c.key + "\""), std::string::npos) << lines[0].text;
        EXPECT_NE(lines[0].text.find(std::string("default ") + c.fallback), std::string::npos) << lines[0].text;
    }
    // The ends of each range are fine.
    Settings s = Load(R"({"services": {"answerDelay": 30}, "ads": {"videoSeconds": 600, "loadSeconds": 0}})");
    // The limits themselves are allowed: 30 for answerDelay, 600 for videoSeconds and 0 for
    // loadSeconds.
    EXPECT_EQ(s.services.answerDelay, 30.0);
    EXPECT_EQ(s.ads.videoSeconds, 600.0);
    EXPECT_EQ(s.ads.loadSeconds, 0.0);
    EXPECT_TRUE(TakeCapturedLines().empty());

    // Settings made in code are checked the same way.
    Settings coded;
    coded.ads.videoSeconds = 1e300;
    coded.services.answerDelay = 2;
    // Only the bad field is replaced: 1e300 becomes 5.0 while the delay of 2 stays, with one line
    // logged.
    SetSettings(coded);
    EXPECT_EQ(GetSettings().ads.videoSeconds, 5.0);
    EXPECT_EQ(GetSettings().services.answerDelay, 2.0);
    auto lines = TakeCapturedLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].text.find("\"ads.videoSeconds\""), std::string::npos) << lines[0].text;
    SetSettings(Settings{});
}

TEST_F(SettingsTest, ProcessWideSettings) {
    Settings s;
    s.ads.loadFails = true;
    SetSettings(s);
    EXPECT_TRUE(GetSettings().ads.loadFails);
    // Replaces the whole set and doesn't merge, so loadFails goes back to false.
    SetSettings(Settings{});
    EXPECT_FALSE(GetSettings().ads.loadFails);
}
