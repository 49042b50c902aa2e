/*
 * Percentiles are read from a sorted copy, so the samples stay in the order they were added, and
 * four of them are formatted as one line.
 */
#include "app/frame_stats.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace app {

double FrameTimes::Percentile(double p) const {
    if (ms_.empty()) return 0.0;
    std::vector<double> sorted(ms_);
    std::sort(sorted.begin(), sorted.end());
    // Five samples at p 50 give 2.5, rounded up to rank 3, index 2.
    const double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(sorted.size()));
    const std::size_t i = rank < 1.0 ? 0 : static_cast<std::size_t>(rank) - 1;
    return sorted[std::min(i, sorted.size() - 1)];
}

std::string FrameTimes::Line(std::size_t frames) const {
    char buf[160];
    std::snprintf(buf, sizeof buf, "frames %zu median %.1f p90 %.1f p99 %.1f max %.1f", frames, Percentile(50),
                  Percentile(90), Percentile(99), Percentile(100));
    return buf;
}

}  // namespace app
