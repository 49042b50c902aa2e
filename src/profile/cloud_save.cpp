// The keeper's cloud half: opening the saved game "QuorvantaSave" to read or to write it, the answers to the
// open, the read and the commit, and copying a cloud record into the live profile. Answers reach the keeper
// only while its object lives.
#include <utility>

#include "host/log.hpp"
#include "host/platform/clock.hpp"
#include "host/platform/prefs.hpp"
#include "profile/game_data_obj.hpp"
#include "profile/game_data_snapshot.hpp"
#include "profile/save_codec.hpp"

namespace game {

namespace pf = host::platform;

namespace {

GameDataObj* Alive(const host::Ref<GameDataObj>& keeper) {
    GameDataObj* k = keeper.get();
    return k && k->gameObject() && !k->gameObject()->destroyed() ? k : nullptr;
}

}  // namespace

void GameDataObj::OpenSave(bool saving) {
    if (!IsSignedIn()) return;
    if (!savedGameClient) {
        host::LogErrorLine("cloud save: the game services offer no saved games");
        return;
    }
    isSaving = saving;
    savedGameClient.open(kSavedGameName, [keeper = host::Ref<GameDataObj>(this)](SavedGameStatus status,
                                                                                 const SavedGameMeta& meta) {
        if (GameDataObj* k = Alive(keeper)) k->SaveGameOpened(status, meta);
    });
}

void GameDataObj::SaveGameOpened(SavedGameStatus status, const SavedGameMeta& meta) {
    if (status != SavedGameStatus::Success) {
        if (!isSaving) FallBackToLocalProfile();
        return;
    }
    if (!savedGameClient) return;
    const host::Ref<GameDataObj> keeper(this);
    if (!isSaving) {
        savedGameClient.read(meta, [keeper](SavedGameStatus s, const std::vector<std::uint8_t>& data) {
            if (GameDataObj* k = Alive(keeper)) k->SaveRead(s, data);
        });
        return;
    }
    // The profile as it is now, not as it was when the save was asked for.
    std::vector<std::uint8_t> bytes = ObjectToByteArray(MakeGameData(*this));
    const std::string description = "Saved at " + pf::GetClock().LocalDateTimeText();
    savedGameClient.commit(meta, description, std::move(bytes), [keeper](SavedGameStatus s, const SavedGameMeta& m) {
        if (GameDataObj* k = Alive(keeper)) k->SaveUpdate(s, m);
    });
}

void GameDataObj::SaveRead(SavedGameStatus status, const std::vector<std::uint8_t>& data) {
    if (status != SavedGameStatus::Success) {
        FallBackToLocalProfile();
        return;
    }
    if (data.empty()) {
        // Never written: play on with the local profile; the next save writes it to the cloud.
        LoadGameData();
        isLoaded = true;
        return;
    }
    std::string unreadable;
    const std::optional<GameData> record = ByteArrayToObject(data, &unreadable);
    // Bytes that cannot be read at all go the way of a record of another class: the profile starts its coins
    // and present clock again and is written back.
    if (!unreadable.empty()) host::LogErrorLine("cloud save: the saved game cannot be read (" + unreadable + ")");
    LoadCloudGameData(record);
    if (record) host::LogLine("Load success");
}

void GameDataObj::SaveUpdate(SavedGameStatus status, const SavedGameMeta& /*meta*/) {
    if (status == SavedGameStatus::Success) host::LogLine("Save success");
}

void GameDataObj::LoadCloudGameData(const std::optional<GameData>& data) {
    // Stored every second, so at most about a second old: no catch-up.
    presentSec = pf::Prefs().GetInt("presentSec");
    timestamp = pf::Prefs().GetInt("timestamp");
    if (!data) {
        presentSec = kPresentSeconds;
        timestamp = SecondsSinceEpochStart();
        coinNo = 10;
        SaveData();
    } else {
        CopyFromRecord(*data);
    }
    isLoaded = true;
}

// A signed-in player whose cloud profile could not be opened or read would otherwise wait for ever: play goes
// on with the local profile, as it does after a failed sign-in. Nothing happens once the profile is loaded.
void GameDataObj::FallBackToLocalProfile() {
    if (isLoaded) return;
    host::LogLine("Cloud profile unavailable, playing with the local profile");
    LoadGameData();
    isLoaded = true;
}

std::vector<std::uint8_t> GameDataObj::ObjectToByteArray(const GameData& data) { return save::EncodeGameData(data); }

std::optional<GameData> GameDataObj::ByteArrayToObject(const std::vector<std::uint8_t>& arrBytes,
                                                       std::string* unreadable) {
    save::DecodeResult r = save::DecodeGameData(arrBytes);
    if (unreadable) {
        const bool broken = r.status == save::DecodeStatus::Malformed || r.status == save::DecodeStatus::Invalid;
        *unreadable = broken ? std::string(save::ToString(r.status)) + ": " + r.error : std::string();
    }
    if (r.status != save::DecodeStatus::Ok) return std::nullopt;
    return std::move(r.data);
}

}  // namespace game
