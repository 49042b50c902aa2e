// The game's log: plain lines to stdout and to quorvanta.log in the data folder, plus an in-memory capture
// that the automation driver and the tests read back. Safe to call at any time, even before set-up.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace host::platform {

struct LogLine {
    std::string text;    // exactly as passed, without the "ERROR: " mark
    bool error = false;
};

void Log(std::string_view line);
void LogError(std::string_view line);  // written as "ERROR: " + line

// Lines logged since the previous call, oldest first. The capture keeps at most the newest 10000 lines.
std::vector<LogLine> TakeCapturedLines();

// Whether lines are echoed to stdout (default: yes).
void SetLogEcho(bool stdoutEcho);

// Where lines are appended. Until this is called the file is quorvanta.log in DataDir(), opened on the first
// line (and reopened if the data folder changes); an empty path means no file. Failures to open are ignored.
void SetLogFile(std::string path);
// Goes back to the built-in default: quorvanta.log in DataDir().
void UseDefaultLogFile();

}  // namespace host::platform
