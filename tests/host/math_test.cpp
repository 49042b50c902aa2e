// Rotation conventions, interpolation, approximate equality and wrapping arithmetic.
#include <gtest/gtest.h>

#include "host/math.hpp"
#include "host/random.hpp"

using namespace host;

TEST(HostMath, PositiveYawTurnsForwardTowardRight) {
    Vec3 f = Euler(0, 90, 0) * Vec3(0, 0, 1);
    EXPECT_NEAR(f.x, 1, 1e-6);
    EXPECT_NEAR(f.z, 0, 1e-6);
    // Positive pitch tips forward down.
    Vec3 p = Euler(30, 0, 0) * Vec3(0, 0, 1);
    // The forward vector's y becomes minus sin 30, about -0.5.
    EXPECT_LT(p.y, 0);
}

TEST(HostMath, EulerAnglesReadBackInZeroTo360) {
    struct Case { Vec3 in; Vec3 out; };
    for (Case c : {Case{{0, 90, 0}, {0, 90, 0}}, Case{{0, -90, 0}, {0, 270, 0}}, Case{{0, 450, 0}, {0, 90, 0}},
                   Case{{24, 0, 0}, {24, 0, 0}}, Case{{10, 20, 30}, {10, 20, 30}}, Case{{-10, 200, 5}, {350, 200, 5}},
                   Case{{90, 0, 0}, {90, 0, 0}}}) {
        Vec3 e = EulerAngles(Euler(c.in));
        for (int i = 0; i < 3; ++i) {
            float d = std::fabs(e[i] - c.out[i]);
            // Measures the gap around the circle: 359.9995 read for an expected 0 gives 0.0005,
            // not a failure.
            d = std::min(d, 360 - d);
            EXPECT_LT(d, 1e-3) << c.in.x << "," << c.in.y << "," << c.in.z << " axis " << i << " got " << e[i];
            // The wrapped gap alone would accept -90 where 270 is expected, since 360 - 360 is 0,
            // so the range is checked separately.
            EXPECT_GE(e[i], 0);
            EXPECT_LT(e[i], 360);
        }
    }
}

TEST(HostMath, RotationLerpConvergesWithoutOvershoot) {
    Quat q = Euler(0, 90, 0);
    Quat target = Euler(0, 0, 0);
    float prev = 90;
    for (int i = 0; i < 40; ++i) {
        q = Lerp(q, target, 0.6f);
        float y = EulerAngles(q).y;
        // Maps a tiny undershoot such as 359.9999 to -0.0001, so the comparisons below see a
        // continuous angle.
        if (y > 180) y -= 360;
        EXPECT_LE(y, prev + 1e-4);
        EXPECT_GE(y, -1e-4);
        prev = y;
    }
    EXPECT_LT(EulerAngles(q).y < 180 ? EulerAngles(q).y : 360 - EulerAngles(q).y, 0.01);
}

TEST(HostMath, ColourLerpAndEquality) {
    Color a = Color::Bytes(237, 28, 36);
    Color b = Color::Bytes(255, 127, 39);
    EXPECT_TRUE(Approximately(Lerp(a, b, 1.5f), b));  // t clamps
    EXPECT_TRUE(Approximately(Lerp(a, b, -1), a));
    // The two offsets bracket the tolerance: 1e-4 in one channel must count as different, 1e-6 as
    // equal.
    EXPECT_FALSE(Approximately(a, Color(a.r + 1e-4f, a.g, a.b, a.a)));
    EXPECT_TRUE(Approximately(a, Color(a.r + 1e-6f, a.g, a.b, a.a)));
}

TEST(HostMath, WrappingArithmeticIsTwosComplement) {
    // Plain signed overflow is undefined in C++, so the wrap at both ends is pinned through the
    // helpers.
    EXPECT_EQ(WrapAdd(INT32_MAX, 1), INT32_MIN);
    EXPECT_EQ(WrapSub(INT32_MIN, 1), INT32_MAX);
}

TEST(HostRandom, DrawStaysInRangeAndRepeatsBySeed) {
    Rng a(42), b(42);
    int seen[3] = {0, 0, 0};
    for (int i = 0; i < 3000; ++i) {
        int v = a.draw(-1, 2);
        // Fatal, because v + 1 indexes seen: -1, 0 and 1 map to slots 0 to 2.
        ASSERT_GE(v, -1);
        ASSERT_LT(v, 2);
        ++seen[v + 1];
        // One draw from b per draw from a keeps the two sequences in step.
        EXPECT_EQ(v, b.draw(-1, 2));
    }
    // An even spread gives 1000 per value; 800 leaves room for chance.
    for (int s : seen) EXPECT_GT(s, 800);
    // An empty range returns its lower bound.
    EXPECT_EQ(a.draw(5, 5), 5);
}
