// The data folder: override with parents created, trailing slashes dropped, SDL's per-user default, and a
// folder that can't be made.
#include "host/platform/log.hpp"
#include "host/platform/paths.hpp"
#include "test_support.hpp"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace host::platform;

namespace {

bool IsDir(const std::string& p) {
    struct stat st{};
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

class PathsTest : public ::testing::Test {
protected:
    void TearDown() override { SetDataDirOverride(qvtest::TestDataDir()); }
    qvtest::TempDir dir;
};

}  // namespace

TEST_F(PathsTest, OverrideIsCreatedWithParents) {
    SetDataDirOverride(dir / "a/b/c//");
    EXPECT_EQ(DataDir(), dir / "a/b/c");
    EXPECT_TRUE(IsDir(dir / "a/b/c"));
    EXPECT_EQ(DataPath("prefs.txt"), dir / "a/b/c/prefs.txt");
}

TEST_F(PathsTest, DefaultIsSdlPrefPathWithoutTrailingSlash) {
    const char* old = std::getenv("XDG_DATA_HOME");
    std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", dir.Path().c_str(), 1);
    SetDataDirOverride("");
    std::string got = DataDir();
    if (old) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(got, dir / "Quorvanta/Quorvanta");
    EXPECT_TRUE(IsDir(got));
}

TEST_F(PathsTest, UncreatableFolderLogsOneError) {
    qvtest::WriteText(dir / "file", "x");
    SetLogFile("");
    TakeCapturedLines();
    SetDataDirOverride(dir / "file/sub");
    EXPECT_EQ(DataDir(), dir / "file/sub");
    auto lines = TakeCapturedLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].error);
    EXPECT_NE(lines[0].text.find(dir / "file/sub"), std::string::npos) << lines[0].text;
}
