/*
 * Parses TrueType data with stb_truetype and turns UTF-8 text into measured, wrapped lines and
 * 8-bit glyph bitmaps. Load maps a file or reads it into memory; both routes end in FromBytes,
 * which sets up the parser and stores the vertical metrics in font units. Lookups go from code
 * point to glyph index to unscaled advance or kerning, and size is applied last, so the caches
 * serve any size. Layout splits text into paragraphs, picks the cuts and places the glyphs. The
 * caches fill inside const methods without a lock, so threads sharing a font must take turns.
 */
#include "engine/ui/font.h"

#include <stb_truetype.h>

#include <cmath>
#include <fstream>

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "engine/core/log.h"

namespace lumo {

// Defined here so that the header needs no stb_truetype. The parser keeps a pointer into the font
// bytes rather than a copy, so those bytes must stay in place as long as info_ is used.
struct Font::Info {
    stbtt_fontinfo font;
};

// ---- UTF-8 ----

uint32_t DecodeUtf8(std::string_view s, size_t& i) {
    constexpr uint32_t kBad = 0xFFFD;
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    int extra;
    uint32_t cp;
    if (c < 0x80) { ++i; return c; }
    // The lead byte gives the number of continuation bytes and the top bits of the code point. E4
    // B8 AD starts with cp = 4 and extra = 2, then becomes 0x138 and finally 0x4E2D.
    if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
    else { ++i; return kBad; }
    // The last byte needed is at i + extra, so this check must come before the loop below reads
    // ahead.
    if (i + size_t(extra) >= s.size()) {
        // Truncated sequence: consume what is there.
        ++i;
        while (i < s.size() && (b(i) & 0xC0) == 0x80) ++i;
        return kBad;
    }
    for (int k = 1; k <= extra; ++k) {
        unsigned char n = b(i + size_t(k));
        // Only the bytes before the offending one are consumed. It may start a valid character, so
        // the next call decodes it afresh; k is at least 1, so i still moves on.
        if ((n & 0xC0) != 0x80) { i += size_t(k); return kBad; }
        cp = (cp << 6) | (n & 0x3F);
    }
    i += size_t(extra) + 1;
    // Smallest value that needs each sequence length. C0 AF decodes to 0x2F, below 0x80, so this
    // overlong form is refused, as are surrogates and values past 0x10FFFF. The whole sequence has
    // been consumed by then and gives a single U+FFFD.
    static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kBad;
    return cp;
}

std::vector<uint32_t> DecodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    // The byte count is an upper bound on the code points, as each decode consumes at least one
    // byte; that also ends the loop.
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) out.push_back(DecodeUtf8(s, i));
    return out;
}

// Serves two purposes: Layout allows breaks beside these characters, and a font without data gives
// them a full em. The ideographic space 0x3000 falls in the second range, so it is both wide and
// blank.
bool IsWideCodepoint(uint32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0x303E) || (cp >= 0x3041 && cp <= 0x33FF) ||
           (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0xA000 && cp <= 0xA4CF) ||
           (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) ||
           (cp >= 0xFF00 && cp <= 0xFF60) || (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
}

namespace {
bool IsBlank(uint32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000; }

// Punctuation that may not start a line (closing marks) or end one (opening marks), so
// a wrap never leaves "，" alone at the start of a line.
bool NoLineStart(uint32_t cp) {
    static constexpr uint32_t kMarks[] = {',', '.', '!', '?', ';', ':', ')', ']', '}', '%',
                                          0x3001, 0x3002, 0xFF0C, 0xFF0E, 0xFF01, 0xFF1F, 0xFF1B, 0xFF1A,
                                          0xFF09, 0x300D, 0x300F, 0x3011, 0x300B, 0x3009, 0x201D, 0x2019,
                                          0x2026, 0x30FC};
    for (uint32_t m : kMarks)
        if (m == cp) return true;
    return false;
}
bool NoLineEnd(uint32_t cp) {
    static constexpr uint32_t kMarks[] = {'(', '[', '{', 0xFF08, 0x300C, 0x300E, 0x3010, 0x300A, 0x3008, 0x201C, 0x2018};
    for (uint32_t m : kMarks)
        if (m == cp) return true;
    return false;
}
}  // namespace

// ---- loading ----

Font::~Font() {
#if !defined(_WIN32)
    // size_ must still be the length passed to mmap. Fonts built from memory leave mapped_ null
    // and free their bytes through data_.
    if (mapped_) munmap(mapped_, size_);
#endif
}

std::shared_ptr<Font> Font::FromMemory(std::vector<uint8_t> bytes, int faceIndex, std::string name) {
    auto f = std::shared_ptr<Font>(new Font());
    f->name_ = std::move(name);
    f->data_ = std::move(bytes);
    // Taken after the move, so that it points into the vector the font itself owns. data_ must not
    // be resized afterwards.
    f->bytes_ = f->data_.data();
    f->size_ = f->data_.size();
    return FromBytes(std::move(f), faceIndex);
}

// Shared last step of loading: expects name_, bytes_ and size_ to be set. On failure the font is
// dropped with its last reference, which also releases a mapping.
std::shared_ptr<Font> Font::FromBytes(std::shared_ptr<Font> f, int faceIndex) {
    if (f->size_ == 0) {
        Log::Error("Font: " + f->name_ + " is empty");
        return nullptr;
    }
    int offset = stbtt_GetFontOffsetForIndex(f->bytes_, faceIndex);
    auto info = std::make_unique<Info>();
    // A negative offset means the collection has no face with this index; it must be tested before
    // the offset is used to parse.
    if (offset < 0 || !stbtt_InitFont(&info->font, f->bytes_, offset)) {
        Log::Error("Font: " + f->name_ + " is no readable TrueType font (face " + std::to_string(faceIndex) + ")");
        return nullptr;
    }
    int a, d, g;
    stbtt_GetFontVMetrics(&info->font, &a, &d, &g);
    f->ascentUnits_ = a;
    f->descentUnits_ = d;
    f->lineGapUnits_ = g;
    // Units per em: the scale that maps one em to one unit.
    float em = stbtt_ScaleForMappingEmToPixels(&info->font, 1.0f);
    // A font with 2048 units per em yields em = 1/2048, inverted here to 2048. The 1000 guards the
    // division and matches the field's default.
    f->unitsPerEm_ = em > 0 ? 1.0f / em : 1000.0f;
    f->info_ = std::move(info);
    return f;
}

std::shared_ptr<Font> Font::Load(const std::string& path, int faceIndex) {
#if !defined(_WIN32)
    // A font file (a CJK one is megabytes) is mapped, not read: only what is used is resident.
    if (int fd = open(path.c_str(), O_RDONLY); fd >= 0) {
        struct stat st {};
        // mmap refuses a length of zero, so an empty file skips it and ends in the stream path,
        // where FromBytes reports it as empty.
        void* map = fstat(fd, &st) == 0 && st.st_size > 0 ? mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
        // The mapping stays valid once the descriptor is closed, so it can be closed on success
        // and failure alike.
        close(fd);
        if (map != MAP_FAILED) {
            auto f = std::shared_ptr<Font>(new Font());
            f->name_ = path;
            f->mapped_ = map;
            f->bytes_ = static_cast<const uint8_t*>(map);
            f->size_ = size_t(st.st_size);
            return FromBytes(std::move(f), faceIndex);
        }
    }
#endif
    // Used on Windows, and elsewhere when opening or mapping the file did not work.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Font: cannot open " + path);
        return nullptr;
    }
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    std::vector<uint8_t> bytes(size > 0 ? size_t(size) : 0);
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        Log::Error("Font: cannot read " + path);
        return nullptr;
    }
    return FromMemory(std::move(bytes), faceIndex, path);
}

std::shared_ptr<Font> Font::Default() {
    // Initialised once, so a failed load is neither retried nor logged again. The substitute keeps
    // info_ null and the default metrics 800, -200 and 1000 per em: at size 10 the ascent is 8 and
    // the line height 10.
    static std::shared_ptr<Font> font = [] {
        auto f = Load(kDefaultPath);
        if (!f) {
            Log::Error("Font: default font missing, text is measured with fixed advances");
            f = std::shared_ptr<Font>(new Font());
            f->name_ = "fallback";
        }
        return f;
    }();
    return font;
}

// ---- metrics ----

float Font::Scale(float size) const { return size / unitsPerEm_; }
float Font::Ascent(float size) const { return ascentUnits_ * Scale(size); }
float Font::Descent(float size) const { return descentUnits_ * Scale(size); }
float Font::LineGap(float size) const { return lineGapUnits_ * Scale(size); }
// descentUnits_ is negative, so subtracting it adds the depth below the baseline.
float Font::LineHeight(float size) const { return (ascentUnits_ - descentUnits_ + lineGapUnits_) * Scale(size); }

int Font::GlyphIndex(uint32_t cp) const {
    if (!info_) return 0;
    auto it = glyphCache_.find(cp);
    if (it != glyphCache_.end()) return it->second;
    int g = stbtt_FindGlyphIndex(&info_->font, int(cp));
    // Misses are stored too, as glyph 0, so an unsupported character is searched for only once.
    glyphCache_.emplace(cp, g);
    return g;
}

bool Font::HasGlyph(uint32_t cp) const { return GlyphIndex(cp) != 0; }

float Font::AdvanceUnits(int glyph, uint32_t cp) const {
    // Without font data the glyph is 0 for any character, so the width has to come from the code
    // point.
    if (!info_) return IsWideCodepoint(cp) ? unitsPerEm_ : unitsPerEm_ * 0.5f;
    auto it = advanceCache_.find(glyph);
    if (it != advanceCache_.end()) return float(it->second);
    int adv, lsb;
    stbtt_GetGlyphHMetrics(&info_->font, glyph, &adv, &lsb);
    advanceCache_.emplace(glyph, adv);
    return float(adv);
}

float Font::Advance(uint32_t cp, float size) const { return AdvanceUnits(GlyphIndex(cp), cp) * Scale(size); }

float Font::Kerning(uint32_t left, uint32_t right, float size) const {
    if (!info_) return 0;
    int a = GlyphIndex(left), b = GlyphIndex(right);
    if (!a || !b) return 0;
    // Packs the ordered pair into one key: glyphs 3 and 5 give 0x0000000300000005, distinct from 5
    // and 3.
    uint64_t key = (uint64_t(uint32_t(a)) << 32) | uint32_t(b);
    auto it = kernCache_.find(key);
    int k;
    if (it != kernCache_.end()) {
        k = it->second;
    } else {
        k = stbtt_GetGlyphKernAdvance(&info_->font, a, b);
        kernCache_.emplace(key, k);
    }
    return k * Scale(size);
}

// ---- layout ----

namespace {
struct Item {
    uint32_t cp;
    size_t byte;
    float advance;  // own advance, no kerning
};
}  // namespace

// Unlike Layout, this counts trailing blanks, so the two widths differ for text that ends in a
// space.
float Font::MeasureWidth(std::string_view utf8, float size) const {
    float w = 0;
    uint32_t prev = 0;
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = DecodeUtf8(utf8, i);
        if (cp == '\n' || cp == '\r') continue;
        if (prev) w += Kerning(prev, cp, size);
        w += Advance(cp, size);
        prev = cp;
    }
    return w;
}

TextLayoutResult Font::Layout(std::string_view utf8, float size, float maxWidth, float lineSpacing) const {
    TextLayoutResult r;
    r.lineHeight = LineHeight(size);
    r.ascent = Ascent(size);
    r.descent = Descent(size);
    // No lines at all for such a size, while empty text at a positive size still gives one empty
    // line.
    if (size <= 0) return r;

    // Paragraphs split at "\n" ("\r\n" counts as one break).
    std::vector<std::vector<Item>> paragraphs(1);
    for (size_t i = 0; i < utf8.size();) {
        size_t at = i;
        uint32_t cp = DecodeUtf8(utf8, i);
        if (cp == '\r') continue;
        if (cp == '\n') { paragraphs.emplace_back(); continue; }
        paragraphs.back().push_back({cp, at, Advance(cp, size)});
    }

    // Places items[from, to) as one line. Kerning is added only between glyphs that stay on it, so
    // a pair split by a wrap adds nothing to the width.
    auto emit = [&](const std::vector<Item>& items, size_t from, size_t to) {
        // Trailing blanks take no room at a wrap or at the end.
        size_t end = to;
        while (end > from && IsBlank(items[end - 1].cp)) --end;
        TextLine line;
        float x = 0;
        for (size_t k = from; k < end; ++k) {
            GlyphPlacement g;
            g.codepoint = items[k].cp;
            g.glyph = GlyphIndex(items[k].cp);
            g.x = x;
            g.byteOffset = items[k].byte;
            g.advance = items[k].advance + (k + 1 < end ? Kerning(items[k].cp, items[k + 1].cp, size) : 0.0f);
            x += g.advance;
            line.glyphs.push_back(g);
        }
        line.width = x;
        if (end > from) {
            size_t b0 = items[from].byte, b1 = items[end - 1].byte;
            DecodeUtf8(utf8, b1);  // to the end of the last code point
            line.text = std::string(utf8.substr(b0, b1 - b0));
        }
        r.lines.push_back(std::move(line));
    };

    for (const auto& items : paragraphs) {
        if (maxWidth <= 0) {
            emit(items, 0, items.size());
            continue;
        }
        size_t start = 0;
        while (start < items.size()) {
            // Skip blanks that a wrap left at the start of the new line.
            if (start > 0)
                while (start < items.size() && IsBlank(items[start].cp)) ++start;
            if (start >= items.size()) break;
            float w = 0;
            size_t k = start, lastBreak = start;  // items[start, lastBreak) fit with a break after
            bool overflow = false;
            for (; k < items.size(); ++k) {
                float add = items[k].advance + (k > start ? Kerning(items[k - 1].cp, items[k].cp, size) : 0.0f);
                bool blank = IsBlank(items[k].cp);
                // Blanks may hang past the edge, since emit trims them. The k > start test lets
                // the first character through even when it is wider than maxWidth, so each line
                // takes at least one item and the outer loop advances. The small tolerance absorbs
                // rounding in the sum.
                if (!blank && w + add > maxWidth + 1e-3f && k > start) { overflow = true; break; }
                w += add;
                // Break opportunities: after a blank, and after or before a wide character
                // unless punctuation forbids it.
                if (blank) {
                    lastBreak = k + 1;
                } else if (k + 1 < items.size() && (IsWideCodepoint(items[k].cp) || IsWideCodepoint(items[k + 1].cp)) &&
                           !NoLineStart(items[k + 1].cp) && !NoLineEnd(items[k].cp)) {
                    // With 10-unit characters and maxWidth 20, "中文，" records a break after 中 but
                    // none after 文, because the comma may not start a line. The comma overflows,
                    // so the lines are "中" and "文，".
                    lastBreak = k + 1;
                }
            }
            if (!overflow) {
                emit(items, start, items.size());
                break;
            }
            // With 5-unit characters and maxWidth 20, "ab cd" overflows at d, where the sum would
            // be 25. lastBreak is 3, just after the blank, giving "ab" and "cd".
            size_t cut = lastBreak > start ? lastBreak : k;  // a word longer than the line breaks anywhere
            emit(items, start, cut);
            start = cut;
        }
        // The loop above does not run for an empty paragraph, yet a blank line in the text must
        // keep its height.
        if (items.empty()) emit(items, 0, 0);
    }

    float step = r.lineHeight * lineSpacing;
    for (size_t i = 0; i < r.lines.size(); ++i) {
        // With ascent 8, line height 10 and spacing 1.5, two lines have baselines -8 and -23 and a
        // block height of 30.
        r.lines[i].baseline = -(r.ascent + float(i) * step);
        r.width = std::max(r.width, r.lines[i].width);
    }
    r.height = float(r.lines.size()) * step;
    return r;
}

// ---- rasterising ----

GlyphBitmap Font::Rasterize(uint32_t cp, float pixelSize) const {
    GlyphBitmap b;
    // Set before the early returns, so blanks and fonts without data still move the pen.
    b.advance = Advance(cp, pixelSize);
    if (!info_ || pixelSize <= 0) return b;
    int g = GlyphIndex(cp);
    float scale = Scale(pixelSize);
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(&info_->font, g, scale, scale, &x0, &y0, &x1, &y1);
    b.width = std::max(0, x1 - x0);
    b.height = std::max(0, y1 - y0);
    // The box is relative to the pen on the baseline with y down, so y0 is negative for a glyph
    // rising above it.
    b.offsetX = x0;
    b.offsetY = y0;
    if (b.width == 0 || b.height == 0) return b;
    b.alpha.assign(size_t(b.width) * size_t(b.height), 0);
    // The second b.width is the row stride: rows are packed without padding, as the size of alpha
    // assumes.
    stbtt_MakeGlyphBitmap(&info_->font, b.alpha.data(), b.width, b.height, b.width, scale, scale, g);
    return b;
}

}  // namespace lumo
