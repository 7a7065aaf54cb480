#include <stb_image.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <new>

#include "engine/net/net.h"

namespace lumo {
namespace {

// Two faults of Debian's stb_image with JPEG Huffman tables are kept out by walking the
// file first, as stb does:
// - it builds a table from its sixteen counts of codes per length without checking that
//   they add up to at most 256, the size of its tables, and writes past the tables when
//   they do not (reading the header already does);
// - a scan may name tables (0 to 3 of each class) that no table segment before it defined,
//   and stb then decodes with a table it never filled, reading past its arrays. A baseline
//   scan uses both its tables, a progressive one its DC table in a first DC scan and its AC
//   table in an AC scan.
// - a frame's components name quantization tables (0 to 3) that no table segment before the
//   scan defined, and stb then scales every coefficient by a table it never filled.
// A marker is 0xFF (more 0xFF may pad it) and a code; stb skips whatever stands between
// segments up to the next 0xFF, and after a scan's header the coded data up to the first
// 0xFF that is neither a stuffed 0x00 nor a restart mark (going on past those, where stb
// would stop and refuse, only checks more). One pass, whatever the bytes. Null when the
// tables are sound, else what is wrong.
const char* JpegTablesProblem(const uint8_t* data, size_t size) {
    auto byte = [&](size_t k) -> size_t { return k < size ? data[k] : 0; };  // stb reads 0 past the end
    auto isRestart = [](uint8_t code) { return code >= 0xD0 && code <= 0xD7; };
    bool defined[2][4] = {};  // [class: 0 DC, 1 AC][table]
    bool quantDefined[4] = {};
    size_t frameQuant[4] = {}, frameComponents = 0;  // the tables the frame's components scale by
    bool progressive = false;
    size_t i = 2;  // after the start-of-image marker
    while (i < size) {
        if (data[i] != 0xFF) {
            ++i;
            continue;
        }
        while (i < size && data[i] == 0xFF) ++i;
        if (i >= size) break;
        uint8_t code = data[i++];
        if (code == 0x00 || code == 0x01 || (code >= 0xD0 && code <= 0xD9)) continue;  // marks without a length
        size_t length = (byte(i) << 8) | byte(i + 1);
        if (code == 0xC2) progressive = true;
        if (code >= 0xC0 && code <= 0xC2 && frameComponents == 0) {  // the frame stb decodes: the first
            frameComponents = std::min<size_t>(byte(i + 7), 4);
            for (size_t c = 0; c < frameComponents; ++c) frameQuant[c] = byte(i + 10 + 3 * c);
        }
        if (code == 0xDB) {
            size_t at = i + 2, end = i + length;
            while (at < end && at < size) {
                const size_t precision = byte(at) >> 4, table = byte(at) & 15;
                if (table <= 3) quantDefined[table] = true;  // stb refuses other numbers
                at += 1 + (precision ? 128 : 64);
            }
        }
        if (code == 0xC4) {
            size_t at = i + 2, end = i + length;
            while (at < end && at < size) {
                const size_t kind = byte(at) >> 4, table = byte(at) & 15;
                size_t codes = 0;
                for (size_t k = 1; k <= 16; ++k) codes += byte(at + k);
                if (codes > 256) return "a Huffman table holds more codes than a table can";
                if (kind <= 1 && table <= 3) defined[kind][table] = true;  // stb refuses other numbers
                at += 17 + codes;
            }
        }
        if (code == 0xDA) {
            for (size_t c = 0; c < frameComponents; ++c)
                if (frameQuant[c] <= 3 && !quantDefined[frameQuant[c]])
                    return "a frame uses a quantization table the file does not define";
            const size_t components = byte(i + 2);
            const size_t after = i + 3 + 2 * components;  // spectral start, end, approximation
            const size_t start = byte(after), high = byte(after + 2) >> 4;
            const bool usesDc = !progressive || (start == 0 && high == 0);
            const bool usesAc = !progressive || start != 0;
            for (size_t c = 0; c < components; ++c) {
                const size_t tables = byte(i + 4 + 2 * c), dc = tables >> 4, ac = tables & 15;
                if (dc > 3 || ac > 3) continue;  // stb refuses these itself
                if ((usesDc && !defined[0][dc]) || (usesAc && !defined[1][ac]))
                    return "a scan uses a Huffman table the file does not define";
            }
        }
        i += std::max<size_t>(length, 2);
        if (code == 0xDA)
            while (i + 1 < size && !(data[i] == 0xFF && data[i + 1] != 0x00 && !isRestart(data[i + 1]))) ++i;
    }
    return nullptr;
}

// Debian's stb_image copies each PNG image data chunk after the ones before into a buffer
// it allocates at the first non-empty one: an empty first chunk is copied, as nothing, from
// a null buffer, which is undefined. No encoder writes one; such a file is refused.
bool PngFirstDataChunkEmpty(const uint8_t* data, size_t size) {
    for (size_t at = 8; at + 8 <= size;) {
        size_t length = (size_t(data[at]) << 24) | (size_t(data[at + 1]) << 16) | (size_t(data[at + 2]) << 8) | data[at + 3];
        if (std::equal(data + at + 4, data + at + 8, "IDAT")) return length == 0;
        if (length > size) return false;
        at += 12 + length;  // length, type, data, CRC
    }
    return false;
}

}  // namespace

bool ReadPictureHeader(const uint8_t* data, size_t size, const PictureLimits& limits, int& width, int& height,
                       std::string& error) {
    // The signatures first: stb also reads formats loose enough that stray bytes pass for
    // a picture (TGA has no signature at all).
    static constexpr uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    static constexpr uint8_t kJpeg[] = {0xFF, 0xD8, 0xFF};
    auto startsWith = [&](const auto& sig) {
        return data && size >= std::size(sig) && std::equal(std::begin(sig), std::end(sig), data);
    };
    width = height = 0;
    if (!startsWith(kPng) && !startsWith(kJpeg)) {
        error = "the bytes are no PNG or JPEG picture";
        return false;
    }
    if (size > size_t(INT_MAX)) {
        error = "the picture file is too long";
        return false;
    }
    if (startsWith(kPng) && PngFirstDataChunkEmpty(data, size)) {
        error = "the picture cannot be decoded: its first image data chunk is empty";
        return false;
    }
    if (startsWith(kJpeg)) {
        if (const char* problem = JpegTablesProblem(data, size)) {
            error = std::string("the picture cannot be decoded: ") + problem;
            return false;
        }
    }
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, int(size), &w, &h, &channels) || w <= 0 || h <= 0) {
        error = "the picture cannot be decoded";
        return false;
    }
    if (int64_t(w) * h > limits.maxPixels) {
        error = "the picture is " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than the " +
                std::to_string(limits.maxPixels) + " allowed";
        return false;
    }
    width = w;
    height = h;
    return true;
}

bool DecodePictureBytes(const uint8_t* data, size_t size, const PictureLimits& limits, Picture& out,
                        std::string& error) {
    int w = 0, h = 0, channels = 0;
    if (!ReadPictureHeader(data, size, limits, w, h, error)) return false;
    int dw = 0, dh = 0;
    unsigned char* px = stbi_load_from_memory(data, int(size), &dw, &dh, &channels, 4);
    if (!px) {
        error = "the picture cannot be decoded";
        return false;
    }
    if (dw != w || dh != h) {  // the header said otherwise: trust neither
        stbi_image_free(px);
        error = "the picture cannot be decoded";
        return false;
    }
    try {
        out.width = w;
        out.height = h;
        out.rgba.assign(px, px + size_t(w) * size_t(h) * 4);
    } catch (const std::bad_alloc&) {
        stbi_image_free(px);
        out = {};
        error = "no memory for the picture";
        return false;
    }
    stbi_image_free(px);
    error.clear();
    return true;
}

}  // namespace lumo
