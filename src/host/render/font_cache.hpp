// The UI font, rasterised with SDL2_ttf once per (pixel size, character) into one shared single-channel atlas
// held on the CPU; each glyph also gets a dilated copy for the dark text outline. The renderer uploads the
// changed rows to its GL texture, and text layout/measuring works without any GL at all.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

struct _TTF_Font;

namespace host::render {

// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

class FontCache {
public:
    struct Bitmap {
        glm::ivec2 pos{0};     // in the atlas
        glm::ivec2 size{0};    // 0 for blank glyphs (space)
        glm::ivec2 offset{0};  // top-left relative to the pen on the baseline, y down
    };
    struct Glyph {
        int advance = 0;
        Bitmap fill;
        Bitmap outline;
    };
    struct Metrics {
        int ascent = 0;     // above the baseline
        int descent = 0;    // below the baseline (negative)
        int lineSkip = 0;
        int capHeight = 0;  // height of capitals and digits
        int outline = 1;    // outline thickness in pixels
    };

    static constexpr int kAtlasSize = 2048;
    static constexpr int kMinPixelSize = 4;
    static constexpr int kMaxPixelSize = 256;

    FontCache() = default;
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // Opens `preferredPath`, else the game's rounded font, else DejaVu Sans Bold. False (logged) if none opens;
    // measuring then falls back to an estimate and text draws nothing.
    bool Open(const std::string& preferredPath = {});
    void Close();
    bool IsOpen() const { return !path_.empty(); }

    // pixelSize is clamped to [kMinPixelSize, kMaxPixelSize].
    const Metrics& MetricsFor(int pixelSize);
    // By value: a later call may wipe the atlas and the stored glyphs with it.
    Glyph GlyphFor(int pixelSize, char32_t codepoint);
    int Kerning(int pixelSize, char32_t previous, char32_t codepoint);
    // Width in pixels of one line (no '\n' handling).
    int MeasureLine(int pixelSize, std::u32string_view line);
    // Whether the glyph is made already (asks nothing of the font, opens no face).
    bool Has(int pixelSize, char32_t codepoint) const;
    // Glyphs made so far (each with its outline).
    std::uint64_t Made() const { return made_; }
    // The share of the atlas's rows its shelves have taken, 0 to 1.
    float Filled() const { return static_cast<float>(shelf_.y + shelfHeight_) / kAtlasSize; }

    const std::uint8_t* AtlasPixels() const { return atlas_.data(); }
    // Rows changed since the last call as [first, last) (empty when nothing changed); after a reset all rows.
    glm::ivec2 TakeDirtyRows();
    // Bumped whenever the atlas is wiped to make room (glyph positions from before are stale).
    std::uint32_t Generation() const { return generation_; }

private:
    struct Face {
        _TTF_Font* font = nullptr;
        Metrics metrics;
        std::unordered_map<char32_t, Glyph> glyphs;
    };
    Face* FaceFor(int pixelSize);
    Glyph Rasterise(Face& face, char32_t codepoint);
    bool Place(glm::ivec2 size, glm::ivec2& pos);
    void Reset();
    void MarkDirty(int first, int last);

    std::string path_;
    std::unordered_map<int, Face> faces_;
    std::vector<std::uint8_t> atlas_;
    glm::ivec2 shelf_{1, 1};  // next free x, y of the current shelf
    int shelfHeight_ = 0;
    glm::ivec2 dirty_{0, 0};
    std::uint32_t generation_ = 0;
    std::uint64_t made_ = 0;
    bool ttfStarted_ = false;
};

}  // namespace host::render
