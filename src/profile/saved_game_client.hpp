// The keeper's view of the game services' saved-game client. The game-services wrapper fills it in when it
// activates the services, so the profile needs no services library of its own. Every operation answers later,
// exactly once, on the game thread; only success is told apart from every other outcome.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace game {

enum class SavedGameStatus { Success, Failure };

struct SavedGameMeta {
    std::uint64_t handle = 0;  // which open saved game this is
    std::string name;
    std::string description;
    double lastModified = 0;   // seconds since 1970 (UTC) of the last write; 0 for one never written
};

struct SavedGameClient {
    using OpenAnswer = std::function<void(SavedGameStatus, const SavedGameMeta&)>;
    using ReadAnswer = std::function<void(SavedGameStatus, const std::vector<std::uint8_t>&)>;
    using CommitAnswer = std::function<void(SavedGameStatus, const SavedGameMeta&)>;

    // Opens a saved game by name with automatic conflict resolution: read from the local cache or else the
    // network, keep the most recently saved version. A name that does not exist yet is created empty.
    std::function<void(const std::string& name, OpenAnswer answer)> open;
    // The stored bytes of an opened saved game; empty for one never written.
    std::function<void(const SavedGameMeta& meta, ReadAnswer answer)> read;
    // Replaces the payload of an opened saved game and sets its description.
    std::function<void(const SavedGameMeta& meta, const std::string& description, std::vector<std::uint8_t> data,
                       CommitAnswer answer)>
        commit;

    // The signed-in account, or empty: a quit save that could not reach the cloud is kept for that account.
    std::function<std::string()> account;
    // Delivers the services' answers on this thread until `done` holds or `seconds` of real time have passed;
    // whether `done` held. Only the quit save waits like this, when frames no longer run.
    std::function<bool(const std::function<bool()>& done, double seconds)> waitFor;

    explicit operator bool() const { return open && read && commit; }
};

}  // namespace game
