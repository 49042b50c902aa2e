// JSON <-> GameData for the save tool.
#include "game_data_json.hpp"

#include <array>
#include <limits>
#include <string_view>

namespace game::save {
namespace {

// Converts the profile record to and from JSON, strictly on reading. The reader first refuses keys
// outside this list, then fetches each member by name, so an accepted object has exactly these
// twelve. The helpers throw BadJson at the first mismatch, and GameDataFromJson turns that into
// nullopt and a message. A new member must be added here, in the writer and in the reader, or
// written records are refused when read back.
constexpr std::array<std::string_view, 12> kNames = {
    "coinNo",   "bestScore", "characterUnlocked", "characterSelected", "isFbGet",         "isIgGet",
    "isFbGet2", "isIgGet2",  "isFbGet3",          "isIgGet3",          "PendingUnlockNo", "PendingUnlock"};

// Thrown only by the helpers and GameDataFromJson, which catches it, so it never reaches callers.
struct BadJson {
    std::string why;
};

// The unsigned test comes first because is_number_integer is also true for unsigned values:
// 18446744073709551615 fetched as int64 would become -1 and pass. Floating-point numbers are
// refused, even 5.0.
bool IsInt32(const nlohmann::json& v) {
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max();
    if (v.is_number_integer()) {
        auto x = v.get<std::int64_t>();
        return x >= std::numeric_limits<std::int32_t>::min() && x <= std::numeric_limits<std::int32_t>::max();
    }
    return false;
}

// The result refers into `j`, so it is valid only while `j` lives and is unchanged.
const nlohmann::json& Member(const nlohmann::json& j, std::string_view name) {
    auto it = j.find(name);
    if (it == j.end()) throw BadJson{"member " + std::string(name) + " missing"};
    return *it;
}

std::int32_t Int(const nlohmann::json& v, const std::string& what) {
    if (!IsInt32(v)) throw BadJson{what + " is not an Int32"};
    return v.get<std::int32_t>();
}

bool Bool(const nlohmann::json& v, const std::string& what) {
    if (!v.is_boolean()) throw BadJson{what + " is not a boolean"};
    return v.get<bool>();
}

}  // namespace

nlohmann::ordered_json GameDataToJson(const GameData& d) {
    nlohmann::ordered_json j;
    j["coinNo"] = d.coinNo;
    j["bestScore"] = d.bestScore;
    j["characterUnlocked"] = d.characterUnlocked;
    j["characterSelected"] = d.characterSelected;
    j["isFbGet"] = d.isFbGet;
    j["isIgGet"] = d.isIgGet;
    j["isFbGet2"] = d.isFbGet2;
    j["isIgGet2"] = d.isIgGet2;
    j["isFbGet3"] = d.isFbGet3;
    j["isIgGet3"] = d.isIgGet3;
    j["PendingUnlockNo"] = d.PendingUnlockNo;
    // Null stands for an absent list; a present but empty one is written as [], and the reader
    // keeps the two apart.
    j["PendingUnlock"] = d.PendingUnlock ? nlohmann::ordered_json(*d.PendingUnlock) : nlohmann::ordered_json(nullptr);
    return j;
}

std::optional<GameData> GameDataFromJson(const nlohmann::json& j, std::string* error) {
    try {
        if (!j.is_object()) throw BadJson{"not a JSON object"};
        for (const auto& [key, value] : j.items()) {
            bool known = false;
            for (auto n : kNames) known = known || key == n;
            if (!known) throw BadJson{"unknown member " + key};
        }
        GameData d;
        d.coinNo = Int(Member(j, "coinNo"), "coinNo");
        d.bestScore = Int(Member(j, "bestScore"), "bestScore");
        const auto& unlocked = Member(j, "characterUnlocked");
        // The exact size is checked before the loop, since indexing a const JSON array past its
        // end is undefined.
        if (!unlocked.is_array() || unlocked.size() != static_cast<std::size_t>(TOTALCHARACTERNO))
            throw BadJson{"characterUnlocked is not an array of " + std::to_string(TOTALCHARACTERNO) + " booleans"};
        for (int i = 0; i < TOTALCHARACTERNO; ++i)
            d.characterUnlocked[i] = Bool(unlocked[i], "characterUnlocked[" + std::to_string(i) + "]");
        d.characterSelected = Int(Member(j, "characterSelected"), "characterSelected");
        d.isFbGet = Bool(Member(j, "isFbGet"), "isFbGet");
        d.isIgGet = Bool(Member(j, "isIgGet"), "isIgGet");
        d.isFbGet2 = Bool(Member(j, "isFbGet2"), "isFbGet2");
        d.isIgGet2 = Bool(Member(j, "isIgGet2"), "isIgGet2");
        d.isFbGet3 = Bool(Member(j, "isFbGet3"), "isFbGet3");
        d.isIgGet3 = Bool(Member(j, "isIgGet3"), "isIgGet3");
        d.PendingUnlockNo = Int(Member(j, "PendingUnlockNo"), "PendingUnlockNo");
        const auto& pending = Member(j, "PendingUnlock");
        if (!pending.is_null()) {
            if (!pending.is_array()) throw BadJson{"PendingUnlock is neither null nor an array"};
            // Creates the list before any element is read, so [] gives a present, empty list
            // rather than an absent one.
            d.PendingUnlock.emplace();
            for (std::size_t i = 0; i < pending.size(); ++i)
                d.PendingUnlock->push_back(Int(pending[i], "PendingUnlock[" + std::to_string(i) + "]"));
        }
        return d;
    } catch (const BadJson& e) {
        // Holds the first problem found; on success `error` is left untouched.
        if (error) *error = e.why;
        return std::nullopt;
    }
}

}  // namespace game::save
