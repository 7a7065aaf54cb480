/*
 * Writes generated pictures as PNG and JPEG, decodes them again and compares pixels, then feeds
 * the decoder input it must refuse. Refusals show as a null texture together with one log line
 * that names the source and the reason. The last test covers sprites, which are rectangles cut
 * from a shared texture, and the version counter that marks changed pixels.
 */
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstring>

#include "engine/core/log.h"
#include "engine/render/texture.h"

namespace lumo {
namespace {

std::vector<uint8_t> EncodeJpeg(const Texture& t) {
    std::vector<uint8_t> out;
    stbi_write_jpg_to_func(
        [](void* ctx, void* data, int size) {
            // stb calls this many times with small pieces of the file, so each call has to append
            // to what is already there.
            auto* v = static_cast<std::vector<uint8_t>*>(ctx);
            v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &out, t.Width(), t.Height(), 4, t.Pixels().data(), 95);
    return out;
}

// The tolerance is there for JPEG, which does not keep colours exactly; 0.06 is about 15 steps of
// 255.
void ExpectNear(Color got, Color want, float tolerance, const char* what) {
    EXPECT_NEAR(got.r, want.r, tolerance) << what;
    EXPECT_NEAR(got.g, want.g, tolerance) << what;
    EXPECT_NEAR(got.b, want.b, tolerance) << what;
    EXPECT_NEAR(got.a, want.a, tolerance) << what;
}

TEST(TextureTest, PngFileAndJpegBytesDecodeTopRowFirst) {
    // Generated pixels: red top-left, half-transparent green top-right, blue bottom half.
    auto t = Texture::Solid(16, 16, Color(0, 0, 1, 1));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) t->SetPixel(x, y, x < 8 ? Color(1, 0, 0, 1) : Color(0, 1, 0, 0.5f));
    std::string path = ::testing::TempDir() + "/lumo_texture_test.png";
    ASSERT_TRUE(t->EncodePng(path));
    auto png = Texture::FromFile(path);
    ASSERT_NE(png, nullptr);
    // Row order is covered as well: red and green are in the top half only, so a flipped picture
    // would differ.
    EXPECT_EQ(png->Pixels(), t->Pixels());  // lossless, same orientation

    std::vector<uint8_t> jpeg = EncodeJpeg(*t);
    auto jpg = Texture::FromEncoded(jpeg.data(), jpeg.size(), "jpeg");
    ASSERT_NE(jpg, nullptr);
    ASSERT_EQ(jpg->Width(), 16);
    // Both samples lie inside their colour areas, away from the borders at x = 8 and y = 8 where
    // compression may blend neighbours.
    ExpectNear(jpg->GetPixel(2, 2), Color(1, 0, 0, 1), 0.06f, "red top-left");
    ExpectNear(jpg->GetPixel(12, 13), Color(0, 0, 1, 1), 0.06f, "blue bottom");  // no alpha in a JPEG
}

TEST(TextureTest, BadBytesAndHugeClaimsAreRefusedWithALogLine) {
    // A grey PNG's header claiming 16000 x 16000 pixels: refused before anything is decoded.
    uint8_t huge[33] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                        0, 0, 0x3e, 0x80, 0, 0, 0x3e, 0x80, 8, 0, 0, 0, 0};
    const uint8_t junk[] = "definitely not a picture";
    struct Case {
        const char* what;
        const uint8_t* data;
        size_t size;
        const char* why;
    };
    // The truncated case reuses the huge header but passes only 12 of its bytes, so the decoder
    // has to go by the size it is given. A null pointer with size 0 must be refused without being
    // read.
    for (const Case& c : {Case{"junk", junk, sizeof junk, "not a PNG or JPEG"},
                          Case{"huge", huge, sizeof huge, "too large (16000 x 16000)"},
                          Case{"truncated png", huge, 12, "not a PNG or JPEG"}, Case{"nothing", nullptr, 0, "no data"}}) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        EXPECT_EQ(Texture::FromEncoded(c.data, c.size, c.what), nullptr);
        // The whole line is matched and counted, so a wrong reason or a second report would fail.
        EXPECT_EQ(log.Count(std::string("Cannot decode ") + c.what + ": " + c.why), 1);
    }
    LogCapture log;
    EXPECT_EQ(Texture::FromFile("/no/such/picture.png"), nullptr);
    EXPECT_TRUE(log.Contains("/no/such/picture.png"));
}

TEST(TextureTest, SpriteIsARectangleOfItsTextureWithAPivot) {
    auto t = std::make_shared<Texture>(64, 32);
    auto whole = Sprite::Create(t);
    EXPECT_EQ(whole->Size(), (Vec2{64, 32}));
    EXPECT_EQ(whole->Pivot(), (Vec2{0.5f, 0.5f}));
    // Cells are 16 pixels wide, so the third one starts at x = 32. The pivot is a fraction of the
    // sprite, not a pixel position.
    auto icon = Sprite::Create(t, {32, 0, 16, 16}, {0, 1});  // bottom row, third cell; pivot top-left
    EXPECT_EQ(icon->GetTexture(), t);
    EXPECT_EQ(icon->TextureRect().x, 32);
    EXPECT_EQ(icon->Size(), (Vec2{16, 16}));
    EXPECT_EQ(icon->Pivot(), (Vec2{0, 1}));
    // Editing pixels bumps the version, so the GPU copy is refreshed.
    int v = t->Version();
    t->SetPixel(1, 1, Color::White());
    // MutablePixels counts as a change when it is called, because the texture cannot see what is
    // written through the result. Together with SetPixel that makes 2.
    t->MutablePixels()[0] = 7;
    EXPECT_EQ(t->Version(), v + 2);
}

}  // namespace
}  // namespace lumo
