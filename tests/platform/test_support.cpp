// Scratch folders, file helpers, and a global environment that points the data folder (and so the log file)
// at a scratch folder and silences the stdout echo for the whole test binary.
#include "test_support.hpp"

#include "host/platform/log.hpp"
#include "host/platform/paths.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace qvtest {

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/qv-platform-XXXXXX";
    if (!::mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Tests may leave read-only folders behind; make them writable again first.
    for (auto& e : std::filesystem::recursive_directory_iterator(path_, ec))
        if (e.is_directory(ec)) std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::vector<std::string> ListDir(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(dir, ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

namespace {
TempDir* g_dataDir = nullptr;

class PlatformEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        g_dataDir = new TempDir;
        host::platform::SetDataDirOverride(g_dataDir->Path());
        host::platform::SetLogEcho(false);
    }
    void TearDown() override {
        host::platform::SetLogFile("");
        delete g_dataDir;
        g_dataDir = nullptr;
    }
};

[[maybe_unused]] ::testing::Environment* const g_env =
    ::testing::AddGlobalTestEnvironment(new PlatformEnvironment);
}  // namespace

const std::string& TestDataDir() { return g_dataDir->Path(); }

}  // namespace qvtest
