// Default log sink: stderr, until the app installs the platform log.
#include "host/log.hpp"

#include <cstdio>
#include <string>

namespace host {

namespace {
LogSink& Sink() {
    static LogSink sink = [](std::string_view line, bool error) {
        std::fprintf(stderr, "%s%.*s\n", error ? "ERROR: " : "", static_cast<int>(line.size()), line.data());
    };
    return sink;
}
}  // namespace

void SetLogSink(LogSink sink) { Sink() = std::move(sink); }
void LogLine(std::string_view line) { Sink()(line, false); }
void LogErrorLine(std::string_view line) { Sink()(line, true); }

}  // namespace host
