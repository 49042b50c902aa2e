// The game-services stand-in on its own: sign-in and its dialog, the account store across restarts, saved games,
// the leaderboard, the fault switches and the overlays taking the game's input.
#include <filesystem>

#include "services_fixture.hpp"

namespace servicestest {
namespace {

namespace ov = hs::overlays;

// Drives the services client directly, without the game's controller. The helpers turn its
// callbacks into plain return values: they send a request, let it settle and hand back what the
// callback stored. The callbacks write to locals by reference, so each answer has to arrive before
// the helper returns.
struct StandInTest : ServicesFixture {
    void SetUp() override {
        ServicesFixture::SetUp();
        StartGames();
    }
    // Saved games are switched on here because opening one is otherwise refused as NotConfigured.
    // After a Restart the tests call this again before they use the client.
    void StartGames() {
        Games().Initialize({.enableSavedGames = true});
        Games().Activate();
    }

    // An empty result means the callback never ran, so comparing with false proves a real refusal
    // and not just a missing answer.
    std::optional<bool> Silent() {
        std::optional<bool> answer;
        Games().Authenticate(hs::SignInMode::Silent, [&answer](bool ok) { answer = ok; });
        Settle();
        return answer;
    }
    // A failed ASSERT leaves only this helper, not the test that called it, and it needs a void
    // return type.
    void SignedIn() {
        RememberAccount();
        ASSERT_EQ(Silent(), true);
    }

    // Without an answer the status keeps the caller's earlier value and the metadata returned is
    // the default one.
    hs::SavedGameMetadata Open(hs::Status* status, const std::string& name = "QuorvantaSave") {
        hs::SavedGameMetadata meta;
        Games().OpenSavedGame(name, hs::DataSource::ReadCacheOrNetwork, hs::ConflictStrategy::UseMostRecentlySaved,
                              [&](hs::Status s, const hs::SavedGameMetadata& m) {
                                  *status = s;
                                  meta = m;
                              });
        Settle();
        return meta;
    }
    hs::Status Read(const hs::SavedGameMetadata& meta, Bytes* data = nullptr) {
        // Starts as an error, so a callback that never runs cannot pass for Success.
        hs::Status status = hs::Status::StoreError;
        Games().ReadSavedGame(meta, [&](hs::Status s, const Bytes& d) {
            status = s;
            if (data) *data = d;
        });
        Settle();
        return status;
    }
    // An empty optional as description keeps the stored one; a string replaces it.
    hs::Status Commit(const hs::SavedGameMetadata& meta, Bytes data, std::optional<std::string> description,
                      hs::SavedGameMetadata* result = nullptr) {
        hs::Status status = hs::Status::StoreError;
        Games().CommitSavedGame(meta, {.description = description}, std::move(data),
                                [&](hs::Status s, const hs::SavedGameMetadata& m) {
                                    status = s;
                                    if (result) *result = m;
                                });
        Settle();
        return status;
    }
    bool Report(std::int64_t score) {
        // False stands for a refused score as well as for no answer at all.
        bool ok = false;
        Games().ReportScore(score, settings.leaderboardId, [&ok](bool success) { ok = success; });
        Settle();
        return ok;
    }
};

TEST_F(StandInTest, SilentSignInWorksOnlyForAnAccountSignedInBeforeAndSurvivesARestart) {
    EXPECT_EQ(Silent(), false);
    EXPECT_EQ(Games().signInDialog(), nullptr);  // silent never asks

    std::optional<bool> answer;
    Games().Authenticate(hs::SignInMode::Interactive, [&answer](bool ok) { answer = ok; });
    ASSERT_NE(Games().signInDialog(), nullptr);
    Settle();
    // Tests whether the optional holds anything, so it fails on an answer of either kind, even
    // false.
    EXPECT_FALSE(answer);  // waits for the player
    Click(ov::kSignInAccept);
    EXPECT_EQ(Games().signInDialog(), nullptr);
    EXPECT_FALSE(answer);  // the answer is on its way, a delay later
    EXPECT_FALSE(Games().IsSignedIn());
    Settle();
    EXPECT_EQ(answer, true);
    EXPECT_TRUE(Games().IsSignedIn());

    Restart();
    StartGames();
    // A remembered account is not signed in by starting the client; it still has to be asked for.
    EXPECT_FALSE(Games().IsSignedIn());
    // RememberAccount was not called in this test, so it is the accepted dialog before the restart
    // that makes this succeed.
    EXPECT_EQ(Silent(), true);

    Games().SignOut();
    EXPECT_FALSE(Games().IsSignedIn());
    Restart();
    StartGames();
    EXPECT_EQ(Silent(), false);  // signing out forgets the account for silent sign-in
    // The streamed message is evaluated only when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(StandInTest, OneDialogAnswersEveryWaitingSignInAndCancelSaysWhy) {
    std::vector<std::string> answers;
    Games().Authenticate(hs::SignInMode::Interactive, [&](bool ok) { answers.push_back(ok ? "yes" : "no"); });
    // Asked while the first dialog is still open, so this request joins it. This form of the call
    // also delivers an error text, which the first one lacks.
    Games().AuthenticateLocalUser([&](bool ok, const std::string& error) { answers.push_back(ok ? "yes" : error); });
    int dialogs = 0;
    for (host::GameObject* o : rt->LiveObjects()) dialogs += o->name() == ov::kSignInDialog;
    EXPECT_EQ(dialogs, 1);
    Click(ov::kSignInCancel);
    Settle();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0], "no");
    // The text must not be empty and must not be "yes", which leaves only a failure that carries a
    // reason. The order of the answers follows the order of the requests.
    EXPECT_FALSE(answers[1].empty());
    EXPECT_NE(answers[1], "yes");
    EXPECT_FALSE(Games().IsSignedIn());
}

TEST_F(StandInTest, SignInFaultsFailBothKindsWithoutADialog) {
    // With a remembered account the silent sign-in would succeed, so the refusals below come from
    // the switches.
    RememberAccount();
    struct Case {
        const char* name;
        void (*set)(pf::Settings&);
    };
    for (const Case& c : {Case{"signInFails", [](pf::Settings& s) { s.services.signInFails = true; }},
                          Case{"offline", [](pf::Settings& s) { s.services.offline = true; }}}) {
        // The fault goes into a copy, so the fixture's own settings stay as they were and Apply
        // can bring them back at the end of the round.
        pf::Settings faulty = settings;
        c.set(faulty);
        pf::SetSettings(faulty);
        EXPECT_EQ(Silent(), false) << c.name;
        std::optional<bool> answer;
        Games().Authenticate(hs::SignInMode::Interactive, [&answer](bool ok) { answer = ok; });
        // Checked before settling: under a fault the dialog does not even open, and the request is
        // simply answered with false.
        EXPECT_EQ(Games().signInDialog(), nullptr) << c.name;
        Settle();
        EXPECT_EQ(answer, false) << c.name;
        Apply();
    }
    EXPECT_EQ(Silent(), true);  // with the switches off again the remembered account signs in
}

TEST_F(StandInTest, SavedGamesAreCreatedEmptyReadAndCommittedWithADescription) {
    SignedIn();
    hs::Status status{};
    hs::SavedGameMetadata meta = Open(&status);
    ASSERT_EQ(status, hs::Status::Success);
    EXPECT_NE(meta.handle, 0u);
    EXPECT_EQ(meta.description, "");
    EXPECT_EQ(meta.lastModifiedUtc, 0);
    // Starts with a byte in it, so finding it empty afterwards shows that the read delivered an
    // empty save.
    Bytes data{9};
    EXPECT_EQ(Read(meta, &data), hs::Status::Success);
    EXPECT_TRUE(data.empty());

    hs::SavedGameMetadata committed;
    const double before = clock.UtcNowSeconds();
    EXPECT_EQ(Commit(meta, {1, 2, 3}, "first", &committed), hs::Status::Success);
    EXPECT_EQ(committed.description, "first");
    EXPECT_GE(committed.lastModifiedUtc, before);
    // The handle is good for one commit only. Each further commit needs a fresh Open, as done
    // next.
    EXPECT_EQ(Commit(meta, {4}, "again"), hs::Status::BadRequest);  // a commit closes the saved game

    meta = Open(&status);
    EXPECT_EQ(meta.description, "first");
    EXPECT_EQ(Read(meta, &data), hs::Status::Success);
    EXPECT_EQ(data, (Bytes{1, 2, 3}));
    EXPECT_EQ(Commit(meta, {5, 6}, std::nullopt), hs::Status::Success);  // no new description: it stays
    EXPECT_EQ(CloudSave()->description, "first");
    EXPECT_EQ(CloudSave()->data, (Bytes{5, 6}));

    Open(&status, "no spaces allowed");
    EXPECT_EQ(status, hs::Status::BadRequest);
    meta = Open(&status);
    // The save was opened while signed in, so the refusals below come from signing out and not
    // from a stale handle.
    Games().SignOut();
    EXPECT_EQ(Read(meta), hs::Status::NotSignedIn);
    EXPECT_EQ(Commit(meta, {7}, "x"), hs::Status::NotSignedIn);
    EXPECT_EQ(CloudSave()->data, (Bytes{5, 6}));

    // A client that did not enable saved games gets none.
    SignedIn();
    // Initializing again with default options turns saved games off. The player is signed in at
    // this point, so the missing option is what Open reports.
    Games().Initialize({});
    Open(&status);
    EXPECT_EQ(status, hs::Status::NotConfigured);
}

TEST_F(StandInTest, EachFaultSwitchFailsItsOwnRequests) {
    // One row per switch with the result expected of each request. The first four switches break
    // one request each; offline breaks all four.
    struct Case {
        const char* name;
        void (*set)(pf::Settings&);
        hs::Status open, read, commit;
        bool report;
    };
    using S = hs::Status;
    const Case cases[] = {
        {"openFails", [](pf::Settings& s) { s.services.openFails = true; }, S::ServiceError, S::Success, S::Success, true},
        {"readFails", [](pf::Settings& s) { s.services.readFails = true; }, S::Success, S::ServiceError, S::Success, true},
        {"commitFails", [](pf::Settings& s) { s.services.commitFails = true; }, S::Success, S::Success, S::ServiceError, true},
        {"postFails", [](pf::Settings& s) { s.services.postFails = true; }, S::Success, S::Success, S::Success, false},
        {"offline", [](pf::Settings& s) { s.services.offline = true; }, S::Offline, S::Offline, S::Offline, false},
    };
    SignedIn();
    for (const Case& c : cases) {
        // Takes back the fault of the previous round, so the Open below can succeed.
        Apply();
        hs::Status status{};
        const hs::SavedGameMetadata meta = Open(&status);  // opened before the fault is switched on
        ASSERT_EQ(status, S::Success);
        const Bytes before = CloudSave()->data;
        pf::Settings faulty = settings;
        c.set(faulty);
        pf::SetSettings(faulty);
        // The metadata returned here is dropped. Read and Commit use the handle from before the
        // fault, so a failing Open does not spoil their results.
        Open(&status);
        EXPECT_EQ(status, c.open) << c.name;
        EXPECT_EQ(Read(meta), c.read) << c.name;
        const Bytes written{static_cast<std::uint8_t>(before.size() + 1)};
        EXPECT_EQ(Commit(meta, written, c.name), c.commit) << c.name;
        EXPECT_EQ(CloudSave()->data, c.commit == S::Success ? written : before) << c.name;
        EXPECT_EQ(Report(10), c.report) << c.name;
    }
}

TEST_F(StandInTest, TheLeaderboardKeepsEachPlayersBestAndListsTheBestFirst) {
    SignedIn();
    EXPECT_TRUE(Report(120));
    // A lower score is still answered with success, although it does not replace the best.
    EXPECT_TRUE(Report(80));  // lower: the best stays
    {
        // Adds other players straight to the store file. The block closes this store before the
        // overlay is asked for.
        hs::AccountStore store;
        ASSERT_TRUE(store.Open(StorePath()));
        ASSERT_TRUE(store.ReportScore(settings.leaderboardId, "Rival", 200, kNow));
        // The highest score of all, but on another board, so it must not show up in the rows.
        ASSERT_TRUE(store.ReportScore("another-board", "Other", 999, kNow));
    }
    Games().ShowLeaderboardUI(settings.leaderboardId);
    host::GameObject* board = Games().leaderboardOverlay();
    ASSERT_NE(board, nullptr);
    std::vector<std::string> shown;
    std::vector<host::ui::Text*> texts;
    board->GetComponentsInChildren(texts);
    for (host::ui::Text* t : texts) shown.push_back(t->text);
    // Keeps the texts from the first row up to, but not including, the overlay's last text. Each
    // row gives two: rank with name, then score.
    const std::vector<std::string> rows(std::find(shown.begin(), shown.end(), "1.  Rival"), shown.end() - 1);
    EXPECT_EQ(rows, (std::vector<std::string>{"1.  Rival", "200", "2.  Player", "120"}));

    Click(ov::kLeaderboardClose);
    EXPECT_EQ(Games().leaderboardOverlay(), nullptr);
    Games().SignOut();
    Games().ShowLeaderboardUI(settings.leaderboardId);
    EXPECT_EQ(Games().leaderboardOverlay(), nullptr);
    EXPECT_FALSE(Report(500));
}

// A play-area button of the game that counts taps, under every overlay.
struct TapCounter : host::Behaviour {
    int taps = 0;
    void Count() { ++taps; }
};

TEST_F(StandInTest, AnOpenOverlayTakesTheGamesTapsAndKeys) {
    host::GameObject* game = rt->NewObject("gameCanvas");
    // The canvas and its stretched area lie under the whole screen, so the point tapped below
    // would hit the button if no overlay were open.
    game->AddComponent<host::ui::Canvas>()->sortOrder = 10;
    host::GameObject* area = rt->NewObject("playArea", game);
    area->AddComponent<host::ui::Rect>(host::ui::Rect::Stretch());
    auto* counter = area->AddComponent<TapCounter>();
    auto* button = area->AddComponent<host::ui::Button>();
    button->playArea = true;
    button->onClick.Add(host::ui::Bind(counter, &TapCounter::Count));
    Frames(1);

    Games().Authenticate(hs::SignInMode::Interactive, [](bool) {});
    // Both ways of tapping are tried while the dialog is open, the key and a full press and
    // release at one point.
    input->TapKey();
    input->PointerDown({270, 120});
    input->PointerUp({270, 120});
    Frames(1);
    EXPECT_EQ(counter->taps, 0);
    Click(ov::kSignInCancel);
    input->TapKey();
    Frames(1);
    // Exactly one, from the key pressed after the dialog closed: the blocked taps are not
    // delivered late, and the click on cancel does not count.
    EXPECT_EQ(counter->taps, 1);
}

TEST_F(StandInTest, ADamagedAccountStoreIsSetAsideAndANewOneStarted) {
    // The runtime is stopped first, so the store file is overwritten while no game is running on
    // it.
    StopRuntime();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the restart reads it.
    std::ofstream(StorePath(), std::ios::binary | std::ios::trunc) << std::string(4096, 'x');
    Restart();
    StartGames();
    ASSERT_FALSE(errors.empty());
    int asides = 0;
    for (auto& e : std::filesystem::directory_iterator(dir))
        asides += e.path().filename().string().starts_with("services.db.corrupt-");
    EXPECT_EQ(asides, 1);
    // Signing in needs a store that can remember an account, so this shows that the new one works.
    SignedIn();
}

}  // namespace
}  // namespace servicestest
