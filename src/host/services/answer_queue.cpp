// Timed delivery of the stand-in services' answers on the game thread.
#include "host/services/answer_queue.hpp"

#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "host/log.hpp"
#include "host/time.hpp"

namespace host::services {

void AnswerQueue::Post(double delaySeconds, std::function<void()> answer) {
    if (!answer) return;
    if (!std::isfinite(delaySeconds) || delaySeconds < 0) delaySeconds = 0;
    entries_.emplace(std::make_pair(Time::time + ahead_ + delaySeconds, nextSerial_++), std::move(answer));
}

void AnswerQueue::Deliver(double now) {
    // Take the due answers out first: what they post goes to a later delivery, so nothing loops within a frame.
    std::vector<std::function<void()>> due;
    while (!entries_.empty() && entries_.begin()->first.first <= now + 1e-9) {
        due.push_back(std::move(entries_.begin()->second));
        entries_.erase(entries_.begin());
    }
    for (auto& answer : due) {
        try {
            answer();
        } catch (const std::exception& e) {
            LogErrorLine(std::string("services: an answer failed: ") + e.what());
        } catch (...) {
            LogErrorLine("services: an answer failed");
        }
    }
}

}  // namespace host::services
