#include <stb_image.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <new>

#include "engine/net/net.h"

namespace lumo {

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
