// Reads and writes the profile record (GameData) in the save file's binary-formatter stream. The encoder writes
// the game's fixed layout (ids 1..4, one library, a typed class record, two primitive arrays); the decoder accepts
// any conformant stream and finds the record at its root by class and member names. Nothing here throws.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "profile/game_data.hpp"

namespace game::save {

inline constexpr std::string_view kLibraryName = "Quorvanta, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::string_view kClassName = "GameData";

// Writes the record as given. Only the first PendingUnlockNo entries of PendingUnlock are written, and none
// (a null) when the count is 0 or less; a record that breaks the rules below still encodes, and decodes Invalid.
std::vector<std::uint8_t> EncodeGameData(const GameData& data, std::string_view libraryName = kLibraryName);

// Why the record breaks its own rules, or nullopt: a positive PendingUnlockNo without that many pending entries.
// Values the format does not bound (characterSelected, pending entries naming no skin, a count below 0) are the
// keeper's to make safe where it uses them.
std::optional<std::string> ValidateGameData(const GameData& data);

enum class DecodeStatus {
    Ok,
    NotGameData,  // a conformant stream whose root is not a GameData record (or is null, or a remoting message)
    Malformed,    // not a conformant stream
    Invalid,      // a GameData record that breaks the record's rules (too few flags or pending entries, wrong types)
};

const char* ToString(DecodeStatus status);

struct DecodeResult {
    DecodeStatus status = DecodeStatus::Malformed;
    std::optional<GameData> data;  // set when Ok
    std::string error;             // set otherwise
};

DecodeResult DecodeGameData(std::span<const std::uint8_t> bytes);

}  // namespace game::save
