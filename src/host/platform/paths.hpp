// The per-user data folder: where the preference store, save files and the log live.
// The game's --data-dir sets an override; otherwise SDL's per-user preference folder is used.
// Also the game's read-only files (its font, icons): found next to the executable in the build tree
// (data/) or, installed, in the share folder beside its bin folder (../share/quorvanta/).
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace host::platform {

// Sets the data folder (the game's --data-dir). An empty string goes back to the per-user default.
// Trailing slashes are dropped. Takes effect for the next DataDir() call.
void SetDataDirOverride(std::string dir);

// The data folder without a trailing slash: the override, else SDL_GetPrefPath("Quorvanta", "Quorvanta").
// The folder (with its parents) is created if missing; a failure to create it logs one error line.
const std::string& DataDir();

// DataDir() + "/" + fileName.
std::string DataPath(std::string_view fileName);

// The folders searched for the game's read-only files, in order: QV_RESOURCE_DIR when set, then
// <executable folder>/data (the build tree), then <executable folder>/../share/quorvanta (installed; the path given without
// the "..").
std::vector<std::string> ResourceDirs();

// The path of a read-only file (e.g. "fonts/Comfortaa-Bold.ttf") in the first of ResourceDirs() holding it;
// empty when none does.
std::string ResourcePath(std::string_view relative);

// Creates `dir` and any missing parents (like mkdir -p). True if it exists as a folder afterwards.
bool MakeDirs(const std::string& dir, std::string* error = nullptr);

}  // namespace host::platform
