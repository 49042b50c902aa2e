// Frame-time figures of the window loop: the median, p90, p99 and longest frame of a run.
#pragma once
#include <string>
#include <vector>

namespace app {

class FrameTimes {
public:
    void Add(double milliseconds) { ms_.push_back(milliseconds); }
    std::size_t Count() const { return ms_.size(); }
    // Nearest-rank percentile (0..100) of the frames added; 0 when there are none.
    double Percentile(double p) const;
    // "frames N median A p90 B p99 C max D", times in ms with one decimal. `frames` is the count to print
    // (the loop's frames, which may include one left out of the figures).
    std::string Line(std::size_t frames) const;

private:
    std::vector<double> ms_;
};

}  // namespace app
