// Font cache without GL: UTF-8 decoding, glyph metrics and placement, and the atlas wiping itself when full
// (glyphs then come back valid, at fresh positions, with every row marked for upload).
#include <gtest/gtest.h>

#include <algorithm>

#include "host/render/font_cache.hpp"
#include "host/render/ui_geometry.hpp"

namespace hr = host::render;

namespace {

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    struct Row {
        std::string in;
        std::u32string out;
    };
    for (const Row& row : std::vector<Row>{
             {"PLAY", U"PLAY"},
             {"\xC3\xA9", U"\u00E9"},                     // 2 bytes
             {"\xE2\x80\xA2", U"\u2022"},                 // 3 bytes
             {"\xF0\x9F\x8E\xAE", U"\U0001F3AE"},         // 4 bytes
             {"\xC0\xAF", U"\uFFFD\uFFFD"},               // overlong
             {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},     // surrogate
             {"a\xE2\x80", U"a\uFFFD\uFFFD"},             // truncated at the end
             {"\xFFz", U"\uFFFDz"},
         }) {
        EXPECT_EQ(hr::DecodeUtf8(row.in), row.out) << row.in;
    }
}

TEST(FontCache, GlyphsHaveMetricsAndAtlasPlaces) {
    hr::FontCache fonts;
    ASSERT_TRUE(fonts.Open("/no/such/font.ttf"));  // a bad preferred path falls back to the game's font
    ASSERT_TRUE(fonts.IsOpen());
    const hr::FontCache::Metrics& m = fonts.MetricsFor(48);
    EXPECT_GT(m.ascent, 30);
    EXPECT_LT(m.descent, 0);
    EXPECT_GT(m.capHeight, 25);
    EXPECT_LE(m.capHeight, m.ascent);

    const hr::FontCache::Glyph a = fonts.GlyphFor(48, U'A');
    EXPECT_GT(a.advance, 20);
    EXPECT_GT(a.fill.size.x, 10);
    EXPECT_NEAR(-a.fill.offset.y, m.capHeight, 2);  // top of a capital sits a cap height above the baseline
    EXPECT_EQ(a.outline.size, a.fill.size + 2 * m.outline);
    EXPECT_EQ(a.outline.offset, a.fill.offset - m.outline);
    EXPECT_EQ(fonts.GlyphFor(48, U' ').fill.size, glm::ivec2(0));  // blank, but it advances
    EXPECT_GT(fonts.GlyphFor(48, U' ').advance, 0);
    const glm::ivec2 rows = fonts.TakeDirtyRows();
    EXPECT_LT(rows.x, rows.y);
    EXPECT_EQ(fonts.TakeDirtyRows(), glm::ivec2(0, 0));  // taken
    // Cached: asking again rasterises nothing new.
    fonts.GlyphFor(48, U'A');
    EXPECT_EQ(fonts.TakeDirtyRows(), glm::ivec2(0, 0));
}

TEST(FontCache, FullAtlasIsWipedAndRefilled) {
    hr::FontCache fonts;
    ASSERT_TRUE(fonts.Open());
    const std::uint32_t start = fonts.Generation();
    int size = 200;
    while (fonts.Generation() == start && size <= hr::FontCache::kMaxPixelSize) {
        for (char32_t c = U'A'; c <= U'z' && fonts.Generation() == start; ++c) fonts.GlyphFor(size, c);
        ++size;
    }
    ASSERT_GT(fonts.Generation(), start) << "atlas never filled";
    EXPECT_EQ(fonts.TakeDirtyRows(), glm::ivec2(0, hr::FontCache::kAtlasSize));
    // Glyphs asked for after the wipe are placed again inside the atlas and are not blank.
    const hr::FontCache::Glyph g = fonts.GlyphFor(64, U'Q');
    ASSERT_GT(g.fill.size.x, 0);
    const glm::ivec2 end = g.fill.pos + g.fill.size;
    EXPECT_LE(end.x, hr::FontCache::kAtlasSize);
    EXPECT_LE(end.y, hr::FontCache::kAtlasSize);
    int ink = 0;
    for (int y = g.fill.pos.y; y < end.y; ++y) {
        for (int x = g.fill.pos.x; x < end.x; ++x) ink += fonts.AtlasPixels()[y * hr::FontCache::kAtlasSize + x] > 0;
    }
    EXPECT_GT(ink, 50);
}

}  // namespace

namespace {
// Left and right ends of the glyph quads BuildUi makes for one text item.
glm::vec2 InkSpan(hr::FontCache& fonts, const hr::UIItem& item) {
    hr::UiGeometry geometry;
    hr::BuildUi({item}, hr::CanvasFit::For({540, 960}), fonts, geometry);
    glm::vec2 span(1e9f, -1e9f);
    for (const hr::UiVertex& v : geometry.vertices) span = {std::min(span.x, v.position.x), std::max(span.y, v.position.x)};
    return span;
}
}  // namespace

TEST(FontCache, TextUnderAScaleAnimationReusesItsGlyphsAtRest) {
    hr::FontCache fonts;
    ASSERT_TRUE(fonts.Open());
    hr::UIItem item{.kind = hr::UIItem::Kind::Text, .rect = {20, 100, 500, 120}, .text = "Quorvanta", .fontSize = 90,
                    .outline = true};
    const glm::vec2 rest = InkSpan(fonts, item);
    fonts.TakeDirtyRows();
    // A pop-in from 0.55 to 1.1: no glyph is made again, and the text shrinks and grows about its centre.
    for (float s = 0.55f; s < 1.12f; s += 0.05f) {
        item.textScale = s;
        item.fontSize = 90 * s;
        const glm::vec2 span = InkSpan(fonts, item);
        EXPECT_EQ(fonts.TakeDirtyRows(), glm::ivec2(0, 0)) << s;
        EXPECT_NEAR(span.y - span.x, (rest.y - rest.x) * s, 3.0f) << s;
        EXPECT_NEAR(span.x + span.y, rest.x + rest.y, 3.0f) << s;
    }
}

namespace {

TEST(FontCache, UpcomingTextIsMadeAheadAtTheSizesItWillShowIn) {
    hr::FontCache fonts;
    ASSERT_TRUE(fonts.Open());
    const hr::CanvasFit fit = hr::CanvasFit::For({540, 960});
    const std::vector<hr::UpcomingText> upcoming = {{"0123456789", 104}, {"Desert City", 78}};
    // Out of time before the first glyph: nothing is made.
    hr::MakeUpcomingGlyphs(upcoming, fit, fonts, [] { return true; });
    EXPECT_EQ(fonts.Made(), 0u);
    // Two glyphs' worth of time, then out: two are made, and the next frame goes on from there.
    int left = 2;
    hr::MakeUpcomingGlyphs(upcoming, fit, fonts, [&] { return left-- <= 0; });
    EXPECT_EQ(fonts.Made(), 2u);
    hr::MakeUpcomingGlyphs(upcoming, fit, fonts, [] { return false; });
    // A score, and a world's name popping in from a third of its size up to its full size, make nothing more.
    const std::uint64_t made = fonts.Made();
    hr::UiGeometry geometry;
    hr::BuildUi({{.kind = hr::UIItem::Kind::Text, .rect = {30, 17, 480, 130}, .text = "2048", .fontSize = 104,
                  .outline = true}},
                fit, fonts, geometry);
    for (float s = 0.3f; s <= 1.0f; s += 0.05f)
        hr::BuildUi({{.kind = hr::UIItem::Kind::Text, .rect = {10, 300, 520, 100}, .text = "City", .fontSize = 78 * s,
                  .textScale = s, .outline = true}},
                fit, fonts, geometry);
    EXPECT_EQ(fonts.Made(), made);
    EXPECT_TRUE(fonts.Has(104, U'7') && fonts.Has(52, U'7') && fonts.Has(78, U'D') && fonts.Has(39, U' '));
    EXPECT_FALSE(fonts.Has(104, U'D'));
}

TEST(FontCache, MakingAheadStopsAtAHalfFullAtlas) {
    hr::FontCache fonts;
    ASSERT_TRUE(fonts.Open());
    const std::uint32_t generation = fonts.Generation();
    std::string letters;
    for (char c = 'A'; c <= 'z'; ++c) letters += c;
    std::vector<hr::UpcomingText> upcoming;
    for (int size = 120; size <= 250; size += 10) upcoming.push_back({letters, static_cast<float>(size)});
    hr::MakeUpcomingGlyphs(upcoming, hr::CanvasFit::For({540, 960}), fonts, [] { return false; });
    EXPECT_GT(fonts.Filled(), 0.5f);
    EXPECT_LT(fonts.Filled(), 0.75f);
    EXPECT_EQ(fonts.Generation(), generation) << "glyphs made ahead wiped the atlas";
}

}  // namespace
