// The host's log seam: plain and error lines. The app routes them to the platform log (stdout, file, capture).
#pragma once
#include <functional>
#include <string_view>

namespace host {

using LogSink = std::function<void(std::string_view line, bool error)>;
void SetLogSink(LogSink sink);
void LogLine(std::string_view line);
void LogErrorLine(std::string_view line);

}  // namespace host
