// The one seedable random generator of the game's rules, and a second one for visual effects, so that
// particles (which only run when something is drawn or simulated) never change what the game draws.
#pragma once
#include <cstdint>
#include <random>

namespace host {

class Rng {
public:
    explicit Rng(std::uint64_t seed = 12345) : gen_(static_cast<std::mt19937::result_type>(seed)) {}
    void Seed(std::uint64_t seed) { gen_.seed(static_cast<std::mt19937::result_type>(seed ^ (seed >> 32))); }
    // A uniformly random integer from a to b - 1 (a when b <= a).
    int draw(int a, int b) {
        if (b <= a) return a;
        std::uint32_t range = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
        // Lemire's unbiased bounded draw: the same sequence on every platform.
        std::uint64_t m = static_cast<std::uint64_t>(gen_()) * range;
        std::uint32_t low = static_cast<std::uint32_t>(m);
        if (low < range) {
            std::uint32_t threshold = (0u - range) % range;
            while (low < threshold) {
                m = static_cast<std::uint64_t>(gen_()) * range;
                low = static_cast<std::uint32_t>(m);
            }
        }
        return static_cast<int>(a + static_cast<std::int64_t>(m >> 32));
    }
    // A float in 0..1.
    float value() { return static_cast<float>(gen_() >> 8) * (1.0f / 16777216.0f); }
    float Range(float a, float b) { return a + (b - a) * value(); }

private:
    std::mt19937 gen_;
};

struct Random {
    static Rng& Game() { static Rng r; return r; }
    static Rng& Effects() { static Rng r(777); return r; }
    static void Seed(std::uint64_t seed) {
        Game().Seed(seed);
        Effects().Seed(seed * 2654435761u + 1);
    }
    static int draw(int a, int b) { return Game().draw(a, b); }
};

}  // namespace host
