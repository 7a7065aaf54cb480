#pragma once
// engine/ui: TrueType fonts (TTF and TTC collections) through stb_truetype: metrics,
// the one text layout that both measurement and drawing use, and glyph rasterising.
//
// Sizes are the em size in the caller's units (canvas units for UI text); all metrics
// scale linearly with it. Layout coordinates: x to the right from the line start, y up,
// with 0 at the top of the text block, so baselines are negative.
//
// A font that could not be loaded still measures: it falls back to fixed advances
// (half an em for narrow characters, one em for wide ones) so headless layout stays
// sane; the failure is logged once when loading.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lumo {

// Decodes one UTF-8 code point at s[i] and advances i; malformed bytes give U+FFFD.
uint32_t DecodeUtf8(std::string_view s, size_t& i);
std::vector<uint32_t> DecodeUtf8(std::string_view s);
// East Asian wide characters (CJK ideographs, kana, hangul, full-width forms): text may
// break between any two of them.
bool IsWideCodepoint(uint32_t cp);

struct GlyphPlacement {
    uint32_t codepoint = 0;
    int glyph = 0;        // glyph index in the font (0: missing glyph box)
    float x = 0;          // pen position at the glyph's origin, from the line start
    float advance = 0;    // kerning with the next glyph included
    size_t byteOffset = 0;  // where the glyph's code point starts in the source text
};

struct TextLine {
    std::string text;       // the line's text without the break (and trailing blanks)
    float width = 0;        // advance width, trailing blanks excluded
    float baseline = 0;     // y of the baseline (negative: below the block's top)
    float x = 0;            // where the line starts (moved by alignment in Text::Layout)
    std::vector<GlyphPlacement> glyphs;
};

struct TextLayoutResult {
    std::vector<TextLine> lines;
    float width = 0;        // widest line
    float height = 0;       // lines × line height × spacing
    float lineHeight = 0;   // one line's advance before spacing
    float ascent = 0;       // above the baseline, positive
    float descent = 0;      // below the baseline, negative
};

struct GlyphBitmap {
    int width = 0, height = 0;
    // Offset of the bitmap's top-left corner from the pen position, in pixels, y down.
    int offsetX = 0, offsetY = 0;
    float advance = 0;
    std::vector<uint8_t> alpha;  // width × height, rows from the top
};

class Font {
public:
    // Debian's fonts-wqy-microhei: covers English and Chinese.
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    // Loads a TTF, or face index of a TTC. Null (and a log line) when unreadable.
    static std::shared_ptr<Font> Load(const std::string& path, int faceIndex = 0);
    static std::shared_ptr<Font> FromMemory(std::vector<uint8_t> bytes, int faceIndex = 0, std::string name = "font");
    // The shared default font, loaded on first use; never null (see the fallback above).
    static std::shared_ptr<Font> Default();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Name() const { return name_; }
    bool Loaded() const { return info_ != nullptr; }

    float Ascent(float size) const;      // positive
    float Descent(float size) const;     // negative
    float LineGap(float size) const;
    float LineHeight(float size) const;  // ascent - descent + line gap
    bool HasGlyph(uint32_t codepoint) const;
    int GlyphIndex(uint32_t codepoint) const;
    // Advance of one code point, without kerning.
    float Advance(uint32_t codepoint, float size) const;
    float Kerning(uint32_t left, uint32_t right, float size) const;

    // Lays out UTF-8 text: "\n" breaks lines; with maxWidth > 0 lines wrap at blanks, or
    // between wide characters, or (for a word longer than the line) between any two
    // characters. Line spacing multiplies the line height.
    TextLayoutResult Layout(std::string_view utf8, float size, float maxWidth = 0, float lineSpacing = 1.0f) const;
    // Advance width of one line of text (no wrapping, "\n" ignored).
    float MeasureWidth(std::string_view utf8, float size) const;

    // 8-bit coverage of one glyph at a pixel size (the em size in pixels).
    GlyphBitmap Rasterize(uint32_t codepoint, float pixelSize) const;

private:
    Font() = default;
    float Scale(float size) const;
    float AdvanceUnits(int glyph, uint32_t codepoint) const;

    // The font file's bytes: held in data_, or mapped read-only from the file (mapped_, of
    // size_ bytes), so only the pages measuring and drawing touch take memory.
    static std::shared_ptr<Font> FromBytes(std::shared_ptr<Font> f, int faceIndex);
    std::string name_;
    std::vector<uint8_t> data_;
    const uint8_t* bytes_ = nullptr;
    size_t size_ = 0;
    void* mapped_ = nullptr;
    struct Info;
    std::unique_ptr<Info> info_;
    int ascentUnits_ = 800, descentUnits_ = -200, lineGapUnits_ = 0;
    float unitsPerEm_ = 1000;
    mutable std::unordered_map<uint32_t, int> glyphCache_;
    mutable std::unordered_map<int, int> advanceCache_;
    mutable std::unordered_map<uint64_t, int> kernCache_;
};

}  // namespace lumo
