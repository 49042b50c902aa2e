// Resolves and creates the per-user data folder once, caching the result until the override changes; finds the
// game's read-only files beside the executable.
#include "host/platform/paths.hpp"

#include "host/platform/log.hpp"

#include <SDL.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace host::platform {
namespace {

struct PathState {
    std::string override_;
    std::string resolved;
    bool valid = false;
};

PathState& State() {
    static PathState s;
    return s;
}

std::string StripTrailingSlashes(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

bool IsDir(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool MakeDirs(const std::string& dir, std::string* error) {
    if (dir.empty()) {
        if (error) *error = "empty folder name";
        return false;
    }
    // Walk every prefix ending just before a '/', then the whole path.
    for (std::size_t pos = 1; pos <= dir.size(); ++pos) {
        if (pos != dir.size() && dir[pos] != '/') continue;
        std::string prefix = dir.substr(0, pos);
        if (::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) {
            if (error) *error = "cannot create " + prefix + ": " + std::strerror(errno);
            return false;
        }
    }
    if (!IsDir(dir)) {
        if (error) *error = dir + " exists but is not a folder";
        return false;
    }
    return true;
}

void SetDataDirOverride(std::string dir) {
    PathState& s = State();
    s.override_ = StripTrailingSlashes(std::move(dir));
    s.valid = false;
}

const std::string& DataDir() {
    PathState& s = State();
    if (s.valid) return s.resolved;
    if (!s.override_.empty()) {
        s.resolved = s.override_;
    } else if (char* pref = SDL_GetPrefPath("Quorvanta", "Quorvanta")) {
        s.resolved = StripTrailingSlashes(pref);
        SDL_free(pref);
    } else {
        // No home folder to be found: fall back to the working folder rather than failing every write.
        s.resolved = ".";
    }
    s.valid = true;  // set before logging: the log itself asks for DataDir()
    std::string error;
    if (!MakeDirs(s.resolved, &error)) LogError("data folder: " + error);
    return s.resolved;
}

std::vector<std::string> ResourceDirs() {
    std::vector<std::string> dirs;
    if (const char* env = std::getenv("QV_RESOURCE_DIR"); env && *env) dirs.push_back(StripTrailingSlashes(env));
    if (char* base = SDL_GetBasePath()) {  // the executable's folder, with a trailing slash
        const std::string exe = base;
        SDL_free(base);
        dirs.push_back(exe + "data");
        dirs.push_back(std::filesystem::path(exe + "../share/quorvanta").lexically_normal().string());
    }
    return dirs;
}

std::string ResourcePath(std::string_view relative) {
    for (const std::string& dir : ResourceDirs()) {
        std::string path = dir + "/" + std::string(relative);
        struct stat st{};
        if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return path;
    }
    return {};
}

std::string DataPath(std::string_view fileName) {
    std::string path = DataDir();
    path += '/';
    path += fileName;
    return path;
}

}  // namespace host::platform
