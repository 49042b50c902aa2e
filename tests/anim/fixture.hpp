// Shared helpers of the animator tests: a Runtime with an AnimatorSystem and a clean clock, a captured log,
// and frames of an exact binary length so state times compare exactly.
#pragma once
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/anim/animator.hpp"
#include "host/anim/system.hpp"
#include "host/api.hpp"

namespace animtest {

namespace anim = host::anim;
using host::GameObject;
using host::Vec3;

inline constexpr double kDt = 1.0 / 16;

struct AnimFixture : ::testing::Test {
    AnimFixture() {
        host::Time::time = 0;
        host::Time::fixedTime = 0;
        host::Time::frameCount = 0;
        host::Time::fixedStepCount = 0;
        host::SetLogSink([this](std::string_view line, bool) { log.emplace_back(line); });
    }
    ~AnimFixture() override {
        host::SetLogSink([](std::string_view line, bool error) {
            std::fprintf(stderr, "%s%.*s\n", error ? "ERROR: " : "", static_cast<int>(line.size()), line.data());
        });
    }
    std::vector<std::string> log;
    host::Runtime rt;
    anim::AnimatorSystem anims{rt};

    void Frames(int n, double dt = kDt) {
        for (int i = 0; i < n; ++i) rt.Frame(dt);
    }
    anim::Animator* Animated(GameObject* o, const anim::Controller& c) {
        return o->AddComponent<anim::Animator>(c.Build());
    }
};

// A LocalPosition track moving x from `from` to `to` over `seconds`.
inline anim::Track MoveX(float from, float to, float seconds, anim::Ease ease = anim::Ease::Linear,
                         std::string target = "") {
    return {.target = std::move(target),
            .property = anim::Property::LocalPosition,
            .keys = {{0, Vec3(from, 0, 0), ease}, {seconds, Vec3(to, 0, 0)}}};
}

// Runs a function once, in the Update of the next frame (after the fixed steps, before the animators).
struct OnNextUpdate : host::Behaviour {
    std::function<void()> run;
    void Update() override {
        if (auto f = std::move(run)) {
            run = nullptr;
            f();
        }
    }
};

inline float X(const GameObject* o) { return o->transform().localPosition().x; }

}  // namespace animtest
