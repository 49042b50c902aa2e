// Log sink: stdout echo, an append-only file opened lazily, and a bounded capture of recent lines.
#include "host/platform/log.hpp"

#include "host/platform/paths.hpp"

#include <cstdio>
#include <deque>

namespace host::platform {
namespace {

constexpr std::size_t kMaxCaptured = 10000;
constexpr std::string_view kErrorMark = "ERROR: ";

enum class FileMode { Default, Explicit, None };

struct LogState {
    bool echo = true;
    FileMode mode = FileMode::Default;
    std::string wantedPath;  // for Explicit
    std::string openPath;    // what `file` is open on (or failed to open)
    std::FILE* file = nullptr;
    bool openTried = false;
    bool inOpen = false;     // resolving the data folder may log; don't recurse into the file then
    std::deque<LogLine> captured;
};

LogState& State() {
    // Never destroyed, so logging from static destructors stays safe.
    static LogState* s = new LogState;
    return *s;
}

void CloseFile(LogState& s) {
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    s.openTried = false;
    s.openPath.clear();
}

std::FILE* File(LogState& s) {
    if (s.mode == FileMode::None || s.inOpen) return nullptr;
    s.inOpen = true;
    std::string path = s.mode == FileMode::Explicit ? s.wantedPath : DataPath("quorvanta.log");
    s.inOpen = false;
    if (s.openTried && path == s.openPath) return s.file;
    CloseFile(s);
    s.openTried = true;
    s.openPath = path;
    s.file = std::fopen(path.c_str(), "ae");
    return s.file;
}

void Write(std::string_view line, bool error) {
    LogState& s = State();
    s.captured.push_back(LogLine{std::string(line), error});
    while (s.captured.size() > kMaxCaptured) s.captured.pop_front();

    std::string out;
    out.reserve(line.size() + kErrorMark.size() + 1);
    if (error) out += kErrorMark;
    out += line;
    out += '\n';
    if (s.echo) {
        std::fwrite(out.data(), 1, out.size(), stdout);
        std::fflush(stdout);
    }
    if (std::FILE* f = File(s)) {
        std::fwrite(out.data(), 1, out.size(), f);
        std::fflush(f);
    }
}

}  // namespace

void Log(std::string_view line) { Write(line, false); }
void LogError(std::string_view line) { Write(line, true); }

std::vector<LogLine> TakeCapturedLines() {
    LogState& s = State();
    std::vector<LogLine> lines(std::make_move_iterator(s.captured.begin()), std::make_move_iterator(s.captured.end()));
    s.captured.clear();
    return lines;
}

void SetLogEcho(bool stdoutEcho) { State().echo = stdoutEcho; }

void SetLogFile(std::string path) {
    LogState& s = State();
    CloseFile(s);
    s.mode = path.empty() ? FileMode::None : FileMode::Explicit;
    s.wantedPath = std::move(path);
}

void UseDefaultLogFile() {
    LogState& s = State();
    CloseFile(s);
    s.mode = FileMode::Default;
    s.wantedPath.clear();
}

}  // namespace host::platform
