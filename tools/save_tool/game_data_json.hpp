// GameData as a JSON object: the twelve members under their own names, in member order; arrays as JSON arrays
// and an absent PendingUnlock as null. Used by quorvanta-save; reading checks shapes, not the game's rules.
#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "profile/game_data.hpp"

namespace game::save {

nlohmann::ordered_json GameDataToJson(const GameData& data);

// The record held by `j`, or nullopt with `error` set: not an object, a member missing, of the wrong JSON type,
// out of Int32 range, characterUnlocked not exactly TOTALCHARACTERNO flags, or a member the record does not have.
std::optional<GameData> GameDataFromJson(const nlohmann::json& j, std::string* error = nullptr);

}  // namespace game::save
