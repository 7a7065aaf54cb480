#pragma once
// Textures and sprites on the CPU side: RGBA8 pixels, decoded from PNG or JPEG bytes or
// generated. The GL back end uploads a texture on first use and again after a change
// (version). Sprites are a rectangle of a texture with a pivot, in pixels.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/screen.h"

namespace lumo {

class Texture {
public:
    Texture(int width, int height);  // transparent black
    // Null (and a log line) when the bytes are no picture stb_image can read.
    static std::shared_ptr<Texture> FromEncoded(const uint8_t* data, size_t size, const std::string& what = "image");
    static std::shared_ptr<Texture> FromFile(const std::string& path);
    static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<uint8_t> rgba);
    static std::shared_ptr<Texture> Solid(int width, int height, Color c);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Rows from the top, 4 bytes per pixel.
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    std::vector<uint8_t>& MutablePixels() { ++version_; return pixels_; }
    Color GetPixel(int x, int y) const;       // y from the top
    void SetPixel(int x, int y, Color c);
    int Version() const { return version_; }
    bool EncodePng(const std::string& path) const;

    // Back-end handle (GL texture name); 0 until uploaded.
    unsigned gpuHandle = 0;
    int gpuVersion = -1;

private:
    int width_ = 0, height_ = 0, version_ = 0;
    std::vector<uint8_t> pixels_;
};

class Sprite {
public:
    // Whole texture, pivot at the centre.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture);
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot);

    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
    Rect TextureRect() const { return rect_; }  // pixels, origin bottom-left of the texture
    Vec2 Pivot() const { return pivot_; }       // 0..1 within the rect
    Vec2 Size() const { return {rect_.width, rect_.height}; }
    std::string name;

private:
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    Vec2 pivot_{0.5f, 0.5f};
};

}  // namespace lumo
