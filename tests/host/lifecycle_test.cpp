// The loop's order of callbacks, Start timing, destroys, scene loads, single instances, fixed steps and pause.
#include "fixture.hpp"

using namespace hosttest;
using host::GameObject;

namespace {

struct Single : host::Behaviour {
    static inline host::Ref<GameObject> instance;
    void Awake() override {
        host::DontDestroyOnLoad(gameObject());
        if (!instance) {
            instance = gameObject();
        } else {
            host::Destroy(gameObject());
        }
        Journal().push_back("Single.Awake");
    }
    void Start() override { Journal().push_back("Single.Start"); }
    void Update() override { Journal().push_back("Single.Update"); }
};

}  // namespace

TEST_F(RuntimeFixture, FrameRunsFixedStepsThenUpdatesThenRoutines) {
    auto* r = rt.NewObject("a")->AddComponent<Recorder>();
    r->StartRoutine([](Recorder* self) -> host::Routine {
        co_await host::Wait{0};
        self->Log("Routine");
    }(r));
    Journal().clear();
    rt.Frame(0.02);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.Routine"}));
}

TEST_F(RuntimeFixture, StartRunsBeforeFirstCallbackForCopiesMadeMidFrame) {
    GameObject* proto = rt.templates().NewObject("proto");
    proto->AddComponent<Recorder>()->label = "copy";
    auto* maker = rt.NewObject("maker")->AddComponent<Recorder>();
    maker->label = "maker";
    bool made = false;
    maker->onUpdate = [&](Recorder&) {
        if (!made) {
            made = true;
            host::Instantiate(proto);
        }
    };
    maker->onFixed = [&](Recorder&) {};
    Frames(3, 0.02);
    // The copy, made in the first Update, is awake at once and started before its first physics step.
    auto& j = Journal();
    auto awake = std::find(j.begin(), j.end(), "copy.Awake");
    auto start = std::find(j.begin(), j.end(), "copy.Start");
    auto fixed = std::find(j.begin(), j.end(), "copy.FixedUpdate");
    auto update = std::find(j.begin(), j.end(), "copy.Update");
    ASSERT_NE(awake, j.end());
    EXPECT_LT(awake, start);
    EXPECT_LT(start, fixed);
    EXPECT_LT(fixed, update);
    EXPECT_EQ(Count("copy.Start"), 1);
}

TEST_F(RuntimeFixture, CopyMadeInsideAPhysicsStepStartsBeforeItsOwnFirstStep) {
    GameObject* proto = rt.templates().NewObject("proto");
    proto->AddComponent<Recorder>()->label = "copy";
    auto* maker = rt.NewObject("maker")->AddComponent<Recorder>();
    maker->label = "maker";
    maker->onFixed = [&](Recorder&) {
        if (host::Time::fixedStepCount == 1) host::Instantiate(proto);
    };
    Frames(2, 0.02);
    auto& j = Journal();
    auto start = std::find(j.begin(), j.end(), "copy.Start");
    auto fixed = std::find(j.begin(), j.end(), "copy.FixedUpdate");
    auto update = std::find(j.begin(), j.end(), "copy.Update");
    ASSERT_NE(start, j.end());
    EXPECT_LT(start, update);
    EXPECT_LT(start, fixed);
}

TEST_F(RuntimeFixture, DestroyIsDeferredButLeavesFindsAtOnce) {
    GameObject* a = rt.NewObject("a");
    GameObject* child = rt.NewObject("kid", a);
    a->AddComponent<Recorder>()->label = "a";
    host::Ref<GameObject> ref(a), kidRef(child);
    rt.Destroy(a);
    EXPECT_EQ(rt.Find("a"), nullptr);
    EXPECT_EQ(rt.Find("kid"), nullptr);
    EXPECT_TRUE(ref);  // still there until the end of the step
    rt.Frame(0.001);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(kidRef);
    EXPECT_EQ(Count("a.Update"), 0);
    EXPECT_EQ(rt.objectCount(), 0u);
}

TEST_F(RuntimeFixture, TimedDestroyKeepsTheFirstDeadline) {
    GameObject* a = rt.NewObject("a");
    host::Ref<GameObject> ref(a);
    rt.Destroy(a, 0.5f);
    Frames(10, 0.02);  // 0.2 s
    rt.Destroy(a, 2.0f);  // later request: ignored
    rt.Destroy(a, 0.01f); // earlier one too: the first request decides
    Frames(14, 0.02);  // 0.48 s
    EXPECT_TRUE(ref);
    Frames(2, 0.02);
    EXPECT_FALSE(ref);
}

TEST_F(RuntimeFixture, SceneLoadHappensAtFrameEndAndKeepsPersistentObjects) {
    int builds = 0;
    rt.RegisterScene("one", [&](host::Runtime& r) {
        ++builds;
        int before = Count("Single.Awake");
        r.NewObject("single")->AddComponent<Single>();
        r.NewObject("local")->AddComponent<Recorder>()->label = "local";
        // Awake waits for the builder to finish.
        EXPECT_EQ(Count("Single.Awake"), before);
    });
    Single::instance = nullptr;
    rt.LoadSceneNow("one");
    Frames(1);
    GameObject* first = rt.Find("single");
    ASSERT_NE(first, nullptr);
    rt.LoadScene("one");
    EXPECT_EQ(rt.Find("local") != nullptr, true);  // not yet
    Frames(1);
    Journal().clear();
    EXPECT_EQ(builds, 2);
    // The second copy removed itself in Awake: out of every find at once, and no Start or Update.
    EXPECT_EQ(rt.Find("single"), first);
    EXPECT_EQ(rt.FindGameObjectsWithTag("Untagged").size(), 2u);
    Frames(2);
    EXPECT_EQ(Count("Single.Start"), 0);
    EXPECT_EQ(Count("Single.Update"), 2);  // only the first one updates
    Single::instance = nullptr;
}

TEST_F(RuntimeFixture, FixedStepsPerFrameFollowTheFrameRate) {
    struct Case { double fps; int frames; int steps; };
    for (Case c : {Case{30, 30, 50}, Case{60, 60, 50}, Case{120, 120, 50}, Case{50, 50, 50}}) {
        host::Runtime r;
        host::Time::fixedStepCount = 0;
        for (int i = 0; i < c.frames; ++i) r.Frame(1.0 / c.fps);
        EXPECT_NEAR(static_cast<double>(host::Time::fixedStepCount), c.steps, 1) << c.fps;
    }
}

TEST_F(RuntimeFixture, CatchUpIsCappedAndPauseStopsTime) {
    rt.Frame(2.0);
    EXPECT_EQ(host::Time::fixedStepCount, 5);  // 0.1 s at most per frame
    EXPECT_NEAR(host::Time::time, 0.1, 1e-9);
    rt.NewObject("a")->AddComponent<Recorder>();
    Frames(1);
    rt.SetPaused(true);
    double t = host::Time::time;
    Frames(10);
    EXPECT_EQ(host::Time::time, t);
    rt.SetPaused(false);
    EXPECT_EQ(Count("r.Pause"), 1);
    EXPECT_EQ(Count("r.Resume"), 1);
    rt.Quit();
    rt.Quit();
    EXPECT_EQ(Count("r.Quit"), 1);
}

TEST_F(RuntimeFixture, InactiveObjectsWaitForAwakeAndGetNoCallbacks) {
    GameObject* a = rt.NewObject("a");
    a->SetActive(false);
    a->AddComponent<Recorder>();
    Frames(2);
    EXPECT_TRUE(Journal().empty());
    a->SetActive(true);
    EXPECT_EQ(Count("r.Awake"), 1);
    Frames(1);
    EXPECT_EQ(Count("r.Start"), 1);
    EXPECT_EQ(Count("r.Update"), 1);
}

// A behaviour still waiting for its first Start when a scene load removes it must leave the pending list with
// it: the frames after the load may not touch it again (a use after free in the sanitizer build).
TEST_F(RuntimeFixture, SceneLoadsRemoveBehavioursThatNeverStarted) {
    int builds = 0;
    auto build = [&](host::Runtime& r) {
        ++builds;
        auto* waiting = r.NewObject("waiting")->AddComponent<Recorder>();
        waiting->label = "waiting";
        waiting->enabled = false;  // awake, but never started while disabled
        GameObject* off = r.NewObject("off");
        off->AddComponent<Recorder>()->label = "off";
        off->SetActive(false);
    };
    rt.RegisterScene("a", build);
    rt.RegisterScene("b", build);
    rt.LoadSceneNow("a");
    Frames(2, 0.02);
    // Loads in consecutive frames, then plain frames.
    rt.LoadScene("b");
    rt.Frame(0.02);
    rt.LoadScene("a");
    rt.Frame(0.02);
    Frames(3, 0.02);
    EXPECT_EQ(builds, 3);
    EXPECT_EQ(Count("waiting.Start"), 0);
    // The last scene's waiting behaviour still starts once it is enabled.
    host::Find("waiting")->GetComponent<Recorder>()->enabled = true;
    rt.Frame(0.02);
    EXPECT_EQ(Count("waiting.Start"), 1);
}
