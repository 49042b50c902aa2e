// Routines: the eager first part, resume order after Updates, waits in game time, ending with their object.
#include "fixture.hpp"

using namespace hosttest;

namespace {
// The coroutine frame keeps its own copy of name, so the literals passed in survive the waits; r
// is only a pointer and must stay valid whenever the body resumes.
host::Routine Steps(Recorder* r, std::string name, float wait) {
    r->Log((name + ".begin").c_str());
    co_await host::Wait{wait};
    r->Log((name + ".after").c_str());
    co_await host::Wait{wait};
    r->Log((name + ".end").c_str());
}
}  // namespace

TEST_F(RuntimeFixture, FirstPartRunsAtOnceAndWaitsResumeInStartOrder) {
    auto* r = rt.NewObject("a")->AddComponent<Recorder>();
    Frames(1);
    // Drops what the first frame logged, so only the routines' own entries are compared.
    Journal().clear();
    r->StartRoutine(Steps(r, "x", 0.1f));
    r->StartRoutine(Steps(r, "y", 0.1f));
    EXPECT_EQ(Journal(), (std::vector<std::string>{"r.x.begin", "r.y.begin"}));
    Journal().clear();
    Frames(5, 0.02);  // 0.1 s
    // Read from the back, the journal shows the last frame's order: Update first, then x, then y.
    EXPECT_EQ(Journal().back(), "r.y.after");
    EXPECT_EQ(Journal()[Journal().size() - 2], "r.x.after");
    EXPECT_EQ(Journal()[Journal().size() - 3], "r.Update");
    Frames(5, 0.02);
    EXPECT_EQ(Count("r.x.end"), 1);
    EXPECT_EQ(rt.routineCount(), 0u);
}

TEST_F(RuntimeFixture, RemovingTheObjectEndsItsRoutinesDeactivatingDoesNot) {
    auto* a = rt.NewObject("a")->AddComponent<Recorder>();
    auto* b = rt.NewObject("b")->AddComponent<Recorder>();
    // A separate label tells the two components' journal entries apart, as both routines are named
    // x.
    b->label = "b";
    a->StartRoutine(Steps(a, "x", 0.05f));
    b->StartRoutine(Steps(b, "x", 0.05f));
    a->gameObject()->SetActive(false);
    rt.Destroy(b->gameObject());
    // 0.2 s covers both 0.05 s waits, so a surviving routine has time to finish.
    Frames(10, 0.02);
    EXPECT_EQ(Count("r.x.end"), 1);
    EXPECT_EQ(Count("b.x.after"), 0);
    EXPECT_EQ(rt.routineCount(), 0u);
}

TEST_F(RuntimeFixture, NoTimePassesForRoutinesWhilePaused) {
    auto* a = rt.NewObject("a")->AddComponent<Recorder>();
    a->StartRoutine(Steps(a, "x", 0.5f));
    rt.SetPaused(true);
    // Unpaused, these frames would add up to 2 s, well past the 0.5 s wait.
    Frames(100, 0.02);
    rt.SetPaused(false);
    EXPECT_EQ(Count("r.x.after"), 0);
    // 25 frames make 0.5 s; one more gives a margin.
    Frames(26, 0.02);
    EXPECT_EQ(Count("r.x.after"), 1);
}
