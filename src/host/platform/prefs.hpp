// The preference store: small integer values under text keys ("presentSec", "timestamp", "isMuteSound",
// "isMuteMusic"), kept in a human-readable file in the data folder. Changes are written at most once a second
// from Tick() and at once from Flush() (on pause and quit), always through WriteFileAtomic, so the file is
// never half-written and a crash loses at most about a second of changes.
//
// File format: a comment line, then one `key=value` a line (decimal int32), every line ending in '\n'.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace host::platform {

class PrefStore {
public:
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

    // Call every frame. Writes if there are unwritten changes and at least 1 s has passed since the last
    // write (or since time went backwards).
    void Tick(double nowSeconds);
    // Writes now if there are unwritten changes. True if the file is up to date afterwards. A store that was
    // never opened has nowhere to write: false while it has changes.
    bool Flush();

    bool Dirty() const { return dirty_; }
    const std::string& Path() const { return path_; }

    static bool IsValidKey(std::string_view key);

private:
    bool Write();

    std::string path_;
    std::map<std::string, int32_t, std::less<>> values_;
    bool dirty_ = false;
    bool lastWriteFailed_ = false;
    bool everWritten_ = false;
    double lastWriteTime_ = 0.0;
    double lastTickTime_ = 0.0;
};

// The process-wide store the game uses.
PrefStore& Prefs();

}  // namespace host::platform
