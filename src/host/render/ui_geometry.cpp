// UI quads (see ui_geometry.hpp).
#include "host/render/ui_geometry.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace host::render {
namespace {

constexpr glm::vec4 kShadowColor{0.05f, 0.04f, 0.14f, 0.3f};
// Canvas area from which a shape's middle is worth a quad (and a batch) of its own.
constexpr float kSplitArea = 20000.0f;

struct Quad {
    glm::vec2 position[4];
    glm::vec2 local[4];
    glm::vec2 uv[4];
    glm::vec2 half{0.0f};
    glm::vec4 color{1.0f};
    glm::vec4 params{0.0f};
};

void Emit(UiGeometry& out, const Quad& q, UiMode mode, TextureHandle texture = {}) {
    const UiProgram program = mode == UiMode::Image   ? UiProgram::Image
                              : mode == UiMode::Glyph ? UiProgram::Glyph
                              : mode == UiMode::Plain ? UiProgram::Plain
                                                      : UiProgram::Shape;
    if (out.batches.empty() || out.batches.back().program != program || out.batches.back().texture != texture) {
        out.batches.push_back({program, texture, static_cast<int>(out.vertices.size()), 0});
    }
    for (int i : {0, 1, 2, 0, 2, 3}) {
        out.vertices.push_back({q.position[i], q.local[i], q.half, q.uv[i], q.color, q.params});
    }
    out.batches.back().count += 6;
}

// Rotation about the rect centre; positive is clockwise on the y-down canvas.
struct Rotation {
    glm::vec2 centre{0.0f};
    float c = 1.0f, s = 0.0f;
    Rotation(glm::vec2 centreIn, float degrees) : centre(centreIn) {
        if (degrees != 0.0f) {
            const float r = glm::radians(degrees);
            c = std::cos(r);
            s = std::sin(r);
        }
    }
    // At 90 degrees c is 0 and s is 1, so an offset of (1, 0) becomes (0, 1), which points down on
    // this canvas.
    glm::vec2 operator()(glm::vec2 p) const {
        const glm::vec2 d = p - centre;
        return centre + glm::vec2(c * d.x - s * d.y, s * d.x + c * d.y);
    }
};

void AddBox(UiGeometry& out, const UIItem& item, const CanvasFit& fit, UiMode mode, glm::vec2 offset,
            glm::vec4 color, float expand) {
    const glm::vec2 half = glm::vec2(item.rect.z, item.rect.w) * 0.5f;
    const glm::vec2 centre = glm::vec2(item.rect.x, item.rect.y) + half;
    const Rotation rotate(centre, item.rotationDegrees);
    const float radius = item.kind == UIItem::Kind::Rect ? 0.0f : std::max(item.cornerRadius, 0.0f);
    // Upright and square-cornered, a fill or an image is just its quad: the cheapest program draws it. So is a
    // turned image whose own edge is transparent (a spinning burst): its texels make the soft edge.
    const bool smoothEdges = item.rotationDegrees == 0.0f || (item.kind == UIItem::Kind::Image && item.clearEdges);
    if (mode != UiMode::Shadow && radius == 0.0f && smoothEdges) mode = UiMode::Plain;
    const float e = mode == UiMode::Plain ? 0.0f : expand + std::max(1.0f, 1.0f / fit.scale);  // anti-aliased edge

    Quad q;
    q.half = half;
    q.color = color;
    q.params = {radius, std::max(item.shadow, 0.0f), static_cast<float>(mode), 0.0f};
    const bool textured = mode != UiMode::Shadow && item.kind == UIItem::Kind::Image;
    // The part of the quad with these corners (in its own coordinates about the centre), drawn in `as`.
    auto part = [&](const std::array<glm::vec2, 4>& corners, UiMode as) {
        for (int i = 0; i < 4; ++i) {
            q.local[i] = corners[static_cast<std::size_t>(i)];
            q.position[i] = rotate(centre + q.local[i]) + offset;
            const glm::vec2 t = (q.local[i] + half) / glm::max(2.0f * half, glm::vec2(1e-6f));
            q.uv[i] = {item.uv.x + t.x * (item.uv.z - item.uv.x), item.uv.y + t.y * (item.uv.w - item.uv.y)};
        }
        Emit(out, q, as, textured ? item.texture : TextureHandle{});
    };
    // A picture that shows only in parts draws just those parts, each with the texels of its own place, when
    // it is enlarged (at least a pixel a texel): filtered from its top level, no texel reaches further than
    // the parts allow for.
    const glm::vec2 shown = 2.0f * half * fit.scale;
    if (mode == UiMode::Plain && textured && item.cover && shown.x >= item.coverFrom.x && shown.y >= item.coverFrom.y &&
        item.uv == glm::vec4(0.0f, 0.0f, 1.0f, 1.0f)) {
        for (const std::array<glm::vec2, 4>& p : *item.cover)
            part({(p[0] * 2.0f - 1.0f) * half, (p[1] * 2.0f - 1.0f) * half, (p[2] * 2.0f - 1.0f) * half,
                  (p[3] * 2.0f - 1.0f) * half},
                 mode);
        return;
    }
    // The part of the quad from `lo` to `hi`.
    auto region = [&](glm::vec2 lo, glm::vec2 hi, UiMode as) { part({lo, glm::vec2(hi.x, lo.y), hi, glm::vec2(lo.x, hi.y)}, as); };
    const glm::vec2 outer = half + e;
    // Further inside than its corners and its soft or anti-aliased edge reach, a shape takes its whole colour
    // (or texel). A large one draws that middle with the plain programs, and only the ring round it with its
    // edge's; the ring's pixels are worked out as before, so nothing changes but the cost.
    const float edge = mode == UiMode::Shadow ? std::max(item.shadow, 0.5f) : std::max(1.0f, 1.0f / fit.scale);
    const glm::vec2 inner = half - (radius + edge);
    if (mode != UiMode::Plain && inner.x > 0.0f && inner.y > 0.0f && 4.0f * inner.x * inner.y >= kSplitArea) {
        // A shadow's middle that its own box, drawn next and fully opaque over all of it, paints over is left out.
        bool hidden = false;
        if (mode == UiMode::Shadow && item.color.a >= 1.0f && (item.kind != UIItem::Kind::Image || item.opaque)) {
            const glm::vec2 opaqueHalf = half - (radius + 2.0f * std::max(1.0f, 1.0f / fit.scale));
            // The shadow is shifted on screen, after turning: in its coordinates the box sits the other way.
            const glm::vec2 d(-(rotate.c * offset.x + rotate.s * offset.y), rotate.s * offset.x - rotate.c * offset.y);
            hidden = glm::all(glm::lessThanEqual(d - opaqueHalf, -inner)) && glm::all(glm::greaterThanEqual(d + opaqueHalf, inner));
        }
        if (!hidden) region(-inner, inner, UiMode::Plain);
        region(-outer, {outer.x, -inner.y}, mode);
        region({-outer.x, inner.y}, outer, mode);
        region({-outer.x, -inner.y}, {-inner.x, inner.y}, mode);
        region({inner.x, -inner.y}, {outer.x, inner.y}, mode);
        return;
    }
    region(-outer, outer, mode);
}

struct PlacedGlyph {
    FontCache::Glyph glyph;
    glm::vec2 pen;  // framebuffer pixels, on the baseline
};

void AddText(UiGeometry& out, const UIItem& item, const CanvasFit& fit, FontCache& fonts) {
    if (!fonts.IsOpen() || item.text.empty() || item.color.a <= 0.0f) return;
    // Text under a scale animation (a pop-in, a pulse) keeps the glyphs of its size at rest and scales them, as
    // any image would: making glyphs at every size it passes through cost milliseconds a frame and filled the
    // atlas. Shrunk below half, it takes the rest size halved (a few sizes in all), so glyphs stay smooth.
    int px = FontPixelSize(item.fontSize, fit.scale);
    float k = 1.0f;  // shown size / rasterised size
    if (item.textScale > 0.0f && std::abs(item.textScale - 1.0f) > 1e-3f) {
        const float shown = item.fontSize * fit.scale;
        px = FontPixelSize(item.fontSize / item.textScale, fit.scale);
        while (px >= 2 * FontCache::kMinPixelSize && static_cast<float>(px) > 2.0f * shown) px = (px + 1) / 2;
        k = shown / static_cast<float>(px);
    }
    const FontCache::Metrics& m = fonts.MetricsFor(px);
    const std::u32string text = DecodeUtf8(item.text);

    std::vector<std::u32string_view> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(U'\n', start);
        lines.emplace_back(std::u32string_view(text).substr(start, end == std::u32string::npos ? end : end - start));
        if (end == std::u32string::npos) break;
        start = end + 1;
    }

    const glm::vec2 origin = fit.ToFramebuffer({item.rect.x, item.rect.y});
    const glm::vec2 size = glm::vec2(item.rect.z, item.rect.w) * fit.scale;
    const int n = static_cast<int>(lines.size());
    const float ascent = static_cast<float>(m.ascent) * k, descent = static_cast<float>(m.descent) * k;
    const float capHeight = static_cast<float>(m.capHeight) * k, lineSkip = static_cast<float>(m.lineSkip) * k;
    float baseline = 0.0f;
    switch (item.valign) {
        case VAlign::Top: baseline = ascent; break;
        case VAlign::Middle:  // centre capitals and digits, which is what reads as centred in buttons
            baseline = (size.y - (capHeight + static_cast<float>(n - 1) * lineSkip)) * 0.5f + capHeight;
            break;
        case VAlign::Bottom: baseline = size.y - static_cast<float>(n - 1) * lineSkip + descent; break;
    }

    const bool snap = item.rotationDegrees == 0.0f && k == 1.0f;
    std::vector<PlacedGlyph> placed;
    for (int i = 0; i < n; ++i) {
        const float width = static_cast<float>(fonts.MeasureLine(px, lines[i])) * k;
        float x = 0.0f;
        if (item.halign == HAlign::Center) x = (size.x - width) * 0.5f;
        if (item.halign == HAlign::Right) x = size.x - width;
        glm::vec2 pen = origin + glm::vec2(x, baseline + static_cast<float>(i) * lineSkip);
        if (snap) pen = glm::round(pen);  // texels land on pixels: crisp text
        char32_t previous = 0;
        for (char32_t cp : lines[i]) {
            pen.x += static_cast<float>(fonts.Kerning(px, previous, cp)) * k;
            const FontCache::Glyph glyph = fonts.GlyphFor(px, cp);
            placed.push_back({glyph, pen});
            pen.x += static_cast<float>(glyph.advance) * k;
            previous = cp;
        }
    }

    const glm::vec2 centre = glm::vec2(item.rect.x, item.rect.y) + glm::vec2(item.rect.z, item.rect.w) * 0.5f;
    const Rotation rotate(centre, item.rotationDegrees);
    const float texel = 1.0f / static_cast<float>(FontCache::kAtlasSize);
    auto layer = [&](bool outline, glm::vec2 offset, glm::vec4 color) {
        for (const PlacedGlyph& g : placed) {
            const FontCache::Bitmap& b = outline ? g.glyph.outline : g.glyph.fill;
            if (b.size.x <= 0 || b.size.y <= 0) continue;
            Quad q;
            q.color = color;
            q.params = {0.0f, 0.0f, static_cast<float>(UiMode::Glyph), 0.0f};
            const glm::vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (int i = 0; i < 4; ++i) {
                const glm::vec2 at = g.pen + (glm::vec2(b.offset) + corners[i] * glm::vec2(b.size)) * k;
                q.position[i] = rotate(fit.ToCanvas(at)) + offset;
                q.uv[i] = (glm::vec2(b.pos) + corners[i] * glm::vec2(b.size)) * texel;
                q.local[i] = glm::vec2(0.0f);
            }
            Emit(out, q, UiMode::Glyph);
        }
    };
    if (item.shadow > 0.0f) {
        glm::vec4 shadow = kShadowColor;
        shadow.a = std::min(1.0f, 1.3f * kShadowColor.a) * item.color.a;
        layer(item.outline, {0.0f, std::max(1.0f, item.shadow * 0.4f)}, shadow);
    }
    if (item.outline) {
        glm::vec4 outline = item.outlineColor;
        outline.a *= item.color.a;
        layer(true, {0.0f, 0.0f}, outline);
    }
    layer(false, {0.0f, 0.0f}, item.color);
}

// An opaque, upright, square-cornered fill or image: it hides all that is drawn before it in its rect.
struct Cover {
    std::size_t item = 0;  // its index in the items
    glm::vec4 rect{0.0f};  // canvas units, x0, y0, x1, y1, clipped to the framebuffer
};

// The covers of `items` that take at least 2 % of the framebuffer, 17 at most, which keeps the exact tests on
// them small; a cover made of slivers is not worth finding.
std::vector<Cover> LargeOpaqueRects(const std::vector<UIItem>& items, const CanvasFit& fit) {
    const glm::vec2 lo = fit.ToCanvas({0.0f, 0.0f}), hi = fit.ToCanvas(fit.framebuffer);
    const float area = (hi.x - lo.x) * (hi.y - lo.y);
    std::vector<Cover> covers;
    if (area <= 0.0f) return covers;
    for (std::size_t i = 0; i < items.size() && covers.size() <= 16; ++i) {
        const UIItem& it = items[i];
        const bool fill = it.kind == UIItem::Kind::Rect || (it.kind == UIItem::Kind::Image && it.opaque);
        if (!fill || it.cornerRadius > 0.0f || it.color.a < 1.0f || it.rotationDegrees != 0.0f) continue;
        const glm::vec4 r(std::max(it.rect.x, lo.x), std::max(it.rect.y, lo.y), std::min(it.rect.x + it.rect.z, hi.x),
                          std::min(it.rect.y + it.rect.w, hi.y));
        if ((r.z - r.x) * (r.w - r.y) >= 0.02f * area) covers.push_back({i, r});
    }
    return covers;
}

using Bounds = std::array<glm::vec2, 2>;  // lo, hi
bool IsEmpty(const Bounds& b) { return b[0].x >= b[1].x || b[0].y >= b[1].y; }

// The bounds of what of `box` the rects (x0, y0, x1, y1) leave uncovered; empty when they cover all of it.
// Exact: the box is split at every rect edge inside it, and a cell is uncovered when its middle is under no rect.
Bounds Uncovered(const Bounds& box, const std::vector<glm::vec4>& rects) {
    std::vector<float> xs{box[0].x, box[1].x}, ys{box[0].y, box[1].y};
    for (const glm::vec4& r : rects) {
        for (const float x : {r.x, r.z})
            if (x > box[0].x && x < box[1].x) xs.push_back(x);
        for (const float y : {r.y, r.w})
            if (y > box[0].y && y < box[1].y) ys.push_back(y);
    }
    for (std::vector<float>* v : {&xs, &ys}) {
        std::sort(v->begin(), v->end());
        v->erase(std::unique(v->begin(), v->end()), v->end());
    }
    Bounds shows{box[1], box[0]};
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
            const glm::vec2 c(0.5f * (xs[i] + xs[i + 1]), 0.5f * (ys[j] + ys[j + 1]));
            const bool covered = std::any_of(rects.begin(), rects.end(), [&](const glm::vec4& r) {
                return c.x >= r.x && c.x <= r.z && c.y >= r.y && c.y <= r.w;
            });
            if (covered) continue;
            shows[0] = glm::min(shows[0], glm::vec2(xs[i], ys[j]));
            shows[1] = glm::max(shows[1], glm::vec2(xs[i + 1], ys[j + 1]));
        }
    }
    return shows;
}

// Whether the covers drawn after item `item` together hide all of `box` (canvas units, lo and hi). Each cover
// counts a pixel in from its edges, where its pixels may be only partly its own, but for those on the
// framebuffer's edge: nothing beyond them shows.
bool HiddenUnder(const Bounds& box, std::size_t item, const std::vector<Cover>& covers,
                 const CanvasFit& fit) {
    const glm::vec2 lo = fit.ToCanvas({0.0f, 0.0f}), hi = fit.ToCanvas(fit.framebuffer);
    const float pixel = 1.0f / fit.scale, beyond = 1e9f;
    auto in = [&](float edge, float bound, float inward) { return edge == bound ? bound - beyond * inward : edge + pixel * inward; };
    std::vector<glm::vec4> over;
    for (const Cover& c : covers) {
        const glm::vec4 r(in(c.rect.x, lo.x, 1), in(c.rect.y, lo.y, 1), in(c.rect.z, hi.x, -1), in(c.rect.w, hi.y, -1));
        if (c.item > item && r.x < box[1].x && r.z > box[0].x && r.y < box[1].y && r.w > box[0].y) over.push_back(r);
    }
    return !over.empty() && IsEmpty(Uncovered(box, over));
}

}  // namespace

int FontPixelSize(float fontSize, float scale) {
    const float px = std::round(fontSize * scale);
    // Converting NaN or infinity to int is undefined, so those become the minimum size before the
    // clamp.
    return std::clamp(std::isfinite(px) ? static_cast<int>(px) : FontCache::kMinPixelSize, FontCache::kMinPixelSize,
                      FontCache::kMaxPixelSize);
}

void MakeUpcomingGlyphs(const std::vector<UpcomingText>& upcoming, const CanvasFit& fit, FontCache& fonts,
                        const std::function<bool()>& spent) {
    if (!fonts.IsOpen()) return;
    for (const UpcomingText& u : upcoming) {
        const int rest = FontPixelSize(u.fontSize, fit.scale);
        const std::u32string characters = DecodeUtf8(u.characters);
        for (const int px : {rest, (rest + 1) / 2}) {
            if (px != rest && rest < 2 * FontCache::kMinPixelSize) continue;  // never halved (see AddText)
            for (const char32_t cp : characters) {
                if (cp == U'\n' || fonts.Has(px, cp)) continue;
                if (fonts.Filled() > 0.5f || spent()) return;
                fonts.GlyphFor(px, cp);
            }
        }
    }
}

void BuildUi(const std::vector<UIItem>& items, const CanvasFit& fit, FontCache& fonts, UiGeometry& out) {
    // What an opaque item drawn later hides is left out (under a closed curtain, the whole screen below it).
    const std::vector<Cover> covers = LargeOpaqueRects(items, fit);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const UIItem& item = items[i];
        const std::size_t firstVertex = out.vertices.size(), batches = out.batches.size();
        const int lastBatchCount = batches > 0 ? out.batches.back().count : 0;
        if (item.kind == UIItem::Kind::Text) {
            AddText(out, item, fit, fonts);
        } else {
            // Fully transparent (a flash faded out, say): blending it would leave every pixel as it was.
            if (item.rect.z <= 0.0f || item.rect.w <= 0.0f || item.color.a <= 0.0f) continue;
            if (item.shadow > 0.0f) {
                glm::vec4 shadow = kShadowColor;
                shadow.a *= item.color.a;
                AddBox(out, item, fit, UiMode::Shadow, {0.0f, item.shadow * 0.45f}, shadow, item.shadow * 2.0f);
            }
            const UiMode mode = item.kind == UIItem::Kind::Image ? UiMode::Image : UiMode::Shape;
            AddBox(out, item, fit, mode, {0.0f, 0.0f}, item.color, 0.0f);
        }
        if (covers.empty() || out.vertices.size() == firstVertex) continue;
        glm::vec2 lo = out.vertices[firstVertex].position, hi = lo;
        for (std::size_t v = firstVertex + 1; v < out.vertices.size(); ++v) {
            lo = glm::min(lo, out.vertices[v].position);
            hi = glm::max(hi, out.vertices[v].position);
        }
        if (HiddenUnder({lo, hi}, i, covers, fit)) {
            out.vertices.resize(firstVertex);
            out.batches.resize(batches);
            if (batches > 0) out.batches.back().count = lastBatchCount;
        }
    }
}

float MeasureText(FontCache& fonts, const CanvasFit& fit, std::string_view text, float fontSize) {
    if (!fonts.IsOpen()) {  // rough estimate so layout still works without a font
        float widest = 0.0f, line = 0.0f;
        for (char32_t cp : DecodeUtf8(text)) {
            // Every code point counts as 0.55 em: at size 20, "ab\nabc" gives 22, then 33, and the
            // result is 33.
            line = cp == U'\n' ? 0.0f : line + 0.55f * fontSize;
            widest = std::max(widest, line);
        }
        return widest;
    }
    const int px = FontPixelSize(fontSize, fit.scale);
    const std::u32string decoded = DecodeUtf8(text);
    int widest = 0;
    for (std::size_t start = 0;;) {
        const std::size_t end = decoded.find(U'\n', start);
        const auto line = std::u32string_view(decoded).substr(start, end == std::u32string::npos ? end : end - start);
        widest = std::max(widest, fonts.MeasureLine(px, line));
        if (end == std::u32string::npos) break;
        start = end + 1;
    }
    // Measured in pixels at the rounded raster size, then brought back to canvas units: 48 pixels
    // at scale 1.5 are 32.
    return static_cast<float>(widest) / fit.scale;
}

glm::ivec4 SceneShowsIn(const std::vector<UIItem>& items, const CanvasFit& fit) {
    const glm::ivec4 whole(0, 0, static_cast<int>(fit.framebuffer.x), static_cast<int>(fit.framebuffer.y));
    const glm::vec2 lo = fit.ToCanvas({0.0f, 0.0f}), hi = fit.ToCanvas(fit.framebuffer);
    std::vector<glm::vec4> rects;  // x0, y0, x1, y1
    for (const Cover& c : LargeOpaqueRects(items, fit)) rects.push_back(c.rect);
    if (rects.empty()) return whole;
    const Bounds shows = Uncovered({lo, hi}, rects);
    if (IsEmpty(shows)) return {0, 0, 0, 0};
    // Out to whole pixels, so every pixel an uncovered part touches is inside.
    const glm::ivec2 p0 = glm::ivec2(glm::floor(fit.ToFramebuffer(shows[0]))), p1 = glm::ivec2(glm::ceil(fit.ToFramebuffer(shows[1])));
    return {std::max(p0.x, 0), std::max(p0.y, 0), std::min(p1.x, whole.z), std::min(p1.y, whole.w)};
}

}  // namespace host::render
