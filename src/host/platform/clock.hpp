// Wall-clock time behind a seam: the game asks GetClock() for the UTC time (daily gifts, timestamps) and the
// local date and time text; tests and the automation driver install a TestClock they move by hand.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace host::platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the Unix epoch, UTC, with fraction.
    virtual double UtcNowSeconds() = 0;
    // The local date and time in the user's locale default format (strftime "%x %X").
    virtual std::string LocalDateTimeText() = 0;
};

class SystemClock final : public Clock {
public:
    double UtcNowSeconds() override;
    std::string LocalDateTimeText() override;
};

// A clock that only moves when told. Starts at 0 (1970-01-01T00:00:00Z); its local time is UTC plus a fixed
// offset (none by default).
class TestClock final : public Clock {
public:
    explicit TestClock(double utcSeconds = 0.0) : now_(utcSeconds) {}
    double UtcNowSeconds() override { return now_; }
    std::string LocalDateTimeText() override;

    void Set(double utcSeconds) { now_ = utcSeconds; }
    void Advance(double seconds) { now_ += seconds; }
    // Sets the time from "YYYY-MM-DDTHH:MM:SS[.fff]Z"; false (time unchanged) if the text doesn't parse.
    bool SetIso(std::string_view iso);
    // Local time = UTC + offset, e.g. 3600 for UTC+1.
    void SetUtcOffsetSeconds(int offset) { offset_ = offset; }

private:
    double now_;
    int offset_ = 0;
};

// The process-wide clock: a SystemClock unless one was installed. SetClock(nullptr) goes back to the
// system clock. The installed clock is not owned and must outlive its use.
Clock& GetClock();
void SetClock(Clock* clock);

// Parses "YYYY-MM-DDTHH:MM:SS[.fff]Z" (1 to 9 fraction digits) into seconds since the epoch.
// Anything else, or an impossible date or time, gives nullopt.
std::optional<double> ParseIsoUtc(std::string_view text);

// Formats seconds since the epoch as "YYYY-MM-DDTHH:MM:SSZ" (whole seconds, rounded down).
std::string FormatIsoUtc(double utcSeconds);

}  // namespace host::platform
