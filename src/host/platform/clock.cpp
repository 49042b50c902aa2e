// System and test clocks, plus ISO-8601 UTC parsing done by hand (no dependence on timegm or the TZ).
#include "host/platform/clock.hpp"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <ctime>

namespace host::platform {
namespace {

// Days since 1970-01-01 for a proleptic Gregorian date (Howard Hinnant's days_from_civil).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // The year is counted from March, so the leap day falls at its end and January and February
    // belong to the year before. For 1970-01-01 y becomes 1969, era 4, yoe 369, doy 306 and doe
    // 135080; 4 * 146097 + 135080 - 719468 gives 0.
    y -= m <= 2;
    // Subtracting 399 makes the division round down for negative years. January of year 0 has y =
    // -1, which gives era -1 and yoe 399, so yoe stays within 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must already be within 1 to 12, as it indexes the table; ParseIsoUtc tests it
    // first in the same condition.
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Reads exactly `n` digits at `pos`.
bool Digits(std::string_view s, std::size_t pos, std::size_t n, int& out) {
    if (pos + n > s.size()) return false;
    out = 0;
    for (std::size_t i = 0; i < n; ++i) {
        char c = s[pos + i];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    return true;
}

std::string FormatTm(const std::tm& tm) {
    static bool localeSet = false;
    if (!localeSet) {
        // A C program starts in the "C" locale, so without this call %x and %X would ignore the
        // user's settings. Only LC_TIME changes, which leaves number formatting alone.
        std::setlocale(LC_TIME, "");
        localeSet = true;
    }
    char buf[256];
    std::size_t n = std::strftime(buf, sizeof buf, "%x %X", &tm);
    return std::string(buf, n);
}

Clock*& Installed() {
    static Clock* clock = nullptr;
    return clock;
}

}  // namespace

double SystemClock::UtcNowSeconds() {
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

std::string SystemClock::LocalDateTimeText() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&t, &tm);
    return FormatTm(tm);
}

std::string TestClock::LocalDateTimeText() {
    // Rounding down before the offset keeps times before 1970 right: -0.5 becomes -1, not 0.
    // gmtime_r then splits the shifted time without applying the machine's own time zone.
    std::time_t t = static_cast<std::time_t>(std::floor(now_)) + offset_;
    std::tm tm{};
    ::gmtime_r(&t, &tm);
    return FormatTm(tm);
}

bool TestClock::SetIso(std::string_view iso) {
    std::optional<double> t = ParseIsoUtc(iso);
    if (!t) return false;
    now_ = *t;
    return true;
}

Clock& GetClock() {
    static SystemClock system;
    Clock* c = Installed();
    return c ? *c : system;
}

void SetClock(Clock* clock) { Installed() = clock; }

std::optional<double> ParseIsoUtc(std::string_view s) {
    // YYYY-MM-DDTHH:MM:SS is 19 characters; then an optional fraction, then 'Z'.
    int year, month, day, hour, minute, second;
    // Twenty characters are the 19 fixed ones plus 'Z', so the fixed indexes below, up to s[19],
    // are in range.
    if (s.size() < 20) return std::nullopt;
    if (!Digits(s, 0, 4, year) || s[4] != '-' || !Digits(s, 5, 2, month) || s[7] != '-' ||
        !Digits(s, 8, 2, day) || s[10] != 'T' || !Digits(s, 11, 2, hour) || s[13] != ':' ||
        !Digits(s, 14, 2, minute) || s[16] != ':' || !Digits(s, 17, 2, second))
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 ||
        second > 59)
        return std::nullopt;
    std::size_t pos = 19;
    double fraction = 0.0;
    if (s[pos] == '.') {
        ++pos;
        std::size_t start = pos;
        std::int64_t digits = 0, scale = 1;
        // A tenth digit ends the loop and then fails the 'Z' test. ".25" gives digits 25 and scale
        // 100, so 0.25.
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9' && pos - start < 9) {
            digits = digits * 10 + (s[pos] - '0');
            scale *= 10;
            ++pos;
        }
        if (pos == start) return std::nullopt;
        fraction = static_cast<double>(digits) / static_cast<double>(scale);
    }
    // If the digits ran to the end of the text, pos equals the size and the first test fails
    // before s[pos] is read.
    if (pos + 1 != s.size() || s[pos] != 'Z') return std::nullopt;
    std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    std::int64_t whole = days * 86400 + hour * 3600 + minute * 60 + second;
    return static_cast<double>(whole) + fraction;
}

std::string FormatIsoUtc(double utcSeconds) {
    // A plain cast would round towards zero: -0.25 must give 1969-12-31T23:59:59Z, not midnight.
    std::time_t t = static_cast<std::time_t>(std::floor(utcSeconds));
    std::tm tm{};
    ::gmtime_r(&t, &tm);
    char buf[32];
    std::size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return std::string(buf, n);
}

}  // namespace host::platform
