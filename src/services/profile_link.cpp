// Fills in the keeper's seams (the sign-in query and the saved-game client, with its account and its wait
// for answers at quit) with the stand-in game services.
#include "services/profile_link.hpp"

#include <utility>

#include "host/services/services.hpp"
#include "profile/game_data_obj.hpp"

namespace game {

namespace {

namespace hs = host::services;

// The services of the running game when they are active, else null.
hs::GameServices* ActiveServices() {
    hs::Services* s = hs::Services::Current();
    return s && s->games().active() ? &s->games() : nullptr;
}

SavedGameStatus ToGame(hs::Status status) {
    return status == hs::Status::Success ? SavedGameStatus::Success : SavedGameStatus::Failure;
}

SavedGameMeta ToGame(const hs::SavedGameMetadata& m) { return {m.handle, m.name, m.description, m.lastModifiedUtc}; }

hs::SavedGameMetadata ToHost(const SavedGameMeta& m) { return {m.handle, m.name, m.description, m.lastModified}; }

}  // namespace

void LinkProfileToGameServices() {
    GameDataObj::isSignedInQuery = [] {
        hs::GameServices* g = ActiveServices();
        return g && g->IsSignedIn();
    };
    SavedGameClient client;
    // Without services nothing could answer: the request fails at once, which is still exactly one answer.
    client.open = [](const std::string& name, SavedGameClient::OpenAnswer answer) {
        hs::GameServices* g = ActiveServices();
        SavedGameMeta none;
        none.name = name;
        if (!g) return answer(SavedGameStatus::Failure, none);
        g->OpenSavedGame(name, hs::DataSource::ReadCacheOrNetwork, hs::ConflictStrategy::UseMostRecentlySaved,
                         [answer](hs::Status s, const hs::SavedGameMetadata& m) { answer(ToGame(s), ToGame(m)); });
    };
    client.read = [](const SavedGameMeta& meta, SavedGameClient::ReadAnswer answer) {
        hs::GameServices* g = ActiveServices();
        if (!g) return answer(SavedGameStatus::Failure, {});
        g->ReadSavedGame(ToHost(meta),
                         [answer](hs::Status s, const std::vector<std::uint8_t>& data) { answer(ToGame(s), data); });
    };
    client.commit = [](const SavedGameMeta& meta, const std::string& description, std::vector<std::uint8_t> data,
                       SavedGameClient::CommitAnswer answer) {
        hs::GameServices* g = ActiveServices();
        if (!g) return answer(SavedGameStatus::Failure, meta);
        g->CommitSavedGame(ToHost(meta), hs::SavedGameUpdate{.description = description}, std::move(data),
                           [answer](hs::Status s, const hs::SavedGameMetadata& m) { answer(ToGame(s), ToGame(m)); });
    };
    client.account = [] {
        hs::GameServices* g = ActiveServices();
        return g ? g->player().value_or(std::string()) : std::string();
    };
    client.waitFor = [](const std::function<bool()>& done, double seconds) {
        hs::Services* s = hs::Services::Current();
        return s ? s->DeliverUntil(done, seconds) : done();
    };
    GameDataObj::savedGameClient = std::move(client);
}

}  // namespace game
