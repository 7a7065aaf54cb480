#include "game/bridge/modified_utf8.h"

#include <cstdint>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Reads one sequence of one to `maxLength` bytes at text[i]; advances i past it. A bad
// sequence yields U+FFFD and advances by one byte, so the next character still decodes.
// `allowZeroPair` accepts C0 80 (modified UTF-8's NUL); `allowSurrogates` lets
// three-byte surrogates through for the caller to pair up.
char32_t Decode(std::string_view text, size_t& i, int maxLength, bool allowZeroPair, bool allowSurrogates) {
    auto c0 = static_cast<unsigned char>(text[i]);
    if (c0 < 0x80) {
        ++i;
        return c0;
    }
    int length = 0;
    char32_t cp = 0, min = 0;
    if ((c0 & 0xE0) == 0xC0) length = 2, cp = c0 & 0x1F, min = 0x80;
    else if ((c0 & 0xF0) == 0xE0) length = 3, cp = c0 & 0x0F, min = 0x800;
    else if ((c0 & 0xF8) == 0xF0) length = 4, cp = c0 & 0x07, min = 0x10000;
    if (length == 0 || length > maxLength || i + length > text.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k < length; ++k) {
        auto c = static_cast<unsigned char>(text[i + k]);
        if (!IsContinuation(c)) {
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    bool zeroPair = allowZeroPair && length == 2 && cp == 0;
    if ((cp < min && !zeroPair) || cp > 0x10FFFF || (IsSurrogate(cp) && !allowSurrogates)) {
        ++i;
        return kReplacement;
    }
    i += size_t(length);
    return cp;
}

// Three-byte form of one 16-bit unit (a BMP character or one surrogate).
void AppendThree(std::string& out, char32_t u) {
    out += char(0xE0 | (u >> 12));
    out += char(0x80 | ((u >> 6) & 0x3F));
    out += char(0x80 | (u & 0x3F));
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        AppendThree(out, cp);
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::string ToModifiedUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp = Decode(utf8, i, 4, false, false);
        if (cp == 0) {
            out += char(0xC0);
            out += char(0x80);
        } else if (cp < 0x10000) {
            AppendUtf8(out, cp);
        } else {
            char32_t v = cp - 0x10000;
            AppendThree(out, 0xD800 + (v >> 10));
            AppendThree(out, 0xDC00 + (v & 0x3FF));
        }
    }
    return out;
}

std::string FromModifiedUtf8(std::string_view modified) {
    std::string out;
    out.reserve(modified.size());
    for (size_t i = 0; i < modified.size();) {
        // Four-byte forms are not modified UTF-8, but a plain UTF-8 character is kept rather
        // than dropped.
        char32_t cp = Decode(modified, i, 4, true, true);
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            size_t j = i;
            char32_t low = j < modified.size() ? Decode(modified, j, 3, false, true) : 0;
            if (low >= 0xDC00 && low <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                i = j;
            } else {
                cp = kReplacement;
            }
        } else if (IsSurrogate(cp)) {
            cp = kReplacement;  // a low surrogate without its high half
        }
        AppendUtf8(out, cp);
    }
    return out;
}
