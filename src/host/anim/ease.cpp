// The easing curves (the usual cubic, back, elastic and bounce shapes).
#include "host/anim/ease.hpp"

#include <cmath>

namespace host::anim {

namespace {
// Turns a linear fraction into an eased one; Evaluate clamps the input and picks the curve, and
// BounceOut relies on that clamping. BounceOut joins four parabolas of equal steepness that meet
// at 1, the moments of impact: at t = 1/d the first gives n/(d*d) = 1 and the second 0.25 + 0.75 =
// 1.
float BounceOut(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
}  // namespace

float Evaluate(Ease ease, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::EaseIn:
            return t * t * t;
        case Ease::EaseOut: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::EaseInOut: {
            // Both halves give 0.5 at t = 0.5, so the curve has no jump there.
            if (t < 0.5f) return 4 * t * t * t;
            float u = -2 * t + 2;
            return 1 - u * u * u / 2;
        }
        case Ease::BackOut: {
            // c3 must stay c1 + 1: at t = 0 the sum is 1 - c3 + c1, which is then 0.
            constexpr float c1 = 1.70158f, c3 = c1 + 1;
            float u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
        case Ease::ElasticOut: {
            if (t <= 0) return 0;
            // The formula alone would end at about 1.0005, so the end is returned exactly.
            if (t >= 1) return 1;
            constexpr float c4 = 2 * 3.14159265358979f / 3;
            return std::exp2(-10 * t) * std::sin((10 * t - 0.75f) * c4) + 1;
        }
        case Ease::BounceOut:
            return BounceOut(t);
        case Ease::Step:
            return t >= 1 ? 1.0f : 0.0f;
    }
    return t;
}

}  // namespace host::anim
