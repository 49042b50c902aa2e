// Saving and loading "data.bin": encode + crash-safe write, and read + decode with the unusable-file rules.
#include "profile/save_system.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

#include "host/log.hpp"
#include "host/platform/clock.hpp"
#include "host/platform/file.hpp"
#include "host/platform/paths.hpp"
#include "profile/game_data_obj.hpp"
#include "profile/game_data_snapshot.hpp"
#include "profile/save_codec.hpp"

namespace game {
namespace {

namespace pf = host::platform;

// Renames the unusable file out of the way. Logs the one error line either way.
SaveSystem::LoadStatus SetAside(const std::string& path, const std::string& why) {
    // An empty name means none was free; the rename is then skipped and the file stays at its own
    // path.
    const std::string aside = pf::KeptAsideName(path);
    if (!aside.empty() && std::rename(path.c_str(), aside.c_str()) == 0) {
        host::LogErrorLine("save file " + path + " holds no usable profile (" + why + "); kept as " + aside +
                           ", starting a new profile");
        return SaveSystem::LoadStatus::SetAside;
    }
    // errno is read before the log call, since a later library call may overwrite the reason the
    // rename failed.
    const std::string reason = aside.empty() ? std::string("no free name") : std::strerror(errno);
    host::LogErrorLine("save file " + path + " holds no usable profile (" + why + ") and could not be kept aside (" +
                       reason + "); playing without saving");
    // The bad file still sits at the save path, so the result is Locked and not SetAside: a later
    // save would replace the only copy.
    return SaveSystem::LoadStatus::Locked;
}

}  // namespace

std::string SaveSystem::SavePath() { return pf::DataPath("data.bin"); }

bool SaveSystem::SaveGame(const GameDataObj& source) {
    const std::string path = SavePath();
    // One snapshot is both checked and encoded, so the bytes written come from the very record
    // that passed.
    const GameData record = MakeGameData(source);
    // A record the next start could not load would cost the player the whole profile; keep the last good one.
    if (auto why = save::ValidateGameData(record)) {
        host::LogErrorLine("save file " + path + ": not saving an unusable profile (" + *why + ")");
        return false;
    }
    const std::vector<std::uint8_t> bytes = save::EncodeGameData(record);
    std::string error;
    if (!pf::WriteFileAtomic(path, bytes, &error)) {
        host::LogErrorLine("save file " + path + ": cannot write (" + error + ")");
        return false;
    }
    return true;
}

std::optional<GameData> SaveSystem::LoadGame() { return LoadGameChecked().data; }

SaveSystem::LoadOutcome SaveSystem::LoadGameChecked() {
    const std::string path = SavePath();
    // An exception from Load leaves it unknown what the file holds, so both handlers end in
    // Locked, which forbids writing over it.
    try {
        return Load(path);
    } catch (const std::exception& e) {
        host::LogErrorLine("save file " + path + ": cannot read (" + e.what() + "); playing without saving");
    } catch (...) {
        host::LogErrorLine("save file " + path + ": cannot read; playing without saving");
    }
    return LoadOutcome{LoadStatus::Locked, std::nullopt};
}

SaveSystem::LoadOutcome SaveSystem::Load(const std::string& path) {
    // Runs on each load before the file is read, so it also happens on a first run that ends in
    // NoFile.
    pf::RemoveStaleTemporaries(path);
    pf::ReadResult r = pf::ReadFile(path, kMaxSaveBytes);
    LoadOutcome out;
    switch (r.status) {
        case pf::ReadResult::Status::Missing:
            out.status = LoadStatus::NoFile;
            return out;
        case pf::ReadResult::Status::Unreadable:
            host::LogErrorLine("save file " + path + ": cannot read (" + r.error + "); playing without saving");
            out.status = LoadStatus::Locked;
            return out;
        // The read stops at kMaxSaveBytes (1 << 20, or 1048576 bytes), so there is nothing to
        // decode. SetAside picks the status: SetAside if the rename worked, Locked if not.
        case pf::ReadResult::Status::TooLarge:
            out.status = SetAside(path, r.error);
            return out;
        case pf::ReadResult::Status::Ok:
            break;
    }
    // Only Ok together with a record counts as loaded. NotGameData, Malformed and Invalid all take
    // the path below, where the file is renamed and the profile starts anew.
    save::DecodeResult d = save::DecodeGameData(r.bytes);
    if (d.status == save::DecodeStatus::Ok && d.data) {
        out.status = LoadStatus::Loaded;
        out.data = std::move(d.data);
        return out;
    }
    // The reason is the status text, followed by a colon and the decoder's error when it gave one.
    out.status = SetAside(path, std::string(save::ToString(d.status)) + (d.error.empty() ? "" : ": " + d.error));
    return out;
}

}  // namespace game
