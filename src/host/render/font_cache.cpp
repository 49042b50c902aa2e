// Glyph rasterising and atlas packing for UI text (see font_cache.hpp).
#include "host/render/font_cache.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include "host/render/outline.hpp"

namespace host::render {
namespace {

constexpr const char* kFontPaths[] = {
    "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
};
constexpr int kPadding = 2;

}  // namespace

// The lead byte gives the length and top bits, each continuation byte six bits more: E2 82 AC
// gives 2, then 0x82, then 0x20AC. A bad sequence gives one U+FFFD and a step of a single byte, so
// E2 82 at the end of the text gives two.
std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; ok && k <= extra; ++k) {
            if (i + static_cast<std::size_t>(k) >= text.size()) {
                ok = false;
                break;
            }
            const auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Smallest code point that needs 1, 2, 3 or 4 bytes, indexed by `extra`. Below it the form
        // is overlong: C0 80 decodes to 0, under 0x80, and is refused.
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;  // resync on the next byte
            continue;
        }
        out.push_back(cp);
        i += 1 + static_cast<std::size_t>(extra);
    }
    return out;
}

FontCache::~FontCache() { Close(); }

// Closing first lets a second Open start afresh. If no font opens, SDL_ttf stays started until
// Close and `path_` stays empty, which is what IsOpen and FaceFor go by.
bool FontCache::Open(const std::string& preferredPath) {
    Close();
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "[render] SDL_ttf init failed: %s\n", TTF_GetError());
        return false;
    }
    ttfStarted_ = true;
    std::vector<std::string> candidates;
    if (!preferredPath.empty()) candidates.push_back(preferredPath);
    candidates.insert(candidates.end(), std::begin(kFontPaths), std::end(kFontPaths));
    for (const std::string& path : candidates) {
        // Probe once; faces per size are opened lazily.
        if (TTF_Font* probe = TTF_OpenFont(path.c_str(), 16)) {
            TTF_CloseFont(probe);
            path_ = path;
            break;
        }
        std::fprintf(stderr, "[render] font %s not usable: %s\n", path.c_str(), TTF_GetError());
    }
    if (path_.empty()) {
        std::fprintf(stderr, "[render] no UI font found; text will not draw\n");
        return false;
    }
    // Sized before Reset, which only clears what is there. Reset also bumps the generation, so
    // glyph positions held from a previous font count as stale.
    atlas_.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
    Reset();
    return true;
}

// Fonts must be closed before TTF_Quit, and `ttfStarted_` pairs each TTF_Quit with a successful
// TTF_Init.
void FontCache::Close() {
    for (auto& [size, face] : faces_) {
        if (face.font) TTF_CloseFont(face.font);
    }
    faces_.clear();
    path_.clear();
    atlas_.clear();
    if (ttfStarted_) {
        TTF_Quit();
        ttfStarted_ = false;
    }
}

// Finds or opens the face for one size; null without an open font or when that size failed. The
// pointer survives the adding of other sizes, since unordered_map does not move its elements, but
// not Close.
FontCache::Face* FontCache::FaceFor(int pixelSize) {
    if (path_.empty()) return nullptr;
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    auto it = faces_.find(pixelSize);
    if (it != faces_.end()) return it->second.font ? &it->second : nullptr;
    Face face;
    face.font = TTF_OpenFont(path_.c_str(), pixelSize);
    if (!face.font) {
        std::fprintf(stderr, "[render] font size %d failed: %s\n", pixelSize, TTF_GetError());
        faces_[pixelSize] = Face{};  // remember the failure
        return nullptr;
    }
    TTF_SetFontHinting(face.font, TTF_HINTING_LIGHT);
    TTF_SetFontKerning(face.font, 1);
    face.metrics.ascent = TTF_FontAscent(face.font);
    face.metrics.descent = TTF_FontDescent(face.font);
    face.metrics.lineSkip = TTF_FontLineSkip(face.font);
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    // maxy is measured up from the baseline, so for 'H' it is the height of a capital. Failing
    // that, three quarters of the ascent stand in: 20 gives 15.
    face.metrics.capHeight = TTF_GlyphMetrics32(face.font, 'H', &minx, &maxx, &miny, &maxy, &advance) == 0
                                 ? maxy
                                 : face.metrics.ascent * 3 / 4;
    // Size 32 gives 2.4, so 2 pixels; size 4 gives 0.3, which rounds to 0 and is raised to 1.
    face.metrics.outline = std::max(1, static_cast<int>(std::lround(pixelSize * 0.075)));
    return &(faces_[pixelSize] = std::move(face));
}

// Without a face the fields keep their defaults: zeros, and an outline of 1.
const FontCache::Metrics& FontCache::MetricsFor(int pixelSize) {
    static const Metrics kNone{};
    const Face* face = FaceFor(pixelSize);
    return face ? face->metrics : kNone;
}

FontCache::Glyph FontCache::GlyphFor(int pixelSize, char32_t codepoint) {
    Face* face = FaceFor(pixelSize);
    if (!face) return {};
    auto it = face->glyphs.find(codepoint);
    if (it != face->glyphs.end()) return it->second;
    ++made_;
    // The right side runs first, so a wipe inside Rasterise empties the map before this entry goes
    // in. Blank and failed glyphs are stored too, and not tried again until a wipe.
    return face->glyphs[codepoint] = Rasterise(*face, codepoint);
}

// A size whose face failed to open counts as made, since nothing is left to make; a size not yet
// asked for does not.
bool FontCache::Has(int pixelSize, char32_t codepoint) const {
    auto it = faces_.find(std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize));
    return it != faces_.end() && (!it->second.font || it->second.glyphs.count(codepoint) > 0);
}

int FontCache::Kerning(int pixelSize, char32_t previous, char32_t codepoint) {
    Face* face = FaceFor(pixelSize);
    if (!face || previous == 0) return 0;
    return TTF_GetFontKerningSizeGlyphs32(face->font, previous, codepoint);
}

// Rasterises the glyphs it has not met yet to learn their advance, so measuring can wipe the
// atlas.
int FontCache::MeasureLine(int pixelSize, std::u32string_view line) {
    int width = 0;
    char32_t previous = 0;
    for (char32_t cp : line) {
        width += Kerning(pixelSize, previous, cp) + GlyphFor(pixelSize, cp).advance;
        previous = cp;
    }
    return width;
}

// Renders one glyph, crops it to its ink and writes the fill and a dilated copy to the atlas. An
// early return leaves both bitmaps empty but keeps the advance if it was read, so text still moves
// past the glyph.
FontCache::Glyph FontCache::Rasterise(Face& face, char32_t codepoint) {
    if (!TTF_GlyphIsProvided32(face.font, codepoint)) codepoint = TTF_GlyphIsProvided32(face.font, 0xFFFD) ? 0xFFFD : '?';
    Glyph glyph;
    int minx = 0, maxx = 0, miny = 0, maxy = 0;
    if (TTF_GlyphMetrics32(face.font, codepoint, &minx, &maxx, &miny, &maxy, &glyph.advance) != 0) return glyph;

    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(face.font, codepoint, SDL_Color{255, 255, 255, 255});
    if (!rendered) return glyph;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!argb) return glyph;

    // The surface spans the whole line height with the baseline at `ascent` and the pen at -min(0, minx).
    auto alphaAt = [&](int x, int y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * argb->pitch);
        return static_cast<std::uint8_t>(row[x] >> 24);
    };
    // Starts inverted, so the first inked pixel sets both corners; `hi` still at -1 means no ink.
    glm::ivec2 lo{argb->w, argb->h}, hi{-1, -1};
    for (int y = 0; y < argb->h; ++y) {
        for (int x = 0; x < argb->w; ++x) {
            if (alphaAt(x, y) == 0) continue;
            lo = glm::min(lo, glm::ivec2(x, y));
            hi = glm::max(hi, glm::ivec2(x, y));
        }
    }
    if (hi.x < 0) {  // blank glyph
        SDL_FreeSurface(argb);
        return glyph;
    }
    const glm::ivec2 size = hi - lo + 1;
    const int r = face.metrics.outline;
    const glm::ivec2 outlineSize = size + 2 * r;
    glm::ivec2 fillPos{0}, outlinePos{0};
    // Both spots must belong to the same atlas: if the second Place wipes it, the spot the first
    // one found is gone.
    const std::uint32_t generation = generation_;
    bool placed = Place(size, fillPos) && Place(outlineSize, outlinePos);
    if (!placed || generation != generation_) {
        // The atlas was full and got wiped: place both again in the fresh one.
        placed = Place(size, fillPos) && Place(outlineSize, outlinePos);
    }
    if (!placed) {
        SDL_FreeSurface(argb);
        return glyph;
    }

    auto put = [&](glm::ivec2 p, int x, int y, std::uint8_t v) {
        atlas_[static_cast<std::size_t>(p.y + y) * kAtlasSize + static_cast<std::size_t>(p.x + x)] = v;
    };
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(size.x) * size.y);
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            coverage[static_cast<std::size_t>(y) * size.x + x] = alphaAt(lo.x + x, lo.y + y);
            put(fillPos, x, y, coverage[static_cast<std::size_t>(y) * size.x + x]);
        }
    }
    // Outline: the glyph dilated by a disc of radius r, with a soft last pixel.
    std::vector<std::uint8_t> outline(static_cast<std::size_t>(outlineSize.x) * outlineSize.y);
    DilateByDisc(coverage.data(), size.x, size.y, r, outline.data());
    for (int y = 0; y < outlineSize.y; ++y) {
        for (int x = 0; x < outlineSize.x; ++x) put(outlinePos, x, y, outline[static_cast<std::size_t>(y) * outlineSize.x + x]);
    }
    SDL_FreeSurface(argb);

    // With minx -3 the pen is at column 3. Ink from column 0, row 5 under an ascent of 20 then has
    // the fill offset {-3, -15}, and with r = 2 the outline offset {-5, -17}.
    const int penX = -std::min(0, minx);
    glyph.fill = {fillPos, size, {lo.x - penX, lo.y - face.metrics.ascent}};
    glyph.outline = {outlinePos, outlineSize, glyph.fill.offset - r};
    MarkDirty(std::min(fillPos.y, outlinePos.y), std::max(fillPos.y + size.y, outlinePos.y + outlineSize.y));
    return glyph;
}

// Fills shelves left to right, each new one below the tallest bitmap of the last: from {2, 2} a
// 10x12 bitmap moves `shelf_` to {14, 2}, and the next shelf starts at y 16. A bitmap too large
// for the atlas is refused without a wipe; when the rows run out the atlas is wiped and the caller
// has to place again.
bool FontCache::Place(glm::ivec2 size, glm::ivec2& pos) {
    if (size.x + kPadding > kAtlasSize || size.y + kPadding > kAtlasSize) return false;
    if (shelf_.x + size.x + kPadding > kAtlasSize) {  // next shelf
        shelf_ = {kPadding, shelf_.y + shelfHeight_ + kPadding};
        shelfHeight_ = 0;
    }
    if (shelf_.y + size.y + kPadding > kAtlasSize) {
        Reset();
        return false;
    }
    pos = shelf_;
    shelf_.x += size.x + kPadding;
    shelfHeight_ = std::max(shelfHeight_, size.y);
    return true;
}

// Drops the glyphs but keeps the faces and their metrics, so a Face in use by Rasterise outlives
// the wipe.
void FontCache::Reset() {
    std::fill(atlas_.begin(), atlas_.end(), 0);
    for (auto& [size, face] : faces_) face.glyphs.clear();
    shelf_ = {kPadding, kPadding};
    shelfHeight_ = 0;
    ++generation_;
    MarkDirty(0, kAtlasSize);
}

// Keeps one span over all changes, rows between them included: {10, 20} and {50, 60} become {10,
// 60}. x >= y means empty.
void FontCache::MarkDirty(int first, int last) {
    if (dirty_.x >= dirty_.y) {
        dirty_ = {first, last};
    } else {
        dirty_ = {std::min(dirty_.x, first), std::max(dirty_.y, last)};
    }
}

glm::ivec2 FontCache::TakeDirtyRows() {
    const glm::ivec2 rows = dirty_;
    dirty_ = {0, 0};
    return rows;
}

}  // namespace host::render
