// The stand-in services' SQLite store: schema, prepared statements and the few queries the services make.
#include "host/services/account_store.hpp"

#include <sqlite3.h>

#include <climits>
#include <cstdio>
#include <utility>

#include "host/log.hpp"
#include "host/platform/clock.hpp"
#include "host/platform/file.hpp"

namespace host::services {

namespace {

// One prepared statement; binding and stepping record the first failure and skip the rest.
class Statement {
public:
    // When preparation fails, stmt_ stays null, so every later bind and Step is skipped and Step
    // reports SQLITE_ERROR. Finalizing a null statement does nothing, which makes both the failure
    // path and the destructor valid without a statement.
    Statement(sqlite3* db, const char* sql) {
        if (!db || sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // The length is passed explicitly, so the view need not end in a NUL, and SQLITE_TRANSIENT
    // makes SQLite copy the bytes before the call returns. A text too long for an int marks the
    // statement failed instead of being bound with a wrapped length.
    Statement& Text(int index, std::string_view text) {
        if (Usable() && text.size() <= static_cast<std::size_t>(INT_MAX))
            Check(sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
        else
            bound_ = false;
        return *this;
    }
    // An absent text becomes SQL NULL, which a query can tell apart from an empty string with
    // COALESCE.
    Statement& OptionalText(int index, std::optional<std::string_view> text) {
        if (text) return Text(index, *text);
        if (Usable()) Check(sqlite3_bind_null(stmt_, index));
        return *this;
    }
    Statement& Int(int index, std::int64_t value) {
        if (Usable()) Check(sqlite3_bind_int64(stmt_, index, value));
        return *this;
    }
    Statement& Real(int index, double value) {
        if (Usable()) Check(sqlite3_bind_double(stmt_, index, value));
        return *this;
    }
    Statement& Blob(int index, std::span<const std::uint8_t> bytes) {
        // A non-null pointer keeps an empty payload a zero-length blob rather than NULL.
        static const std::uint8_t kEmpty = 0;
        if (Usable())
            Check(sqlite3_bind_blob64(stmt_, index, bytes.empty() ? &kEmpty : bytes.data(),
                                      static_cast<sqlite3_uint64>(bytes.size()), SQLITE_TRANSIENT));
        return *this;
    }

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return Usable() ? sqlite3_step(stmt_) : SQLITE_ERROR; }
    // Only SQLITE_DONE counts as success, so this is for statements that return no rows; a query
    // that yields a row would be reported as failed.
    bool Run() { return Step() == SQLITE_DONE; }

    // The column readers need a preceding Step that returned SQLITE_ROW. The text is fetched
    // before its byte count so that the count refers to the UTF-8 form, and using the count keeps
    // any embedded NUL characters. The result is a copy that outlives the statement.
    std::string ColumnText(int column) const {
        const unsigned char* t = sqlite3_column_text(stmt_, column);
        return t ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                 : std::string();
    }
    // SQLite returns a null pointer for a zero-length blob, so an empty payload and NULL both come
    // back as an empty vector.
    std::vector<std::uint8_t> ColumnBlob(int column) const {
        const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_, column));
        const int n = sqlite3_column_bytes(stmt_, column);
        return p && n > 0 ? std::vector<std::uint8_t>(p, p + n) : std::vector<std::uint8_t>();
    }
    std::int64_t ColumnInt(int column) const { return sqlite3_column_int64(stmt_, column); }
    double ColumnReal(int column) const { return sqlite3_column_double(stmt_, column); }

private:
    bool Usable() const { return stmt_ && bound_; }
    // A failure sticks: once bound_ is false, no later successful bind can set it again, so a
    // chain of binds needs only one check, at Step or Run.
    void Check(int rc) { bound_ = bound_ && rc == SQLITE_OK; }
    sqlite3_stmt* stmt_ = nullptr;
    bool bound_ = true;
};

// One request to the store, as one transaction that holds the write lock from its start: a store another
// program is using answers the whole request with a failure after the busy timeout, reads included (with the
// write-ahead log, readers would otherwise never see the lock), like a busy service.
class Request {
public:
    explicit Request(sqlite3* db) : db_(db) {
        began_ = db_ && sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // Leaving scope without a successful Commit undoes everything, so early returns need no
    // cleanup of their own. Requests that only read end this way too, with nothing to lose.
    ~Request() {
        if (began_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

    bool began() const { return began_; }
    bool Commit() {
        if (!began_) return false;
        // Cleared first so that the destructor does not roll back a second time. A COMMIT that
        // fails can leave the transaction open, and the next BEGIN on this connection would then
        // be refused, hence the explicit ROLLBACK below.
        began_ = false;
        if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }

private:
    sqlite3* db_;
    bool began_ = false;
};

// The ON CONFLICT clauses further down name exactly these primary keys, so changing a key means
// changing its upsert as well. IF NOT EXISTS leaves an existing table as it is, so a column edited
// here does not reach stores already created.
constexpr const char* kSchema[] = {
    "CREATE TABLE IF NOT EXISTS accounts ("
    " name TEXT PRIMARY KEY NOT NULL,"
    " remembered INTEGER NOT NULL DEFAULT 0,"
    " last_sign_in REAL NOT NULL DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS saved_games ("
    " account TEXT NOT NULL,"
    " name TEXT NOT NULL,"
    " data BLOB NOT NULL,"
    " description TEXT NOT NULL,"
    " modified REAL NOT NULL,"
    " PRIMARY KEY (account, name))",
    "CREATE TABLE IF NOT EXISTS scores ("
    " leaderboard TEXT NOT NULL,"
    " account TEXT NOT NULL,"
    " score INTEGER NOT NULL,"
    " posted REAL NOT NULL,"
    " PRIMARY KEY (leaderboard, account))",
};

}  // namespace

// Only a file that SQLite reports as corrupt or not a database is renamed and replaced. Other
// failures, such as a locked store or a path that cannot be opened, return false and leave the
// file in place. OpenOnce has already closed its handle when the rename happens.
bool AccountStore::Open(const std::string& path) {
    Close();
    bool notADatabase = false;
    if (OpenOnce(path, &notADatabase)) return true;
    if (!notADatabase) return false;
    // Not a database (or a damaged one): keep it aside for a look later and start again.
    const std::string aside = platform::KeptAsideName(path);
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        LogErrorLine("services: the account store " + path + " is damaged and could not be set aside");
        return false;
    }
    LogErrorLine("services: the account store was damaged; kept as " + aside + ", starting a new one");
    return OpenOnce(path, &notADatabase);
}

bool AccountStore::OpenOnce(const std::string& path, bool* notADatabase) {
    // SQLite opens files lazily, so a damaged file usually passes this call and shows up only when
    // CreateTables first reads it. A failed open can still hand back a handle, which supplies the
    // error text for Fail and must then be closed.
    const int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        Fail("open");
        Close();
        return false;
    }
    // Set before the tables are created, so that CreateTables already waits for another program's
    // lock instead of failing at once.
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
#ifndef __EMSCRIPTEN__
    // A write-ahead log synced only at checkpoints: a commit appends to the log without waiting for the disk,
    // which keeps the frame free of full syncs; a crash loses at most the last commits, never the store.
    // (The browser's file system has no shared memory for the log's index, so it keeps the rollback journal.)
    // A store another program holds locked keeps its journal; the next open switches it.
    sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
#endif
    if (!CreateTables(notADatabase)) {
        Close();
        return false;
    }
    return true;
}

bool AccountStore::CreateTables(bool* notADatabase) {
    for (const char* sql : kSchema) {
        Statement s(db_, sql);
        if (!s.Run()) {
            // Read before any other call on the connection can replace it. If preparation was what
            // failed, Run never reached SQLite, so the code is still the one from preparing.
            const int code = sqlite3_errcode(db_);
            *notADatabase = code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
            Fail("create tables");
            return false;
        }
    }
    return true;
}

// May be called repeatedly. With db_ null, Request never begins, so later calls fail and log "no
// database".
void AccountStore::Close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void AccountStore::Fail(const char* what) {
    LogErrorLine(std::string("services: account store ") + what + " failed: " + (db_ ? sqlite3_errmsg(db_) : "no database"));
}

std::optional<std::string> AccountStore::RememberedAccount() {
    Request request(db_);
    if (!request.began()) {
        Fail("account lookup");
        return std::nullopt;
    }
    // Several accounts can be remembered at once, and the latest sign-in wins. With A signed in at
    // 100 and B at 200 this gives B; after Forget(B) it gives A. Equal times go to the row with
    // the higher rowid.
    Statement s(db_, "SELECT name FROM accounts WHERE remembered = 1 ORDER BY last_sign_in DESC, rowid DESC LIMIT 1");
    const int rc = s.Step();
    if (rc == SQLITE_ROW) return s.ColumnText(0);
    // No remembered account is a normal answer and is not logged; the caller gets nullopt in both
    // cases.
    if (rc != SQLITE_DONE) Fail("account lookup");
    return std::nullopt;
}

bool AccountStore::Remember(std::string_view account, double nowUtc) {
    Request request(db_);
    Statement s(db_,
                "INSERT INTO accounts (name, remembered, last_sign_in) VALUES (?1, 1, ?2) "
                "ON CONFLICT (name) DO UPDATE SET remembered = 1, last_sign_in = excluded.last_sign_in");
    // The checks run left to right: without a begun transaction the statement is never stepped,
    // since it would otherwise commit on its own outside the request.
    if (request.began() && s.Text(1, account).Real(2, nowUtc).Run() && request.Commit()) return true;
    Fail("sign-in record");
    return false;
}

// Clears only the flag; the account's row, saved games and scores stay. An unknown name updates no
// rows and still returns true.
bool AccountStore::Forget(std::string_view account) {
    Request request(db_);
    Statement s(db_, "UPDATE accounts SET remembered = 0 WHERE name = ?1");
    if (request.began() && s.Text(1, account).Run() && request.Commit()) return true;
    Fail("sign-out record");
    return false;
}

// Creates an empty save with modified 0 if there is none, then reads the row back in the same
// transaction, so an existing save is returned unchanged. OR IGNORE also skips a row that breaks
// NOT NULL, which is why the empty blob must not be bound as NULL.
std::optional<StoredSavedGame> AccountStore::OpenSavedGame(std::string_view account, std::string_view name) {
    Request request(db_);
    Statement s(db_,
                "INSERT OR IGNORE INTO saved_games (account, name, data, description, modified) "
                "VALUES (?1, ?2, ?3, ?4, 0)");
    if (!request.began() || !s.Text(1, account).Text(2, name).Blob(3, {}).Text(4, "").Run()) {
        Fail("saved game create");
        return std::nullopt;
    }
    std::optional<StoredSavedGame> game = ReadInRequest(account, name);
    if (game && !request.Commit()) {
        Fail("saved game create");
        return std::nullopt;
    }
    return game;
}

std::optional<StoredSavedGame> AccountStore::ReadSavedGame(std::string_view account, std::string_view name) {
    Request request(db_);
    if (!request.began()) {
        Fail("saved game read");
        return std::nullopt;
    }
    // Unlike OpenSavedGame, a missing save is not created here and gives nullopt.
    return ReadInRequest(account, name);
}

// The caller must hold a begun Request; this neither begins nor commits one. A missing row gets
// its own log line because SQLite has no error to report for it.
std::optional<StoredSavedGame> AccountStore::ReadInRequest(std::string_view account, std::string_view name) {
    Statement s(db_, "SELECT data, description, modified FROM saved_games WHERE account = ?1 AND name = ?2");
    const int rc = s.Text(1, account).Text(2, name).Step();
    if (rc == SQLITE_ROW) return StoredSavedGame{s.ColumnBlob(0), s.ColumnText(1), s.ColumnReal(2)};
    if (rc == SQLITE_DONE)
        LogErrorLine("services: no saved game of that name");
    else
        Fail("saved game read");
    return std::nullopt;
}

bool AccountStore::WriteSavedGame(std::string_view account, std::string_view name, std::span<const std::uint8_t> data,
                                  std::optional<std::string_view> description, double nowUtc) {
    // A null ?4 means "keep the description": a new row gets an empty one and an existing row
    // keeps its own. The update tests ?4 itself because excluded.description has already been
    // turned into an empty string by then.
    Statement s(db_,
                "INSERT INTO saved_games (account, name, data, description, modified) "
                "VALUES (?1, ?2, ?3, COALESCE(?4, ''), ?5) "
                "ON CONFLICT (account, name) DO UPDATE SET data = excluded.data, "
                "description = COALESCE(?4, saved_games.description), modified = excluded.modified");
    Request request(db_);
    if (request.began() &&
        s.Text(1, account).Text(2, name).Blob(3, data).OptionalText(4, description).Real(5, nowUtc).Run() &&
        request.Commit())
        return true;
    Fail("saved game write");
    return false;
}

bool AccountStore::ReportScore(std::string_view leaderboard, std::string_view account, std::int64_t score,
                               double nowUtc) {
    // Keeps the best score per account. With 50 stored, reporting 40 or 50 changes nothing and
    // still returns true, while 60 replaces both score and time. An equal score keeps its earlier
    // time, which TopScores uses to rank ties.
    Statement s(db_,
                "INSERT INTO scores (leaderboard, account, score, posted) VALUES (?1, ?2, ?3, ?4) "
                "ON CONFLICT (leaderboard, account) DO UPDATE SET score = excluded.score, posted = excluded.posted "
                "WHERE excluded.score > scores.score");
    Request request(db_);
    if (request.began() && s.Text(1, leaderboard).Text(2, account).Int(3, score).Real(4, nowUtc).Run() &&
        request.Commit())
        return true;
    Fail("score report");
    return false;
}

std::optional<std::vector<ScoreEntry>> AccountStore::TopScores(std::string_view leaderboard, int limit) {
    Statement s(db_,
                "SELECT account, score FROM scores WHERE leaderboard = ?1 ORDER BY score DESC, posted ASC, rowid ASC "
                "LIMIT ?2");
    s.Text(1, leaderboard).Int(2, limit);
    Request request(db_);
    std::vector<ScoreEntry> out;
    // Starting from SQLITE_ROW lets the loop take its first step; starting from SQLITE_BUSY skips
    // it and falls into the failure branch. Only SQLITE_DONE yields a list, so an error partway
    // discards the rows already read, and a leaderboard without scores gives an empty list, not
    // nullopt.
    int rc = request.began() ? SQLITE_ROW : SQLITE_BUSY;
    while (rc == SQLITE_ROW && (rc = s.Step()) == SQLITE_ROW) out.push_back({s.ColumnText(0), s.ColumnInt(1)});
    if (rc != SQLITE_DONE) {
        Fail("score list");
        return std::nullopt;
    }
    return out;
}

}  // namespace host::services
