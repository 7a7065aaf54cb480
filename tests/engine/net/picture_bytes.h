#pragma once
// Picture files for the download tests: real PNG and JPEG bytes, and a PNG that is only a
// header claiming a size (a few dozen bytes, however many pixels it claims).
#include <stb_image_write.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace net_test {

inline void AppendTo(void* out, void* data, int size) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(out);
    bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

inline std::vector<uint8_t> Png(int w, int h) {
    std::vector<uint8_t> rgba(size_t(w) * h * 4, 200), out;
    stbi_write_png_to_func(AppendTo, &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

inline std::vector<uint8_t> Jpeg(int w, int h) {
    std::vector<uint8_t> rgb(size_t(w) * h * 3, 128), out;
    stbi_write_jpg_to_func(AppendTo, &out, w, h, 3, rgb.data(), 90);
    return out;
}

// The signature and an IHDR chunk (8-bit RGB) and nothing after: the size can be read,
// the pixels cannot be decoded. The decoder does not check the chunk's CRC.
inline std::vector<uint8_t> PngHeader(uint32_t w, uint32_t h) {
    std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(uint8_t(v >> shift));
    for (uint8_t v : {8, 2, 0, 0, 0, 0, 0, 0, 0}) b.push_back(v);  // depth, colour, methods, CRC
    return b;
}

// A JPEG whose first Huffman table claims 255 codes of every length, far more than the
// 256 a table holds: a decoder that believes the counts writes past its tables.
inline std::vector<uint8_t> JpegWithOverfullHuffmanTable() {
    std::vector<uint8_t> b = Jpeg(8, 4);
    for (size_t i = 0; i + 21 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == 0xC4) {
            for (size_t k = 0; k < 16; ++k) b[i + 5 + k] = 255;  // after the length and the table's class
            break;
        }
    return b;
}

// A JPEG whose scan decodes its first component with Huffman tables 3, which the file never
// defines (it defines tables 0 and 1): a decoder that trusts the scan reads a table it never
// filled.
inline std::vector<uint8_t> JpegScanWithUndefinedHuffmanTable() {
    std::vector<uint8_t> b = Jpeg(8, 4);
    for (size_t i = 0; i + 6 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == 0xDA) {
            b[i + 6] = 0x33;  // after the length, the count and the first component's id
            break;
        }
    return b;
}

// A JPEG without its quantization tables: a decoder that trusts the frame scales every
// coefficient by a table it never filled.
inline std::vector<uint8_t> JpegWithoutQuantizationTables() {
    std::vector<uint8_t> b = Jpeg(8, 4);
    for (size_t i = 0; i + 4 < b.size();)
        if (b[i] == 0xFF && b[i + 1] == 0xDB)
            b.erase(b.begin() + std::ptrdiff_t(i), b.begin() + std::ptrdiff_t(i + 2 + (size_t(b[i + 2]) << 8 | b[i + 3])));
        else
            ++i;
    return b;
}

// A PNG with an empty image data chunk before its real one: a decoder that copies each
// chunk's data after the previous ones copies nothing to nowhere there.
inline std::vector<uint8_t> PngWithEmptyFirstDataChunk() {
    std::vector<uint8_t> b = Png(6, 3);
    for (size_t i = 8; i + 8 <= b.size(); ++i)
        if (b[i + 4] == 'I' && b[i + 5] == 'D' && b[i + 6] == 'A' && b[i + 7] == 'T') {
            const uint8_t empty[] = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0, 0, 0, 0};  // length, type, CRC
            b.insert(b.begin() + std::ptrdiff_t(i), std::begin(empty), std::end(empty));
            break;
        }
    return b;
}

inline std::string AsText(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

}  // namespace net_test
