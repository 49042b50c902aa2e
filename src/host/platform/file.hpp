// Whole-file reads and crash-safe writes: the save file and the preference store use these.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace host::platform {

// Result of reading a whole file: the bytes, or why not.
struct ReadResult {
    enum class Status { Ok, Missing, Unreadable, TooLarge } status = Status::Missing;
    std::vector<std::uint8_t> bytes;
    std::string error;  // set when Unreadable or TooLarge
};

bool FileExists(const std::string& path);
// The name an unusable file is kept aside under: path + ".corrupt-YYYYMMDDTHHMMSSZ" (UTC, no colons, so it is
// a valid name everywhere), then "-2", "-3"... while that name is taken; empty when every try is taken.
std::string KeptAsideName(const std::string& path);
// A file longer than `maxBytes` is TooLarge, found without reading it whole; a failure to allocate the bytes
// is Unreadable. Never throws.
ReadResult ReadFile(const std::string& path, std::size_t maxBytes = SIZE_MAX);

// Writes `bytes` to a temporary file in the same folder, flushes it to disk, then renames it over `path`,
// so `path` always holds either the old or the new content, never a torn one. On failure the old file is
// untouched, the temporary is removed, and `error` (if given) says why.
bool WriteFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error = nullptr);

// Removes temporaries of WriteFileAtomic(path) left behind by a process that died mid-write (those whose
// process is no longer running). Returns how many were removed.
int RemoveStaleTemporaries(const std::string& path);

}  // namespace host::platform
