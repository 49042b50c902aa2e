// The preference store: small integer values under text keys ("presentSec", "timestamp", "isMuteSound",
// "isMuteMusic"), kept in a human-readable file in the data folder. Changes are written at most once a second
// from Tick() and at once from Flush() (on pause and quit), always through WriteFileAtomic, so the file is
// never half-written and a crash loses at most about a second of changes. Tick() only hands a copy of the
// values to a writer thread, so the game's frame never waits for the disk; writes happen one at a time in the
// order they were handed over, and a newer copy waiting replaces an older one that has not started. When the
// game's clock runs faster than the wall (headless), the writer also keeps its writes a wall second apart.
// The browser build has no threads: there Tick() and Flush() write in-line, to the page's memory file system.
//
// File format: a comment line, then one `key=value` a line (decimal int32), every line ending in '\n'.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace host::platform {

class PrefStore {
public:
    PrefStore() = default;
    ~PrefStore();  // finishes the writes handed over, then stops the writer
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // Loads `path`; later writes go there. Any unwritten changes of the previous file are flushed first.
    // A missing file gives an empty store (true). A broken file (or one over 1 MiB) logs one error line, is renamed to
    // path + ".corrupt-<UTC time>" and the store starts empty (false); an unreadable one logs and starts
    // empty (false), left where it is. Temporaries left by a write that was cut short are removed.
    bool Open(std::string path);

    int32_t GetInt(std::string_view key) const;  // 0 for a key never written
    bool HasKey(std::string_view key) const;
    // Keys must be non-empty, must not start with '#' and must not contain '=', '\n' or '\r'; a bad key logs
    // an error line and changes nothing.
    void SetInt(std::string_view key, int32_t value);

    // Call every frame. Hands the values to the writer if there are unwritten changes and at least 1 s has
    // passed since the last write (or since time went backwards). A write that failed is tried again a second
    // later; its error is logged here, on the caller's thread, once per run of failures.
    void Tick(double nowSeconds);
    // Writes now if there are unwritten changes and waits for every write handed over before. True if the file
    // is up to date afterwards. A store that was never opened has nowhere to write: false while it has changes.
    bool Flush();
    // Waits until the writer has finished what it was handed (for tests and tools that read the file).
    void WaitForWrites();

    // Changes not yet handed to the writer (or handed over and failed).
    bool Dirty() const { return dirty_; }
    const std::string& Path() const { return path_; }

    static bool IsValidKey(std::string_view key);

private:
    void HandOver(bool urgent);      // queues a copy of the values for the writer (urgent: no pause first)
    void CollectResults(bool idle);  // failures back to dirty_, and their log lines
    void WriterLoop();
    void RecordWrite(bool ok, std::string path, std::string error);  // under mutex_

    std::string path_;
    std::map<std::string, int32_t, std::less<>> values_;
    bool dirty_ = false;
    bool lastWriteFailed_ = false;
    bool everWritten_ = false;
    double lastWriteTime_ = 0.0;
    double lastTickTime_ = 0.0;

    // Shared with the writer thread, under mutex_.
    struct Job {
        std::string path, text;
    };
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::thread writer_;
    bool hasJob_ = false, busy_ = false, stop_ = false, urgent_ = false;
    Job job_;
    std::uint64_t finished_ = 0, failed_ = 0;  // writes finished / of them failed, since the start
    bool lastFailed_ = false;                  // the last finished write failed
    std::string lastError_, lastErrorPath_;
    std::uint64_t seenFinished_ = 0;
};

// The process-wide store the game uses.
PrefStore& Prefs();

}  // namespace host::platform
