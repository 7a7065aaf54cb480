/*
 * Checks how sound files become clips of float samples. WAV files are put together byte by byte in
 * memory and decoded, so each expected sample can be worked out from the bytes written. Broken or
 * unsupported input has to give a null clip and a log line that tells the reason. A real OGG file
 * from the game's assets covers the compressed path, where only name, length and loudness are
 * checked.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/audio/audio.h"
#include "engine/core/log.h"

namespace lumo {
namespace {

// A WAV file in memory: RIFF header, fmt chunk, optional extra chunk, data chunk.
std::vector<uint8_t> Wav(int format, int channels, int rate, int bits, const std::vector<uint8_t>& samples,
                         bool extraChunk = false) {
    std::vector<uint8_t> w;
    // Appends raw bytes in the host's own order. WAV numbers are little-endian, so the helper
    // relies on a little-endian machine.
    auto put = [&](const void* p, size_t n) {
        size_t at = w.size();
        w.resize(at + n);
        std::memcpy(w.data() + at, p, n);
    };
    auto u32 = [&](uint32_t v) { put(&v, 4); };
    auto u16 = [&](uint16_t v) { put(&v, 2); };
    // The RIFF size is written as 0 and filled in at the end, when the length is known.
    put("RIFF", 4); u32(0); put("WAVE", 4);
    put("fmt ", 4); u32(16); u16(uint16_t(format)); u16(uint16_t(channels)); u32(uint32_t(rate));
    // Bytes per second, then bytes per frame: stereo 16-bit at 8000 Hz gives 32000 and 4.
    u32(uint32_t(rate * channels * bits / 8)); u16(uint16_t(channels * bits / 8)); u16(uint16_t(bits));
    // The size field says 3 but 4 bytes follow, because chunks are padded to an even length. A
    // reader that skips just 3 would miss the data chunk after it.
    if (extraChunk) { put("LIST", 4); u32(3); put("abc\0", 4); }  // odd size: padded
    put("data", 4); u32(uint32_t(samples.size())); put(samples.data(), samples.size());
    // The RIFF size leaves out the 8 bytes of the tag and the size field itself.
    uint32_t riff = uint32_t(w.size() - 8);
    std::memcpy(&w[4], &riff, 4);
    return w;
}

TEST(AudioClipTest, WavFormatsDecodeToTheSameSamples) {
    // Two frames of stereo 16-bit: (0.5, -0.5), (0, 1-ish).
    std::vector<uint8_t> pcm16 = {0x00, 0x40, 0x00, 0xC0, 0x00, 0x00, 0xFF, 0x7F};
    // 16-bit samples are divided by 32768: 0x4000 is 16384, so 0.5, and 0xC000 is -16384, so -0.5.
    // The largest value, 0x7FFF, gives 0.99997, hence the tolerance below.
    auto c = AudioClip::FromMemory(Wav(1, 2, 8000, 16, pcm16, true).data(), Wav(1, 2, 8000, 16, pcm16, true).size(), "s16");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Channels(), 2);
    EXPECT_EQ(c->Frequency(), 8000);
    // Samples counts frames, not single values: 8 bytes at 4 per stereo frame make 2. Data holds
    // left and right in turn.
    EXPECT_EQ(c->Samples(), 2);
    EXPECT_FLOAT_EQ(c->Data()[0], 0.5f);
    EXPECT_FLOAT_EQ(c->Data()[1], -0.5f);
    EXPECT_NEAR(c->Data()[3], 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(c->Length(), 2.0f / 8000.0f);

    // 8-bit samples are unsigned with silence at 128, so 192 gives (192 - 128) / 128 = 0.5.
    std::vector<uint8_t> pcm8 = {128, 192, 64};
    auto c8 = AudioClip::FromMemory(Wav(1, 1, 11025, 8, pcm8).data(), Wav(1, 1, 11025, 8, pcm8).size(), "u8");
    ASSERT_NE(c8, nullptr);
    EXPECT_FLOAT_EQ(c8->Data()[0], 0.0f);
    EXPECT_FLOAT_EQ(c8->Data()[1], 0.5f);
    EXPECT_FLOAT_EQ(c8->Data()[2], -0.5f);

    float f[2] = {0.25f, -0.75f};
    // Format 3 is 32-bit float, so the values go in and come out unscaled.
    std::vector<uint8_t> pcmf((uint8_t*)f, (uint8_t*)f + 8);
    auto cf = AudioClip::FromMemory(Wav(3, 1, 22050, 32, pcmf).data(), Wav(3, 1, 22050, 32, pcmf).size(), "f32");
    ASSERT_NE(cf, nullptr);
    EXPECT_FLOAT_EQ(cf->Data()[1], -0.75f);

    // Lowest byte first: 0x400000 over 0x800000 is 0.5, and 0xC00000 needs its sign extended to
    // give -0.5.
    std::vector<uint8_t> pcm24 = {0x00, 0x00, 0x40, 0x00, 0x00, 0xC0};
    auto c24 = AudioClip::FromMemory(Wav(1, 1, 8000, 24, pcm24).data(), Wav(1, 1, 8000, 24, pcm24).size(), "s24");
    ASSERT_NE(c24, nullptr);
    EXPECT_FLOAT_EQ(c24->Data()[0], 0.5f);
    EXPECT_FLOAT_EQ(c24->Data()[1], -0.5f);
}

TEST(AudioClipTest, BadSoundsAreRefusedWithALogLine) {
    // The errors are expected here, so they are kept out of the test's output while LogCapture
    // still collects them.
    Log::SetDefaultSinkEnabled(false);
    std::vector<uint8_t> pcm(64, 0);
    struct Case { const char* what; std::vector<uint8_t> bytes; const char* why; };
    std::vector<uint8_t> truncatedHeader = Wav(1, 1, 8000, 16, pcm);
    // 12 bytes of RIFF header and 8 of the fmt tag and size are left, so the chunk is announced
    // but its contents are missing.
    truncatedHeader.resize(20);
    std::vector<Case> cases = {
        {"garbage", std::vector<uint8_t>(100, 7), "neither WAV nor OGG"},
        {"six channels", Wav(1, 6, 8000, 16, pcm), "mono and stereo"},
        {"adpcm", Wav(2, 1, 8000, 4, pcm), "unsupported sample format"},
        {"zero rate", Wav(1, 1, 0, 16, pcm), "bad sample rate"},
        {"cut header", truncatedHeader, "format chunk"},
        {"broken ogg", {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0}, "Ogg Vorbis"},
    };
    for (auto& c : cases) {
        // A fresh capture for each case, so a line logged by an earlier one cannot satisfy this
        // check.
        LogCapture log;
        EXPECT_EQ(AudioClip::FromMemory(c.bytes.data(), c.bytes.size(), c.what), nullptr) << c.what;
        EXPECT_TRUE(log.Contains(c.why)) << c.what << ": " << (log.Lines().empty() ? "" : log.Lines()[0]);
    }
    LogCapture log;
    EXPECT_EQ(AudioClip::FromFile("/no/such/file.wav"), nullptr);
    EXPECT_TRUE(log.Contains("/no/such/file.wav"));
}

TEST(AudioClipTest, OggFromTheGameAssetsDecodes) {
    auto c = AudioClip::FromFile(std::string(LUMO_TEST_ASSETS) + "/sounds/Button.ogg");
    ASSERT_NE(c, nullptr);
    // The clip is named after the file, without folder and extension.
    EXPECT_EQ(c->name, "Button");
    EXPECT_GT(c->Length(), 0.01f);
    EXPECT_LT(c->Length(), 5.0f);
    float peak = 0;
    for (float s : c->Data()) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.05f);  // not silence
}

}  // namespace
}  // namespace lumo
