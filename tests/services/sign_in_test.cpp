// PlayGameController and PlayService on the stand-in: the launch sign-in either way, the settings button's
// sign-out and sign-in, posting scores, and the leaderboard button's sign-in with its leave transition.
#include "services/play_service.hpp"
#include "services_fixture.hpp"

namespace servicestest {
namespace {

namespace ov = hs::overlays;
using SignInTest = ServicesFixture;

// No account has been remembered here, so the silent attempt at launch can only be refused. The
// keeper holds back until that answer arrives and only then counts as loaded, which is why
// isLoaded is checked on both sides of the wait.
TEST_F(SignInTest, LaunchWithAFailedSilentSignInPlaysTheLocalProfile) {
    Boot();
    EXPECT_FALSE(Keeper().isLoaded);
    ASSERT_TRUE(Until([&] { return Logged("Sign-in failed") == 1; }));
    EXPECT_FALSE(Controller().isSignedIn);
    EXPECT_TRUE(Keeper().isLoaded);
    EXPECT_EQ(Logged("Signed in"), 0);
    EXPECT_EQ(Games().signInDialog(), nullptr);
}

TEST_F(SignInTest, WithoutTheServicesSystemTheLaunchSignInFailsAndPlayGoesOn) {
    // Must come before Boot, so that the launch itself already runs without the system.
    services.reset();
    Boot();
    // No Until is needed here: without the system the failure is logged by the time Boot returns.
    EXPECT_EQ(Logged("Sign-in failed"), 1);
    EXPECT_TRUE(Keeper().isLoaded);
    EXPECT_FALSE(Ads().CheckIsLoaded());
    Ads().ShowRewardedAd();
    // The sign-in adds no further log line that this test expects; the single "Cannot show
    // leaderboard" below belongs to the score post.
    Controller().SignIn();
    Controller().PostToLeaderboard(5);
    Frames(3);
    EXPECT_EQ(Logged("Cannot show leaderboard: not authenticated"), 1);
    EXPECT_TRUE(errors.empty());
}

TEST_F(SignInTest, LaunchWithASuccessfulSilentSignInReadsTheCloudProfile) {
    // The two saves differ in their coins, 5 on disk and 77 in the cloud, so coinNo alone tells
    // which profile the keeper holds.
    WriteLocalSave(Record(5));
    PutCloudSave(game::save::EncodeGameData(Record(77)));
    RememberAccount();
    Boot();
    EXPECT_EQ(Keeper().coinNo, 5);  // the local profile first
    // Until stops as soon as the log line is there, which leaves the short state between sign-in
    // and finished cloud read open to the checks below.
    ASSERT_TRUE(Until([&] { return Logged("Signed in") == 1; }));
    EXPECT_TRUE(Controller().isSignedIn);
    EXPECT_FALSE(Keeper().isLoaded);
    EXPECT_FALSE(Keeper().isSaving);  // a cloud read is on its way
    ASSERT_TRUE(Until([&] { return Keeper().isLoaded; }));
    EXPECT_EQ(Keeper().coinNo, 77);
    EXPECT_EQ(Logged("Load success"), 1);
    EXPECT_EQ(Logged("Sign-in failed"), 0);
}

TEST_F(SignInTest, TheSettingsButtonSignsOutToTheLocalFileAndThenSignsInAgain) {
    WriteLocalSave(Record(5));
    PutCloudSave(game::save::EncodeGameData(Record(77)));
    RememberAccount();
    Boot();
    ASSERT_TRUE(Until([&] { return Keeper().isLoaded; }));
    ASSERT_EQ(Keeper().coinNo, 77);

    // The same call works as a toggle. Signed in, it signs out and puts the local file back within
    // the call, so no frames are run before the checks.
    Controller().SignIn();
    EXPECT_FALSE(Games().IsSignedIn());
    EXPECT_FALSE(Controller().isSignedIn);
    EXPECT_EQ(Keeper().coinNo, 5);      // the local file replaced the cloud profile
    EXPECT_TRUE(Keeper().isLoaded);     // and readiness stays as it was
    EXPECT_EQ(Games().signInDialog(), nullptr);

    Controller().SignIn();
    ASSERT_NE(Games().signInDialog(), nullptr);
    Click(ov::kSignInAccept);
    // The first "Signed in" came from the launch, so the button's own success is the second.
    ASSERT_TRUE(Until([&] { return Logged("Signed in") == 2; }));
    EXPECT_TRUE(Controller().isSignedIn);
    EXPECT_FALSE(Keeper().isLoaded);
    ASSERT_TRUE(Until([&] { return Keeper().isLoaded; }));
    EXPECT_EQ(Keeper().coinNo, 77);

    // Cancelling the dialog is a failed sign-in: logged, and play goes on.
    Controller().SignIn();
    // The call above signed out, so it takes this second one to open the dialog.
    Controller().SignIn();
    Click(ov::kSignInCancel);
    ASSERT_TRUE(Until([&] { return Logged("Sign-in failed") == 1; }));
    EXPECT_FALSE(Controller().isSignedIn);
    EXPECT_TRUE(Keeper().isLoaded);
}

TEST_F(SignInTest, ScoresArePostedOnlyWhileSignedIn) {
    Boot();
    // Lets the launch's silent attempt get its answer first; otherwise that request could change
    // the pending count compared below.
    Settle();
    const std::size_t pending = services->answers().pending();
    Controller().PostToLeaderboard(50);
    Controller().ShowLeaderboardUI();
    // One line from each of the two calls, since both refuse with the same message.
    EXPECT_EQ(Logged("Cannot show leaderboard: not authenticated"), 2);
    EXPECT_EQ(services->answers().pending(), pending);  // nothing was sent
    EXPECT_EQ(Games().leaderboardOverlay(), nullptr);

    Controller().SignIn();
    Click(ov::kSignInAccept);
    // Both conditions are needed: isLoaded is still true from the failed launch, and it drops when
    // the sign-in succeeds, so together they hold only after the cloud read.
    ASSERT_TRUE(Until([&] { return Keeper().isLoaded && Controller().isSignedIn; }));
    Controller().PostToLeaderboard(50);
    ASSERT_TRUE(Until([&] { return Logged("Posted new score to leaderboard") == 1; }));

    settings.services.postFails = true;
    Apply();
    Controller().PostToLeaderboard(60);
    ASSERT_TRUE(Until([&] { return LoggedError("Unable to post new score to leaderboard") == 1; }));
    EXPECT_EQ(Logged("Posted new score to leaderboard"), 1);

    // A second store opened on the same file shows what was really written, independent of the
    // client. Only 50 is there although 60 is higher, so the failed post left no trace.
    hs::AccountStore store;
    ASSERT_TRUE(store.Open(StorePath()));
    const auto top = store.TopScores(settings.leaderboardId, 10);
    ASSERT_TRUE(top && top->size() == 1u);
    EXPECT_EQ(top->front().score, 50);
}

TEST_F(SignInTest, TheLeaderboardButtonSignsInLeavesForSettingsAndShowsTheLeaderboard) {
    WriteLocalSave(Record(5));
    Boot();
    ASSERT_TRUE(Until([&] { return Keeper().isLoaded; }));  // the silent sign-in failed
    // The pointer is used again after the scene has become "setting", so this object has to live
    // through the scene change.
    auto* animator = Find<host::anim::Animator>("StartCanvas");

    // A failed sign-in from the button changes nothing and logs nothing.
    Controller().SignInAndShowLeaderboard();
    Click(ov::kSignInCancel);
    Settle();
    // The one failure counted here is the launch's own.
    EXPECT_EQ(Logged("Sign-in failed"), 1);
    EXPECT_EQ(host::ActiveSceneName(), "01");
    EXPECT_FALSE(animator->GetTrigger("endscene"));
    EXPECT_TRUE(Keeper().isLoaded);

    Controller().SignInAndShowLeaderboard();
    Click(ov::kSignInAccept);
    ASSERT_TRUE(Until([&] { return Controller().isSignedIn; }));
    // Zero point for the three timings below: the scene changes after 0.3 s, "startscene" is seen
    // set at 0.5 s and cleared at 0.6 s. Each may be off by one and a half frames, 0.025 s.
    const double answered = host::Time::time;
    EXPECT_TRUE(animator->GetTrigger("endscene"));
    EXPECT_NE(Games().leaderboardOverlay(), nullptr);
    EXPECT_FALSE(Keeper().isLoaded);
    EXPECT_EQ(Logged("Signed in"), 0);  // this path logs nothing

    const double frame = 1.0 / 60;
    ASSERT_TRUE(Until([] { return host::ActiveSceneName() == "setting"; }));
    EXPECT_NEAR(host::Time::time - answered, 0.3, 1.5 * frame);
    EXPECT_NE(Games().leaderboardOverlay(), nullptr);  // over the settings screen now
    ASSERT_TRUE(Until([&] { return animator->GetBool("startscene"); }));
    EXPECT_NEAR(host::Time::time - answered, 0.5, 1.5 * frame);
    ASSERT_TRUE(Until([&] { return !animator->GetBool("startscene"); }));
    EXPECT_NEAR(host::Time::time - answered, 0.6, 1.5 * frame);
    ASSERT_TRUE(Until([&] { return Keeper().isLoaded; }));  // the empty cloud save: the local profile
    EXPECT_EQ(Keeper().coinNo, 5);

    // Signed in, the button's sign-in does nothing.
    Controller().SignInAndShowLeaderboard();
    EXPECT_EQ(Games().signInDialog(), nullptr);
}

TEST_F(SignInTest, PlayServiceLogsItsSignIn) {
    // Cancel goes first, because an accepted dialog leaves the player signed in and the next round
    // would not start signed out.
    for (bool accept : {false, true}) {
        ClearLog();
        host::GameObject* o = rt->NewObject("playService");
        o->AddComponent<game::PlayService>();
        Frames(1);
        // Settling does not close the dialog that the component opened; it stays until the click.
        Settle();
        Click(accept ? ov::kSignInAccept : ov::kSignInCancel);
        Settle();
        if (accept) {
            EXPECT_EQ(Logged("Login success"), 1);
        } else {
            // Has to be a fatal check: the search below steps one past the line it finds, which is
            // valid only if the line exists.
            ASSERT_EQ(Logged("Login failed"), 1);
            const auto error = std::find(lines.begin(), lines.end(), "Login failed") + 1;
            ASSERT_NE(error, lines.end());
            EXPECT_TRUE(error->starts_with("Error : ")) << *error;
            // Longer than the bare prefix, so a reason follows it.
            EXPECT_GT(error->size(), std::string("Error : ").size());
        }
        rt->Destroy(o);
    }
}

}  // namespace
}  // namespace servicestest
