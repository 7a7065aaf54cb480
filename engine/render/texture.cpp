/*
 * Decodes pictures through stb_image into RGBA8 buffers, builds them from raw pixels or one
 * colour, and writes them out as PNG. FromFile reads the whole file and passes it to FromEncoded,
 * which checks the claimed size before decoding. Both return null on failure, while FromPixels
 * falls back to a blank texture. SetPixel raises the version, so a changed buffer can be told from
 * one already uploaded. A Sprite shares ownership of its texture and adds a rectangle and a pivot.
 */
#include "engine/render/texture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"

namespace lumo {

// pixels_ is sized from the clamped members, so it relies on width_ and height_ being declared
// before it; a negative size gives an empty buffer.
Texture::Texture(int w, int h) : width_(std::max(0, w)), height_(std::max(0, h)), pixels_(size_t(width_) * height_ * 4, 0) {}

std::shared_ptr<Texture> Texture::FromEncoded(const uint8_t* data, size_t size, const std::string& what) {
    // The 1 GiB ceiling keeps size within int, which the stb calls below take.
    if (!data || size == 0 || size > (1u << 30)) {
        Log::Warning("Cannot decode " + what + ": no data");
        return nullptr;
    }
    int w = 0, h = 0, n = 0;
    // Refuse absurd sizes before decoding (a tiny header can claim a huge picture).
    if (!stbi_info_from_memory(data, int(size), &w, &h, &n) || w <= 0 || h <= 0) {
        Log::Warning("Cannot decode " + what + ": not a PNG or JPEG picture");
        return nullptr;
    }
    // The limit is on the area, not on each side: 16384 x 4096 is exactly 67,108,864 pixels and
    // passes. The 64-bit product cannot overflow as an int product could.
    if (int64_t(w) * h > 8192 * 8192) {
        Log::Warning("Cannot decode " + what + ": too large (" + std::to_string(w) + " x " + std::to_string(h) + ")");
        return nullptr;
    }
    unsigned char* px = stbi_load_from_memory(data, int(size), &w, &h, &n, 4);
    if (!px) {
        Log::Warning("Cannot decode " + what + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown"));
        return nullptr;
    }
    auto t = std::make_shared<Texture>(w, h);
    std::copy(px, px + size_t(w) * h * 4, t->pixels_.begin());
    stbi_image_free(px);
    return t;
}

std::shared_ptr<Texture> Texture::FromFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        Log::Warning("Cannot open picture " + path);
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return FromEncoded(bytes.data(), bytes.size(), path);
}

std::shared_ptr<Texture> Texture::FromPixels(int w, int h, std::vector<uint8_t> rgba) {
    // Negative sizes are refused first, as the casts to size_t would turn them into huge numbers.
    if (w < 0 || h < 0 || rgba.size() != size_t(w) * size_t(h) * 4) {
        Log::Warning("Texture::FromPixels: pixel count does not match the size");
        return std::make_shared<Texture>(w, h);
    }
    // The pixels are taken over as they are: no cleared buffer of the same size first
    // (a full-screen picture is tens of megabytes, and this runs on the frame thread).
    auto t = std::make_shared<Texture>(0, 0);
    t->width_ = w;
    t->height_ = h;
    t->pixels_ = std::move(rgba);
    return t;
}

std::shared_ptr<Texture> Texture::Solid(int w, int h, Color c) {
    auto t = std::make_shared<Texture>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t->SetPixel(x, y, c);
    return t;
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    const uint8_t* p = &pixels_[(size_t(y) * width_ + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(size_t(y) * width_ + x) * 4];
    // Clamping comes first because converting a float outside the byte's range is undefined.
    // Adding 0.5 rounds to nearest: 0.5 becomes 128.
    auto b = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    p[0] = b(c.r); p[1] = b(c.g); p[2] = b(c.b); p[3] = b(c.a);
    ++version_;
}

bool Texture::EncodePng(const std::string& path) const {
    if (!stbi_write_png(path.c_str(), width_, height_, 4, pixels_.data(), width_ * 4)) {
        Log::Error("Cannot write " + path);
        return false;
    }
    return true;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> t) {
    // The size is read before t is moved from below; a null texture gives an empty rectangle.
    Rect r{0, 0, t ? float(t->Width()) : 0.0f, t ? float(t->Height()) : 0.0f};
    return Create(std::move(t), r, {0.5f, 0.5f});
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> t, Rect rect, Vec2 pivot) {
    auto s = std::make_shared<Sprite>();
    s->texture_ = std::move(t);
    s->rect_ = rect;
    s->pivot_ = pivot;
    return s;
}

}  // namespace lumo
