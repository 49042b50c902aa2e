// Answers of the stand-in services: each runs on the game thread once a number of seconds of game time have
// passed since it was posted, like a network answer. Due answers run in due order, then in posting order.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace host::services {

class AnswerQueue {
public:
    // `answer` runs at the first delivery at least `delaySeconds` of game time from now (0: the next delivery).
    void Post(double delaySeconds, std::function<void()> answer);
    // Runs every answer due at `now`. Answers posted while delivering wait for the next delivery. An answer that
    // throws logs an error line; the others still run.
    void Deliver(double now);
    std::size_t pending() const { return entries_.size(); }
    // Seconds added to game time for posting: while frames no longer run (the quit save's wait) answers keep
    // their delays measured from the real time that passed.
    void SetTimeAhead(double seconds) { ahead_ = seconds; }
    void Clear() { entries_.clear(); }

private:
    std::map<std::pair<double, std::uint64_t>, std::function<void()>> entries_;
    std::uint64_t nextSerial_ = 0;
    double ahead_ = 0;
};

}  // namespace host::services
