// Preference store: strict line parser, corrupt-file quarantine and throttled atomic writes.
#include "host/platform/prefs.hpp"

#include "host/platform/clock.hpp"
#include "host/platform/file.hpp"
#include "host/platform/log.hpp"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>

namespace host::platform {
namespace {

constexpr std::string_view kHeader = "# Quorvanta preferences: one key=value a line\n";
// A real file is a few lines; a larger one is broken and set aside without being read whole.
constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

// Parses the whole file; nullopt with `why` set if any line is malformed.
std::optional<std::map<std::string, int32_t, std::less<>>> Parse(std::string_view text, std::string& why) {
    std::map<std::string, int32_t, std::less<>> values;
    std::size_t lineNo = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        ++lineNo;
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            why = "line " + std::to_string(lineNo) + " is cut off (no line end)";
            return std::nullopt;
        }
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (line.empty() || line.front() == '#') continue;
        std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            why = "line " + std::to_string(lineNo) + " has no '='";
            return std::nullopt;
        }
        std::string_view key = line.substr(0, eq);
        std::string_view value = line.substr(eq + 1);
        if (!PrefStore::IsValidKey(key)) {
            why = "line " + std::to_string(lineNo) + " has a bad key";
            return std::nullopt;
        }
        int32_t v = 0;
        auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
        if (value.empty() || ec != std::errc{} || ptr != value.data() + value.size()) {
            why = "line " + std::to_string(lineNo) + " has a bad value (want a 32-bit integer)";
            return std::nullopt;
        }
        if (!values.emplace(std::string(key), v).second) {
            why = "line " + std::to_string(lineNo) + " repeats the key " + std::string(key);
            return std::nullopt;
        }
    }
    return values;
}

// path + ".corrupt-YYYYMMDDTHHMMSSZ", with "-2", "-3", ... if that name is taken.
std::string CorruptName(const std::string& path) {
    std::string stamp = FormatIsoUtc(GetClock().UtcNowSeconds());
    std::erase(stamp, '-');
    std::erase(stamp, ':');
    std::string base = path + ".corrupt-" + stamp;
    std::string name = base;
    for (int n = 2; FileExists(name) && n < 1000; ++n) name = base + "-" + std::to_string(n);
    return name;
}

}  // namespace

bool PrefStore::IsValidKey(std::string_view key) {
    return !key.empty() && key.front() != '#' && key.find_first_of("=\n\r") == std::string_view::npos;
}

bool PrefStore::Open(std::string path) {
    Flush();  // also waits for writes of the previous file still on their way
    path_ = std::move(path);
    values_.clear();
    dirty_ = false;
    lastWriteFailed_ = false;
    everWritten_ = false;
    RemoveStaleTemporaries(path_);

    ReadResult r = ReadFile(path_, kMaxFileBytes);
    if (r.status == ReadResult::Status::Missing) return true;
    if (r.status == ReadResult::Status::Unreadable) {
        LogError("preferences " + path_ + ": cannot read (" + r.error + "), starting empty");
        return false;
    }
    std::string why = r.error;  // TooLarge: set aside unread
    std::string_view text(reinterpret_cast<const char*>(r.bytes.data()), r.bytes.size());
    if (r.status == ReadResult::Status::Ok) {
        if (auto parsed = Parse(text, why)) {
            values_ = std::move(*parsed);
            return true;
        }
    }
    std::string aside = CorruptName(path_);
    if (std::rename(path_.c_str(), aside.c_str()) == 0) {
        LogError("preferences " + path_ + " is broken (" + why + "); kept as " + aside + ", starting empty");
    } else {
        LogError("preferences " + path_ + " is broken (" + why + ") and could not be kept aside (" +
                 std::strerror(errno) + "); starting empty");
    }
    return false;
}

int32_t PrefStore::GetInt(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

bool PrefStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PrefStore::SetInt(std::string_view key, int32_t value) {
    if (!IsValidKey(key)) {
        LogError("preferences: refused key \"" + std::string(key) + "\" (empty, starts with '#' or has '=' or a line break)");
        return;
    }
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), value);
    } else if (it->second == value) {
        return;
    } else {
        it->second = value;
    }
    dirty_ = true;
}

void PrefStore::Tick(double nowSeconds) {
    lastTickTime_ = nowSeconds;
    CollectResults(false);
    if (!dirty_ || path_.empty()) return;
    if (everWritten_ && nowSeconds >= lastWriteTime_ && nowSeconds - lastWriteTime_ < 1.0) return;
    lastWriteTime_ = nowSeconds;
    everWritten_ = true;  // a failed try also waits a second before the next one
    HandOver(false);
}

bool PrefStore::Flush() {
    if (dirty_ && !path_.empty()) {
        lastWriteTime_ = lastTickTime_;
        everWritten_ = true;
        HandOver(true);
    }
    WaitForWrites();
    CollectResults(true);
    return !dirty_;
}

void PrefStore::WaitForWrites() {
    std::unique_lock lock(mutex_);
    if (hasJob_) {
        urgent_ = true;  // no pause before it: someone is waiting
        wake_.notify_one();
    }
    done_.wait(lock, [this] { return !hasJob_ && !busy_; });
}

void PrefStore::HandOver(bool urgent) {
    std::string text(kHeader);
    for (const auto& [key, value] : values_) {
        text += key;
        text += '=';
        text += std::to_string(value);
        text += '\n';
    }
    {
        std::lock_guard lock(mutex_);
#ifdef __EMSCRIPTEN__
        // The browser build has no threads: the write is made here. It goes to the page's memory file system
        // (a few hundred bytes), which the page copies to its storage afterwards, so the frame hardly waits.
        (void)urgent;
        std::string error;
        auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        const bool ok = WriteFileAtomic(path_, bytes, &error);
        RecordWrite(ok, path_, std::move(error));
    }
#else
        job_ = {path_, std::move(text)};  // replaces a copy not yet started: this one is newer
        hasJob_ = true;
        urgent_ = urgent_ || urgent;
        if (!writer_.joinable()) writer_ = std::thread([this] { WriterLoop(); });
    }
    wake_.notify_one();
#endif
    dirty_ = false;
}

void PrefStore::RecordWrite(bool ok, std::string path, std::string error) {
    ++finished_;
    lastFailed_ = !ok;
    if (!ok) {
        ++failed_;
        lastError_ = std::move(error);
        lastErrorPath_ = std::move(path);
    }
}

void PrefStore::CollectResults(bool idle) {
    std::lock_guard lock(mutex_);
    if (finished_ == seenFinished_) return;
    seenFinished_ = finished_;
    if (lastFailed_) {
        // One line per run of failures, not one a second.
        if (!lastWriteFailed_) LogError("preferences " + lastErrorPath_ + ": cannot write (" + lastError_ + ")");
        lastWriteFailed_ = true;
        // Nothing newer on its way: the values are still unwritten.
        if (idle || (!hasJob_ && !busy_)) dirty_ = true;
    } else {
        if (lastWriteFailed_) Log("preferences " + path_ + ": written again");
        lastWriteFailed_ = false;
    }
}

void PrefStore::WriterLoop() {
    // Writes from Tick are at most one a second of game time; on a clock that runs faster than the wall (a
    // headless run) they are also kept a wall second apart, newer copies replacing the waiting one, so the disk
    // is not kept busy. Flush and stopping write at once.
    using Wall = std::chrono::steady_clock;
    Wall::time_point lastWrite = Wall::now() - std::chrono::hours(1);
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return hasJob_ || stop_; });
        if (!hasJob_) return;  // stopping with nothing left
        wake_.wait_until(lock, lastWrite + std::chrono::seconds(1), [this] { return urgent_ || stop_; });
        Job job = std::move(job_);
        hasJob_ = false;
        urgent_ = false;
        busy_ = true;
        lock.unlock();
        std::string error;
        auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(job.text.data()), job.text.size());
        const bool ok = WriteFileAtomic(job.path, bytes, &error);
        lock.lock();
        lastWrite = Wall::now();
        busy_ = false;
        RecordWrite(ok, std::move(job.path), std::move(error));
        done_.notify_all();
    }
}

PrefStore::~PrefStore() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    if (writer_.joinable()) writer_.join();
}

PrefStore& Prefs() {
    static PrefStore store;
    return store;
}

}  // namespace host::platform
