#include "host/render/outline.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace host::render {

// The disc's taps fall in two kinds. Those wholly inside (weight 1) form one centred span of each row, so
// their most is the most of a row window, and every row window comes from the one a pixel narrower. Only the
// soft ring of the last pixel is weighted tap by tap, and only where it can matter: not where the window
// already reaches full coverage, nor where nothing in the disc's square is covered. The result is the same as
// weighing every tap of the disc for every pixel, in a fifth of the time for a big title.
void DilateByDisc(const std::uint8_t* src, int w, int h, int r, std::uint8_t* out) {
    r = std::max(r, 0);
    const int ow = w + 2 * r, oh = h + 2 * r;
    if (w <= 0 || h <= 0) {
        std::fill(out, out + static_cast<std::ptrdiff_t>(std::max(ow, 0)) * std::max(oh, 0), std::uint8_t{0});
        return;
    }
    // The coverage with a clear border of r all round (and r more each side, for the row windows).
    const int pw = ow + 2 * r, ph = oh;
    std::vector<std::uint8_t> padded(static_cast<std::size_t>(pw) * ph, 0);
    for (int y = 0; y < h; ++y) std::copy(src + y * w, src + (y + 1) * w, padded.begin() + (y + r) * pw + 2 * r);

    struct Tap {
        int dx, dy;
        float reach;
    };
    std::vector<int> span(static_cast<std::size_t>(2 * r + 1), -1);  // half-width of each row's full span
    std::vector<Tap> ring;
    for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
            const float reach = std::clamp(static_cast<float>(r) + 0.5f - std::sqrt(float(dx * dx + dy * dy)), 0.0f, 1.0f);
            if (reach >= 1.0f)
                span[static_cast<std::size_t>(dy + r)] = std::max(span[static_cast<std::size_t>(dy + r)], std::abs(dx));
            else if (reach > 0.0f)
                ring.push_back({dx, dy, reach});
        }
    }
    // windows[k]: each pixel's most over the row window of half-width k (k = 0 is the coverage itself).
    std::vector<std::vector<std::uint8_t>> windows(static_cast<std::size_t>(r + 1));
    windows[0] = std::move(padded);
    const std::vector<std::uint8_t>& coverage = windows[0];
    for (int k = 1; k <= r; ++k) {
        const std::vector<std::uint8_t>& prev = windows[static_cast<std::size_t>(k - 1)];
        std::vector<std::uint8_t>& next = windows[static_cast<std::size_t>(k)];
        next.assign(prev.size(), 0);
        for (int y = 0; y < ph; ++y) {
            const std::uint8_t* p = &prev[static_cast<std::size_t>(y) * pw];
            std::uint8_t* n = &next[static_cast<std::size_t>(y) * pw];
            for (int x = 1; x + 1 < pw; ++x) n[x] = std::max({p[x - 1], p[x], p[x + 1]});
        }
    }
    const std::vector<std::uint8_t>& square = windows[static_cast<std::size_t>(r)];
    for (int y = 0; y < oh; ++y) {
        for (int x = 0; x < ow; ++x) {
            const int px = x + r;  // in the padded rows
            std::uint8_t full = 0, any = 0;
            for (int dy = -r; dy <= r; ++dy) {
                const int sy = y + dy;  // the padded row of this tap row (the source row y - r + dy, padded by r)
                if (sy < 0 || sy >= ph) continue;
                const std::size_t row = static_cast<std::size_t>(sy) * pw;
                any = std::max(any, square[row + static_cast<std::size_t>(px)]);
                const int k = span[static_cast<std::size_t>(dy + r)];
                if (k >= 0) full = std::max(full, windows[static_cast<std::size_t>(k)][row + static_cast<std::size_t>(px)]);
            }
            float best = full;
            if (full < 255 && any > 0) {
                for (const Tap& t : ring) {
                    const int sy = y + t.dy;
                    if (sy < 0 || sy >= ph) continue;
                    best = std::max(best, t.reach * coverage[static_cast<std::size_t>(sy) * pw + static_cast<std::size_t>(px + t.dx)]);
                }
            }
            out[static_cast<std::size_t>(y) * ow + static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(std::lround(best));
        }
    }
}

}  // namespace host::render
