// ISO-8601 UTC parsing, the hand-moved test clock, and the process-wide clock seam.
#include "host/platform/clock.hpp"

#include <cmath>
#include <ctime>
#include <gtest/gtest.h>

using namespace host::platform;

TEST(ParseIsoUtc, AcceptsValidTimes) {
    struct Case { const char* text; double want; };
    // Near 1.8e9 a double steps by about 2.4e-7, so the nanosecond case only shows that nine
    // fraction digits are accepted: its expected value rounds to 1798020000.0.
    const Case cases[] = {
        {"1970-01-01T00:00:00Z", 0.0},
        {"2026-12-23T10:00:00Z", 1798020000.0},
        {"2000-02-29T12:34:56.5Z", 951827696.5},
        {"2024-12-31T23:59:59.123Z", 1735689599.123},
        {"1969-12-31T23:59:59Z", -1.0},
        {"9999-12-31T23:59:59Z", 253402300799.0},
        {"2026-12-23T10:00:00.000000001Z", 1798020000.000000001},
    };
    for (const Case& c : cases) {
        auto got = ParseIsoUtc(c.text);
        // An ASSERT, because the next line dereferences the optional, which is undefined when it
        // is empty.
        ASSERT_TRUE(got.has_value()) << c.text;
        EXPECT_NEAR(*got, c.want, 1e-6) << c.text;
    }
}

TEST(ParseIsoUtc, RejectsMalformedOrImpossibleTimes) {
    // Several entries sit just past a limit: nine fraction digits pass above but ten fail here,
    // and 1900 divides by 4 yet is no leap year.
    const char* cases[] = {
        "", "2026-12-23", "2026-12-23T10:00:00", "2026-12-23T10:00:00z", "2026-12-23t10:00:00Z",
        "2026-12-23 10:00:00Z", "2026-12-23T10:00:00+01:00", "2026-12-23T10:00:00Zjunk", " 2026-12-23T10:00:00Z",
        "2026-1-23T10:00:00Z", "+2026-12-23T10:00:00Z", "2026-12-23T10:00:00.Z", "2026-12-23T10:00:00.1234567890Z",
        "2026-12-23T10:00:00,5Z", "2026-00-10T00:00:00Z", "2026-13-01T00:00:00Z", "2026-04-31T00:00:00Z",
        "2023-02-29T00:00:00Z", "1900-02-29T00:00:00Z", "2026-12-00T00:00:00Z", "2026-12-23T24:00:00Z",
        "2026-12-23T10:60:00Z", "2026-12-23T10:00:60Z", "2026-12-23T1a:00:00Z",
    };
    for (const char* c : cases) EXPECT_FALSE(ParseIsoUtc(c).has_value()) << c;
    EXPECT_TRUE(ParseIsoUtc("2024-02-29T00:00:00Z").has_value());  // leap year
}

TEST(FormatIsoUtc, RoundTrips) {
    // The fraction is dropped, not rounded: .75 would otherwise give 10:00:01.
    EXPECT_EQ(FormatIsoUtc(1798020000.75), "2026-12-23T10:00:00Z");
    EXPECT_EQ(ParseIsoUtc(FormatIsoUtc(951827696.0)), 951827696.0);
}

TEST(TestClock, MovesOnlyWhenTold) {
    TestClock clock;
    EXPECT_EQ(clock.UtcNowSeconds(), 0.0);
    ASSERT_TRUE(clock.SetIso("2026-12-23T10:00:00Z"));
    EXPECT_EQ(clock.UtcNowSeconds(), 1798020000.0);
    clock.Advance(90.5);
    EXPECT_EQ(clock.UtcNowSeconds(), 1798020090.5);
    // A failed parse must leave the time where Advance put it, which the next line checks.
    EXPECT_FALSE(clock.SetIso("yesterday"));
    EXPECT_EQ(clock.UtcNowSeconds(), 1798020090.5);
    clock.Set(-3.0);
    EXPECT_EQ(clock.UtcNowSeconds(), -3.0);
}

TEST(TestClock, LocalTimeIsUtcPlusOffset) {
    TestClock clock;
    ASSERT_TRUE(clock.SetIso("2026-12-23T23:30:15Z"));
    std::string utc = clock.LocalDateTimeText();
    EXPECT_NE(utc.find("23:30:15"), std::string::npos) << utc;
    // 23:30:15 plus 3600 seconds passes midnight, so both the hour and the date in the text must
    // change.
    clock.SetUtcOffsetSeconds(3600);
    std::string plusOne = clock.LocalDateTimeText();
    EXPECT_NE(plusOne.find("00:30:15"), std::string::npos) << plusOne;
    EXPECT_NE(plusOne.substr(0, plusOne.find(' ')), utc.substr(0, utc.find(' ')));  // next day
}

TEST(Clock, ProcessWideClockCanBeReplaced) {
    double before = static_cast<double>(std::time(nullptr));
    double now = GetClock().UtcNowSeconds();
    // std::time gives whole seconds and is read first, so the window is loose on both sides.
    EXPECT_GE(now, before - 1);
    EXPECT_LE(now, before + 5);
    EXPECT_FALSE(GetClock().LocalDateTimeText().empty());

    TestClock test(42.0);
    SetClock(&test);
    EXPECT_EQ(GetClock().UtcNowSeconds(), 42.0);
    // The replacement lives on this stack frame, so it must be unhooked before the function
    // returns. The check above is an EXPECT, so its failure can't skip this line.
    SetClock(nullptr);
    EXPECT_GT(GetClock().UtcNowSeconds(), 1e9);
}
