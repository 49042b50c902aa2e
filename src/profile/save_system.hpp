// The local save file "data.bin" in the data folder: one encoded GameData record, written whole through a
// temporary file and a rename so that a crash leaves either the old or the new record, never a torn one.
// A file that holds no usable record is kept aside under a name of its own before anything replaces it.
#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "profile/game_data.hpp"

namespace game {

class GameDataObj;

class SaveSystem {
public:
    // What a load found, for the keeper: whether the file may be written over afterwards.
    enum class LoadStatus {
        Loaded,    // a usable record
        NoFile,    // nothing there: a first run
        SetAside,  // the file held no usable record and was renamed to data.bin.corrupt-<UTC time>
        Locked,    // the file exists but could not be read (or kept aside): it must not be written over
    };
    struct LoadOutcome {
        LoadStatus status = LoadStatus::NoFile;
        std::optional<GameData> data;  // set when Loaded
    };

    // Snapshots `source` and writes it over "data.bin". False (with one error line logged) when it could not
    // be written; the old file is then untouched.
    static bool SaveGame(const GameDataObj& source);
    // The record in "data.bin", or none (no file, or no usable record in it).
    static std::optional<GameData> LoadGame();
    // LoadGame with the reason when there is no record.
    static LoadOutcome LoadGameChecked();

    static std::string SavePath();  // DataPath("data.bin")

    // A real save file is under a kilobyte; anything past this is set aside unread.
    static constexpr std::size_t kMaxSaveBytes = std::size_t{1} << 20;

private:
    static LoadOutcome Load(const std::string& path);
};

}  // namespace game
