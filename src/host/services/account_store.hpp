// The stand-in game services' storage on this device, a SQLite database in the data folder: the accounts that
// signed in here (and whether silent sign-in may use them), each account's saved games and the leaderboards'
// best scores. Every query is a prepared statement with bound parameters. A failure logs one error line and
// answers "failed" (also when the store is locked, after a few milliseconds); a file that is not a database is set aside and a new one is started.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace host::services {

struct StoredSavedGame {
    std::vector<std::uint8_t> data;  // empty for a saved game never written
    std::string description;
    double modifiedUtc = 0;          // seconds since 1970 (UTC) of the last write; 0 for one never written
};

struct ScoreEntry {
    std::string account;
    std::int64_t score = 0;
};

class AccountStore {
public:
    // The store is queried on the game thread: a store another program holds locked answers "failed" after
    // these few milliseconds, like a network service that is busy, instead of stalling the frame.
    static constexpr int kBusyTimeoutMs = 4;

    AccountStore() = default;
    ~AccountStore() { Close(); }
    AccountStore(const AccountStore&) = delete;
    AccountStore& operator=(const AccountStore&) = delete;

    // Opens (creating if missing) the database at `path` and its tables.
    bool Open(const std::string& path);
    void Close();
    bool isOpen() const { return db_ != nullptr; }

    // The account that signed in last and has not signed out since, if any.
    std::optional<std::string> RememberedAccount();
    // A sign-in: the account is kept and silent sign-in may use it.
    bool Remember(std::string_view account, double nowUtc);
    // A sign-out: silent sign-in no longer uses the account; its saved games and scores stay.
    bool Forget(std::string_view account);

    // Creates an empty saved game of that name when there is none, then reads it.
    std::optional<StoredSavedGame> OpenSavedGame(std::string_view account, std::string_view name);
    std::optional<StoredSavedGame> ReadSavedGame(std::string_view account, std::string_view name);
    // Replaces the payload; the description too when one is given.
    bool WriteSavedGame(std::string_view account, std::string_view name, std::span<const std::uint8_t> data,
                        std::optional<std::string_view> description, double nowUtc);

    // Keeps the better of the stored score and this one.
    bool ReportScore(std::string_view leaderboard, std::string_view account, std::int64_t score, double nowUtc);
    // Best first; on equal scores the one posted first.
    std::optional<std::vector<ScoreEntry>> TopScores(std::string_view leaderboard, int limit);

private:
    bool OpenOnce(const std::string& path, bool* notADatabase);
    bool CreateTables(bool* notADatabase);
    std::optional<StoredSavedGame> ReadInRequest(std::string_view account, std::string_view name);
    void Fail(const char* what);

    sqlite3* db_ = nullptr;
};

}  // namespace host::services
