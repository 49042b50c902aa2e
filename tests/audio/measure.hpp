// Simple measurements of clips for tests that cannot listen: levels, zero-crossing rates, loop seams.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "host/audio/clip.hpp"

namespace audio_test {

// One channel of a clip as floats in -1..1.
inline std::vector<float> Channel(const host::audio::Clip& clip, int channel) {
    std::vector<float> out;
    out.reserve(static_cast<std::size_t>(clip.Frames()));
    for (std::size_t i = static_cast<std::size_t>(channel); i < clip.samples.size(); i += static_cast<std::size_t>(clip.channels)) {
        out.push_back(clip.samples[i] / 32768.0f);
    }
    return out;
}

inline float Peak(const std::vector<float>& x, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    float peak = 0.0f;
    for (std::size_t i = from; i < std::min(to, x.size()); ++i) peak = std::max(peak, std::abs(x[i]));
    return peak;
}

inline double Rms(const std::vector<float>& x) {
    double sum = 0.0;
    for (float v : x) sum += static_cast<double>(v) * v;
    return x.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(x.size()));
}

// Sign changes per second over [from, to), ignoring samples too quiet to matter.
inline double ZeroCrossingRate(const std::vector<float>& x, std::size_t from, std::size_t to, int sampleRate) {
    const float floor = 0.002f;
    int crossings = 0;
    int last = 0;
    for (std::size_t i = from; i < std::min(to, x.size()); ++i) {
        const int sign = x[i] > floor ? 1 : (x[i] < -floor ? -1 : 0);
        if (sign == 0) continue;
        if (last != 0 && sign != last) ++crossings;
        last = sign;
    }
    return crossings * static_cast<double>(sampleRate) / static_cast<double>(std::max<std::size_t>(to - from, 1));
}

// How large the step from the last sample back to the first is, relative to the average step between
// neighbouring samples within 10 ms either side of the seam (1 means the seam is as smooth as its
// surroundings; a cut-off tail makes it many times larger).
inline double LoopSeam(const std::vector<float>& x) {
    if (x.size() < 2) return 0.0;
    const std::size_t w = std::min<std::size_t>(441, x.size() / 2);
    double sum = 0.0;
    for (std::size_t i = 1; i < w; ++i) sum += std::abs(x[i] - x[i - 1]);
    for (std::size_t i = x.size() - w + 1; i < x.size(); ++i) sum += std::abs(x[i] - x[i - 1]);
    const double mean = sum / static_cast<double>(2 * (w - 1));
    return std::abs(x.front() - x.back()) / std::max(mean, 1e-9);
}

}  // namespace audio_test
