// The driver's view of the game's state as one JSON object: time, scene, log, labels, objects and the
// sections that the content adds (profile, run, ...).
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/runtime.hpp"

namespace app {

// The lines logged since the last snapshot. A long script without snapshots keeps only the newest kMaxLines
// of each list, so memory stays bounded however long the game plays.
struct LogBuffer {
    static constexpr std::size_t kMaxLines = 10000;
    std::vector<std::string> lines;   // the newest lines, errors included, as logged
    std::vector<std::string> errors;  // the newest error lines only
    void Collect();                   // moves the platform log's captured lines in
    void Clear() { lines.clear(); errors.clear(); }
};

nlohmann::ordered_json MakeSnapshot(host::Runtime& runtime, const LogBuffer& log);

// Looks up "a.b[2].c" (or "a.b.2.c") in a snapshot; null pointer when absent.
const nlohmann::ordered_json* LookUp(const nlohmann::ordered_json& root, const std::string& path);

}  // namespace app
