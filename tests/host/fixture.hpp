// Shared test helpers: a fresh Runtime with a clean clock per test, and a behaviour that records its callbacks.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/api.hpp"

namespace hosttest {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

// Clears the clock before the Runtime member is made (a Runtime continues from the current game time).
struct ResetTime {
    ResetTime() {
        host::Time::time = 0;
        host::Time::fixedTime = 0;
        host::Time::frameCount = 0;
        host::Time::fixedStepCount = 0;
        Journal().clear();
    }
};

struct RuntimeFixture : ::testing::Test {
    ResetTime reset_;
    host::Runtime rt;
    void Frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) rt.Frame(dt);
    }
};

// Records every callback as "<label>.<Callback>".
struct Recorder : host::Behaviour {
    std::string label = "r";
    std::function<void(Recorder&)> onAwake, onStart, onUpdate, onFixed;
    void Awake() override { Log("Awake"); if (onAwake) onAwake(*this); }
    void Start() override { Log("Start"); if (onStart) onStart(*this); }
    void Update() override { Log("Update"); if (onUpdate) onUpdate(*this); }
    void FixedUpdate() override { Log("FixedUpdate"); if (onFixed) onFixed(*this); }
    void OnDestroy() override { Log("OnDestroy"); }
    void OnApplicationPause(bool p) override { Log(p ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Log("Quit"); }
    void Log(const char* what) { Journal().push_back(label + "." + what); }
};

inline int Count(const std::string& entry) {
    int n = 0;
    for (auto& e : Journal()) n += e == entry;
    return n;
}

}  // namespace hosttest
