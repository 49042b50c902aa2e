// The log: capture returns exact text and error flags, the file gets marked lines, the default file follows
// the data folder, and unusable files are ignored.
#include "host/platform/log.hpp"
#include "host/platform/paths.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

using namespace host::platform;

namespace {

class LogTest : public ::testing::Test {
protected:
    // Captured lines are shared by the whole process, so those left by earlier tests are thrown
    // away first.
    void SetUp() override { TakeCapturedLines(); }
    void TearDown() override {
        SetLogEcho(false);
        SetLogFile("");
        // The fixture's folder is deleted after TearDown, so the log and the data folder are
        // pointed away from it before that.
        SetDataDirOverride(qvtest::TestDataDir());
    }
    qvtest::TempDir dir;
};

}  // namespace

TEST_F(LogTest, CaptureKeepsExactTextAndClearsOnTake) {
    SetLogFile("");
    Log("plain line");
    LogError("ERROR: already marked");
    LogError("");
    auto lines = TakeCapturedLines();
    // Three entries mean that the empty error line was kept too. It is an ASSERT because the lines
    // below index the vector.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "plain line");
    EXPECT_FALSE(lines[0].error);
    EXPECT_EQ(lines[1].text, "ERROR: already marked");
    EXPECT_TRUE(lines[1].error);
    EXPECT_EQ(lines[2].text, "");
    EXPECT_TRUE(TakeCapturedLines().empty());
}

TEST_F(LogTest, FileAndEchoGetMarkedLines) {
    const std::string path = dir / "game.log";
    // Existing content shows that the log appends instead of truncating.
    qvtest::WriteText(path, "earlier\n");
    SetLogFile(path);
    SetLogEcho(true);
    ::testing::internal::CaptureStdout();
    Log("hello");
    LogError("bad thing");
    std::string out = ::testing::internal::GetCapturedStdout();
    // The mark is added only on output, and errors are echoed to stdout along with plain lines.
    EXPECT_EQ(out, "hello\nERROR: bad thing\n");
    EXPECT_EQ(qvtest::ReadText(path), "earlier\nhello\nERROR: bad thing\n");
}

TEST_F(LogTest, DefaultFileFollowsDataFolder) {
    SetDataDirOverride(dir / "one");
    UseDefaultLogFile();
    Log("first");
    // UseDefaultLogFile is not called again, so the path has to be worked out anew after the
    // folder changes.
    SetDataDirOverride(dir / "two");
    Log("second");
    EXPECT_EQ(qvtest::ReadText(dir / "one/quorvanta.log"), "first\n");
    EXPECT_EQ(qvtest::ReadText(dir / "two/quorvanta.log"), "second\n");
}

TEST_F(LogTest, UnopenableFileIsIgnored) {
    SetLogFile(dir / "missing/folder/game.log");
    Log("still captured");
    SetLogFile("");
    auto lines = TakeCapturedLines();
    // Exactly one line also shows that the failed open adds no message of its own to the capture.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "still captured");
}
