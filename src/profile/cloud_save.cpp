// The keeper's cloud half: opening the saved game "QuorvantaSave" to read or to write it, the answers to the
// open, the read and the commit, and copying a cloud record into the live profile. Each open carries its own
// purpose and the sign-in it belongs to; answers reach the keeper only while its object lives. Nothing is
// committed for a sign-in before its cloud profile has been read, and the quit save waits briefly for its
// commit, keeping the snapshot on this device when the cloud could not take it.
#include <cmath>
#include <filesystem>
#include <memory>
#include <utility>

#include "host/log.hpp"
#include "host/platform/clock.hpp"
#include "host/platform/file.hpp"
#include "host/platform/paths.hpp"
#include "host/platform/prefs.hpp"
#include "profile/game_data_obj.hpp"
#include "profile/game_data_snapshot.hpp"
#include "profile/pending_quit_save.hpp"
#include "profile/save_codec.hpp"
#include "profile/save_system.hpp"

namespace game {

namespace pf = host::platform;

namespace {

GameDataObj* Alive(const host::Ref<GameDataObj>& keeper) {
    GameDataObj* k = keeper.get();
    return k && k->gameObject() && !k->gameObject()->destroyed() ? k : nullptr;
}

double UtcNow() { return pf::GetClock().UtcNowSeconds(); }

std::string Account() {
    if (!GameDataObj::savedGameClient.account) return {};
    try {
        return GameDataObj::savedGameClient.account();
    } catch (...) {
        return {};
    }
}

}  // namespace

void GameDataObj::BeginCloudSession() {
    ++cloudSession_;
    cloudState_ = CloudState::None;
    readInFlight_ = false;
}

void GameDataObj::EndCloudSession() { BeginCloudSession(); }

void GameDataObj::OpenSave(bool saving) { StartOpen(saving, {}); }

void GameDataObj::StartOpen(bool saving, CommitDone done) {
    auto finish = [&done](bool ok) {
        if (done) done(ok);
    };
    if (!IsSignedIn()) return finish(false);
    if (!savedGameClient) {
        host::LogErrorLine("cloud save: the game services offer no saved games");
        return finish(false);
    }
    isSaving = saving;  // the latest request's purpose; each answer goes by its own
    if (!saving) {
        if (cloudState_ == CloudState::None) cloudState_ = CloudState::Waiting;
        readInFlight_ = true;
        lastReadAttempt_ = UtcNow();
    }
    const std::uint64_t session = cloudSession_;
    savedGameClient.open(kSavedGameName, [keeper = host::Ref<GameDataObj>(this), saving, session,
                                          done = std::move(done)](SavedGameStatus status, const SavedGameMeta& meta) {
        if (GameDataObj* k = Alive(keeper))
            k->OnSaveOpened(saving, session, status, meta, done);
        else if (done)
            done(false);
    });
}

void GameDataObj::SaveGameOpened(SavedGameStatus status, const SavedGameMeta& meta) {
    OnSaveOpened(isSaving, cloudSession_, status, meta, {});
}

void GameDataObj::OnSaveOpened(bool saving, std::uint64_t session, SavedGameStatus status, const SavedGameMeta& meta,
                               CommitDone done) {
    auto finish = [&done](bool ok) {
        if (done) done(ok);
    };
    if (session != cloudSession_) return finish(false);  // opened for a sign-in that has ended
    if (!saving) {
        if (status != SavedGameStatus::Success) {
            readInFlight_ = false;
            FallBackToLocalProfile();
            return;
        }
        if (!savedGameClient) return;
        savedGameClient.read(meta, [keeper = host::Ref<GameDataObj>(this), session, meta](
                                       SavedGameStatus s, const std::vector<std::uint8_t>& data) {
            if (GameDataObj* k = Alive(keeper)) k->OnSaveRead(session, meta, s, data);
        });
        return;
    }
    if (status != SavedGameStatus::Success || !savedGameClient) return finish(false);
    // A write for a sign-in whose cloud profile is not in play would put another profile over the cloud's.
    if (cloudState_ != CloudState::InPlay) return finish(false);
    // The profile as it is now, not as it was when the save was asked for.
    std::vector<std::uint8_t> bytes = ObjectToByteArray(MakeGameData(*this));
    const std::string description = "Saved at " + pf::GetClock().LocalDateTimeText();
    savedGameClient.commit(meta, description, std::move(bytes),
                           [keeper = host::Ref<GameDataObj>(this), done](SavedGameStatus s, const SavedGameMeta& m) {
                               if (GameDataObj* k = Alive(keeper)) k->SaveUpdate(s, m);
                               if (done) done(s == SavedGameStatus::Success);
                           });
}

void GameDataObj::SaveRead(SavedGameStatus status, const std::vector<std::uint8_t>& data) {
    OnSaveRead(cloudSession_, SavedGameMeta{}, status, data);
}

void GameDataObj::OnSaveRead(std::uint64_t session, const SavedGameMeta& meta, SavedGameStatus status,
                             const std::vector<std::uint8_t>& data) {
    if (session != cloudSession_) return;  // read for a sign-in that has ended
    readInFlight_ = false;
    // One read per sign-in decides; a later one would put the cloud's older copy over progress made since.
    if (cloudState_ == CloudState::InPlay || cloudState_ == CloudState::Refused) return;
    if (status != SavedGameStatus::Success) {
        FallBackToLocalProfile();
        return;
    }
    if (data.empty()) {
        // Never written: play on with the local profile; the next save writes it to the cloud.
        cloudState_ = CloudState::InPlay;
        LoadGameData();
        isLoaded = true;
        ApplyPendingQuitSave(meta);
        return;
    }
    std::string unreadable;
    const std::optional<GameData> record = ByteArrayToObject(data, &unreadable);
    if (!unreadable.empty()) {
        // Bytes the game cannot read are nobody's profile to overwrite: they stay in the cloud as they are.
        cloudState_ = CloudState::Refused;
        host::LogErrorLine("cloud save: the saved game cannot be read (" + unreadable +
                           "); playing with the local profile, the cloud save is left as it is");
        isLoaded = true;
        return;
    }
    cloudState_ = CloudState::InPlay;
    LoadCloudGameData(record);
    if (record) host::LogLine("Load success");
    ApplyPendingQuitSave(meta);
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

// A signed-in player whose cloud profile could not be opened or read plays on with the local profile, which
// is the one in play until a read succeeds; the read is tried again later.
void GameDataObj::FallBackToLocalProfile() {
    if (cloudState_ != CloudState::Waiting && cloudState_ != CloudState::None) return;
    host::LogLine("Cloud profile unavailable, playing with the local profile");
    isLoaded = true;
}

void GameDataObj::RetryCloudRead() {
    if (!IsSignedIn() || readInFlight_) return;
    if (cloudState_ != CloudState::None && cloudState_ != CloudState::Waiting) return;
    const double now = UtcNow();
    if (cloudState_ == CloudState::Waiting && now >= lastReadAttempt_ && now - lastReadAttempt_ < kCloudReadRetrySeconds)
        return;
    OpenSave(false);
}

// ---------------------------------------------------------------- quit save

std::string GameDataObj::PendingQuitSavePath(const std::string& account) {
    return pf::DataPath(PendingQuitSaveFileName(account));
}

void GameDataObj::QuitSaveToCloud() {
    const GameData snapshot = MakeGameData(*this);
    const double stamp = UtcNow();
    struct Outcome {
        bool finished = false;
        bool committed = false;
    };
    auto outcome = std::make_shared<Outcome>();
    StartOpen(true, [outcome](bool committed) {
        outcome->finished = true;
        outcome->committed = committed;
    });
    if (!outcome->finished && savedGameClient.waitFor) {
        try {
            savedGameClient.waitFor([outcome] { return outcome->finished; }, kQuitCommitWaitSeconds);
        } catch (...) {
        }
    }
    if (outcome->finished && outcome->committed) return;
    KeepPendingQuitSave(snapshot, stamp);
}

void GameDataObj::KeepPendingQuitSave(const GameData& snapshot, double stampUtc) {
    const std::string account = Account();
    if (account.empty()) {
        host::LogErrorLine("cloud save: the quit save did not reach the cloud and no account is known; it is lost");
        return;
    }
    const std::string path = PendingQuitSavePath(account);
    std::string error;
    if (!pf::WriteFileAtomic(path, EncodePendingQuitSave({account, stampUtc, ObjectToByteArray(snapshot)}), &error)) {
        host::LogErrorLine("cloud save: the quit save did not reach the cloud and cannot be kept (" + error + ")");
        return;
    }
    host::LogLine("Cloud save unfinished at quit, kept on this device until the next sign-in");
}

void GameDataObj::ApplyPendingQuitSave(const SavedGameMeta& meta) {
    const std::string account = Account();
    if (account.empty()) return;
    const std::string path = PendingQuitSavePath(account);
    pf::ReadResult file = pf::ReadFile(path);
    if (file.status == pf::ReadResult::Status::Missing) return;
    std::error_code ec;
    std::filesystem::remove(path, ec);
    std::string error;
    std::optional<PendingQuitSave> pending;
    if (file.status == pf::ReadResult::Status::Ok) pending = DecodePendingQuitSave(file.bytes, &error);
    else error = file.error;
    std::optional<GameData> record;
    if (pending && pending->account == account) {
        save::DecodeResult r = save::DecodeGameData(pending->data);
        if (r.status == save::DecodeStatus::Ok) record = std::move(r.data);
        else error = std::string(save::ToString(r.status)) + ": " + r.error;
    } else if (pending) {
        error = "kept for another account";
    }
    if (!record) {
        host::LogErrorLine("cloud save: the quit save kept on this device cannot be used (" + error + "); removed");
        return;
    }
    if (!(pending->stampUtc > meta.lastModified)) {
        host::LogLine("Cloud save is newer than the quit save kept on this device; the kept one is dropped");
        return;
    }
    CopyFromRecord(*record);
    isLoaded = true;
    host::LogLine("Quit save kept on this device is newer than the cloud save; restored and saved to the cloud");
    SaveData();
}

std::vector<std::uint8_t> GameDataObj::ObjectToByteArray(const GameData& data) { return save::EncodeGameData(data); }

std::optional<GameData> GameDataObj::ByteArrayToObject(const std::vector<std::uint8_t>& arrBytes,
                                                       std::string* unreadable) {
    save::DecodeResult r = save::DecodeGameData(arrBytes);
    if (unreadable) {
        const bool broken = r.status == save::DecodeStatus::Malformed || r.status == save::DecodeStatus::Invalid;
        *unreadable = broken ? std::string(save::ToString(r.status)) + ": " + r.error : std::string();
        if (broken && unreadable->size() <= std::string(save::ToString(r.status)).size() + 2)
            *unreadable = save::ToString(r.status);
    }
    if (r.status != save::DecodeStatus::Ok) return std::nullopt;
    return std::move(r.data);
}

}  // namespace game
