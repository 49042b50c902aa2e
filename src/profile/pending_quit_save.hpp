// The quit save of a signed-in player that could not reach the cloud before the game ended: the record, the
// account it belongs to and the UTC time of the snapshot, in a file of its own next to the local save (never in
// the local save, which stays the signed-out profile). The next successful cloud read of that account decides
// whether it goes to the cloud, and removes it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct PendingQuitSave {
    std::string account;
    double stampUtc = 0;             // seconds since 1970 (UTC) when the snapshot was taken
    std::vector<std::uint8_t> data;  // the record, encoded as in the save file
};

// The file for one account: the account's name in hex keeps any name a plain file name.
std::string PendingQuitSaveFileName(const std::string& account);

// File layout: a line "quorvanta pending cloud save 1", a line "account HEX", a line "stamp SECONDS ISO-TIME",
// an empty line, then the record's bytes.
std::vector<std::uint8_t> EncodePendingQuitSave(const PendingQuitSave& save);
// None, with `error` set, when the bytes are not such a file.
std::optional<PendingQuitSave> DecodePendingQuitSave(const std::vector<std::uint8_t>& bytes, std::string* error);

}  // namespace game
