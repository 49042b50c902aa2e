// The data folder: override with parents created, trailing slashes dropped, SDL's per-user default, and a
// folder that can't be made.
#include "host/platform/log.hpp"
#include "host/platform/paths.hpp"
#include "test_support.hpp"

#include <cstdlib>
#include <string>
#include <vector>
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

// Read-only files: the QV_RESOURCE_DIR folder comes first, then the executable's data/ and ../share/quorvanta;
// a name no folder holds (or a folder of that name) gives an empty path. Installed lookups run in the package test.
TEST_F(PathsTest, ResourcePathSearchesTheFoldersInOrder) {
    ASSERT_TRUE(MakeDirs(dir / "fonts/sub"));
    qvtest::WriteText(dir / "fonts/a.ttf", "font");
    ::setenv("QV_RESOURCE_DIR", (dir.Path() + "/").c_str(), 1);
    const std::vector<std::string> dirs = ResourceDirs();
    const std::string found = ResourcePath("fonts/a.ttf");
    const std::string missing = ResourcePath("fonts/none.ttf");
    const std::string folder = ResourcePath("fonts/sub");
    ::unsetenv("QV_RESOURCE_DIR");
    ASSERT_EQ(dirs.size(), 3u);
    EXPECT_EQ(dirs[0], dir.Path());
    EXPECT_TRUE(dirs[1].ends_with("/data")) << dirs[1];
    EXPECT_TRUE(dirs[2].ends_with("/share/quorvanta")) << dirs[2];
    EXPECT_EQ(dirs[2].find(".."), std::string::npos) << dirs[2];
    EXPECT_EQ(found, dir / "fonts/a.ttf");
    EXPECT_EQ(missing, "");
    EXPECT_EQ(folder, "");
    EXPECT_EQ(ResourceDirs().size(), 2u);
}
