// quorvanta-save, run as a program: show's three exit codes, write's refusals, and write-then-show round trips.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "profile/save_codec.hpp"
#include "test_support.hpp"

namespace {

using namespace qv_test;
namespace fs = std::filesystem;

// Runs the built program through the shell, with its three standard streams redirected to files in
// a folder private to the test, and judges it by exit status, printed text and files left behind.
// Input for show comes from reference streams or from records encoded in the test process and
// saved to that folder; input for write is JSON text on stdin. Expected values come from
// FixtureDefault and its JSON twin kDefaultJson, so the two must change together.
struct ToolRun {
    int exit = -1;
    std::string out, err;
};

// A file that cannot be opened gives an empty string, not an error.
std::string Slurp(const fs::path& p) {
    Bytes b = ReadBytes(p);
    return std::string(b.begin(), b.end());
}

class SaveTool : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id plus test name keeps tests apart when several processes run at once.
        dir_ = fs::temp_directory_path() /
               ("qv_save_tool_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a killed run with the same process id may have left; a stale refused.dat
        // would fail the refusal test.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The arguments go into the shell command as they are, so file names must come quoted from
    // Path or FixturePath. Each call overwrites the same three stream files, which is why the
    // result holds copies of the text.
    ToolRun Tool(const std::string& args, const std::string& input = "") {
        {
            // The inner scope closes the stream, so the input is flushed to disk before the
            // program starts reading it.
            std::ofstream in(dir_ / "stdin");
            in << input;
        }
        std::string cmd = std::string("'") + QV_SAVE_TOOL + "' " + args + " <'" + (dir_ / "stdin").string() +
                          "' >'" + (dir_ / "stdout").string() + "' 2>'" + (dir_ / "stderr").string() + "'";
        // std::system returns a wait status, not the exit code, so it has to be unpacked. If the
        // shell could not be started or did not exit normally, exit stays -1, which matches no
        // expected code.
        int status = std::system(cmd.c_str());
        ToolRun r;
        r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = Slurp(dir_ / "stdout");
        r.err = Slurp(dir_ / "stderr");
        return r;
    }
    std::string Path(const std::string& name) const { return "'" + (dir_ / name).string() + "'"; }
    // An unknown fixture gives a quoted name that should not exist, so the failure message shows
    // which fixture was wanted.
    static std::string FixturePath(const std::string& fileName) {
        for (const auto& p : FixtureFiles())
            if (p.filename() == fileName) return "'" + p.string() + "'";
        return "'missing-fixture-" + fileName + "'";
    }

    fs::path dir_;
};

// The same record as FixtureDefault: 22 flags, true at 0, 1, 3, 6, 11, 16 and 21. It is compared
// as text, so key order and the absence of spaces matter.
const char* kDefaultJson =
    R"({"coinNo":1234,"bestScore":98765,"characterUnlocked":[true,true,false,true,false,false,true,false,false,)"
    R"(false,false,true,false,false,false,false,true,false,false,false,false,true],"characterSelected":3,)"
    R"("isFbGet":true,"isIgGet":false,"isFbGet2":true,"isIgGet2":false,"isFbGet3":false,"isIgGet3":true,)"
    R"("PendingUnlockNo":2,"PendingUnlock":[5,17]})";

TEST_F(SaveTool, ShowPrintsTheRecordInMemberOrder) {
    ToolRun r = Tool("show " + FixturePath("gamedata_default.bin"));
    EXPECT_EQ(r.exit, 0) << r.err;
    // Compared as text because nlohmann::json sorts object keys when parsing, which would hide a
    // wrong member order.
    EXPECT_EQ(r.out, std::string(kDefaultJson) + "\n");

    ToolRun n = Tool("show " + FixturePath("gamedata_nullpending.bin"));
    EXPECT_EQ(n.exit, 0) << n.err;
    auto j = nlohmann::json::parse(n.out);
    EXPECT_TRUE(j.at("PendingUnlock").is_null());
    EXPECT_EQ(j.at("PendingUnlockNo"), 0);
}

TEST_F(SaveTool, ShowExitCodes) {
    // A readable stream with the wrong root gets its own code, 2, apart from the 1 for broken
    // input, and leaves stdout empty.
    ToolRun other = Tool("show " + FixturePath("game_data.dat"));
    EXPECT_EQ(other.exit, 2);
    EXPECT_TRUE(other.out.empty());
    EXPECT_NE(other.err.find("TestData.GameData"), std::string::npos) << other.err;

    Bytes cut = Fixture("gamedata_default.bin");
    cut.resize(200);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // tool opens it.
    std::ofstream(dir_ / "cut.bin", std::ios::binary).write(reinterpret_cast<const char*>(cut.data()), 200);
    ToolRun malformed = Tool("show " + Path("cut.bin"));
    EXPECT_EQ(malformed.exit, 1);
    EXPECT_NE(malformed.err.find("not a valid save stream"), std::string::npos) << malformed.err;

    game::GameData bad = FixtureDefault();
    // The stream itself is well formed but the count 3 exceeds the two entries 5 and 17, so the
    // refusal must come from checking the record, not from parsing.
    bad.PendingUnlockNo = 3;  // two entries written
    Bytes invalid = game::save::EncodeGameData(bad);
    std::ofstream(dir_ / "invalid.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(invalid.data()), static_cast<std::streamsize>(invalid.size()));
    ToolRun inv = Tool("show " + Path("invalid.bin"));
    EXPECT_EQ(inv.exit, 1);
    EXPECT_NE(inv.err.find("PendingUnlock"), std::string::npos) << inv.err;

    // Values the record does not bound are shown as they are.
    game::GameData odd = FixtureDefault();
    odd.characterSelected = 40;
    // Still two entries, matching the count of 2 from FixtureDefault, so the odd values are what
    // is tested and not the count rule.
    odd.PendingUnlock = std::vector<std::int32_t>{99, -1};
    Bytes oddBytes = game::save::EncodeGameData(odd);
    std::ofstream(dir_ / "odd.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(oddBytes.data()), static_cast<std::streamsize>(oddBytes.size()));
    ToolRun shown = Tool("show " + Path("odd.bin"));
    EXPECT_EQ(shown.exit, 0) << shown.err;
    auto oddJson = nlohmann::json::parse(shown.out);
    EXPECT_EQ(oddJson["characterSelected"], 40);
    EXPECT_EQ(oddJson["PendingUnlock"], nlohmann::json({99, -1}));

    ToolRun missing = Tool("show " + Path("nothing-here.bin"));
    EXPECT_EQ(missing.exit, 1);
    EXPECT_FALSE(missing.err.empty());
    // Path("") names the test folder itself. On Linux a folder can be opened like a file and fails
    // only on reading, so this is a different failure from a missing file.
    ToolRun folder = Tool("show " + Path(""));
    EXPECT_EQ(folder.exit, 1);
}

TEST_F(SaveTool, WriteThenShowRoundTrips) {
    ToolRun w = Tool("write " + Path("save.dat"), kDefaultJson);
    ASSERT_EQ(w.exit, 0) << w.err;
    // Comparing bytes with the encoder's output catches an error that write and show might share
    // and that a round trip would cancel out.
    EXPECT_EQ(ReadBytes(dir_ / "save.dat"), game::save::EncodeGameData(FixtureDefault()));
    ToolRun s = Tool("show " + Path("save.dat"));
    EXPECT_EQ(s.exit, 0) << s.err;
    EXPECT_EQ(s.out, std::string(kDefaultJson) + "\n");

    // Only counted entries survive; no count means null. Overwriting replaces the file.
    auto j = nlohmann::json::parse(kDefaultJson);
    // Count 1 with entries 9 and 30 keeps just 9.
    j["PendingUnlockNo"] = 1;
    j["PendingUnlock"] = {9, 30};
    ASSERT_EQ(Tool("write " + Path("save.dat"), j.dump()).exit, 0);
    EXPECT_EQ(nlohmann::json::parse(Tool("show " + Path("save.dat")).out)["PendingUnlock"], nlohmann::json({9}));
    // The array still holds 9 and 30 here; the zero count alone turns it into null.
    j["PendingUnlockNo"] = 0;
    ASSERT_EQ(Tool("write " + Path("save.dat"), j.dump()).exit, 0);
    EXPECT_TRUE(nlohmann::json::parse(Tool("show " + Path("save.dat")).out)["PendingUnlock"].is_null());
}

TEST_F(SaveTool, WriteRefusesWhatItCannotSave) {
    auto base = nlohmann::json::parse(kDefaultJson);
    // Works on a copy of the valid record, so each case has a single fault. A key the record lacks
    // is added, which is how the unknown member "coins" gets in.
    auto with = [&](const char* key, nlohmann::json v) {
        auto j = base;
        j[key] = std::move(v);
        return j.dump();
    };
    auto without = [&](const char* key) {
        auto j = base;
        j.erase(key);
        return j.dump();
    };
    // The mention is text that stderr must contain, so the message has to point at the faulty
    // member. 4294967296 is 2^32, which cut to 32 bits would quietly become 0 coins; 21 flags is
    // one short of the 22 needed; a count of 3 is one more than the two pending entries.
    struct Case {
        const char* what;
        std::string input;
        const char* mention;
    } cases[] = {
        {"not JSON", "{\"coinNo\": ", "JSON"},
        {"not an object", "[1, 2]", "object"},
        {"member missing", without("bestScore"), "bestScore"},
        {"unknown member", with("coins", 5), "coins"},
        {"int as string", with("coinNo", "12"), "coinNo"},
        {"int out of range", with("coinNo", 4294967296LL), "coinNo"},
        {"int as fraction", with("bestScore", 1.5), "bestScore"},
        {"flag as number", with("isFbGet", 1), "isFbGet"},
        {"21 flags", with("characterUnlocked", std::vector<bool>(21, false)), "characterUnlocked"},
        {"pending not an array", with("PendingUnlock", 5), "PendingUnlock"},
        {"count beyond array", with("PendingUnlockNo", 3), "PendingUnlock"},
    };
    for (const auto& c : cases) {
        ToolRun r = Tool("write " + Path("refused.dat"), c.input);
        EXPECT_EQ(r.exit, 1) << c.what;
        EXPECT_NE(r.err.find(c.mention), std::string::npos) << c.what << ": " << r.err;
        // A refusal must leave no file, not even an empty one. The cases share this name, so a
        // file left by one would also fail those after it.
        EXPECT_FALSE(fs::exists(dir_ / "refused.dat")) << c.what;
    }
    ToolRun noDir = Tool("write " + Path("no/such/folder/save.dat"), kDefaultJson);
    EXPECT_NE(noDir.exit, 0);
    EXPECT_FALSE(noDir.err.empty());
}

}  // namespace
