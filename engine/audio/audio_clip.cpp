/*
 * Turns WAV or OGG Vorbis bytes, ready samples or a generated tone into shared clips of
 * interleaved floats. FromResource leads to FromFile and then to FromMemory, which picks a decoder
 * by the first four bytes. The decoder fills in channels, rate and samples, or returns false with
 * a reason that FromMemory logs before returning null. Successful paths end in FromSamples, which
 * sets the clip's private fields.
 */
#include "engine/audio/audio_clip.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/assets/assets.h"
#include "engine/core/log.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace lumo {
namespace {

// Decoded sounds longer than this are refused (a small header can claim a huge length).
constexpr size_t kMaxFrames = size_t(48000) * 60 * 20;

// Built byte by byte in little-endian order, so the host's byte order and the pointer's alignment
// do not matter. Bytes 44 AC 00 00 give 44100.
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// Walks the chunks first and only notes where the format and samples are; checks and conversion
// come after the walk, so the two chunks may come in either order. On failure the output arguments
// may be partly filled.
bool DecodeWav(const uint8_t* d, size_t n, int& channels, int& rate, std::vector<float>& out, std::string& why) {
    if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) { why = "not a WAV file"; return false; }
    int format = 0, bits = 0;
    channels = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t pos = 12;
    while (pos + 8 <= n) {
        uint32_t size = U32(d + pos + 4);
        const uint8_t* body = d + pos + 8;
        size_t avail = n - pos - 8;
        if (std::memcmp(d + pos, "fmt ", 4) == 0) {
            if (size < 16 || avail < 16) { why = "short format chunk"; return false; }
            format = U16(body);
            channels = U16(body + 2);
            rate = int(U32(body + 4));
            bits = U16(body + 14);
            // With this tag the actual format code is the first two bytes of the sub-format field
            // at offset 24, hence the need for 26 bytes.
            if (format == 0xFFFE && size >= 26 && avail >= 26) format = U16(body + 24);  // extensible
        } else if (std::memcmp(d + pos, "data", 4) == 0) {
            data = body;
            dataSize = std::min<size_t>(size, avail);  // a truncated file plays what it has
        }
        // The size comes from the file. Stopping when it exceeds what is left keeps pos from
        // jumping far past the buffer.
        if (size > avail) break;
        // Chunks are padded to an even length: a size of 5 advances pos by 8 + 5 + 1 = 14.
        pos += 8 + size + (size & 1);
    }
    if (!channels || !data) { why = "missing format or data chunk"; return false; }
    if (channels < 1 || channels > 2) { why = "only mono and stereo are supported"; return false; }
    if (rate < 1000 || rate > 192000) { why = "bad sample rate"; return false; }
    bool isFloat = format == 3 && bits == 32;
    if (!(format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) && !isFloat) {
        why = "unsupported sample format";
        return false;
    }
    size_t bytes = size_t(bits / 8);
    // The format check above rules out bits == 0, so this cannot divide by zero. Leftover bytes
    // are dropped: 10 bytes of 16-bit stereo make 2 frames of 4 bytes.
    size_t frames = dataSize / (bytes * size_t(channels));
    if (frames > kMaxFrames) { why = "too long"; return false; }
    out.resize(frames * size_t(channels));
    for (size_t i = 0; i < out.size(); ++i) {
        // 8-bit samples are unsigned around 128, so 0 becomes -1; wider integers are signed. A
        // 24-bit sample is built in the top three bytes and shifted down by 8 to extend its sign:
        // FF FF FF becomes -1, not 16777215.
        const uint8_t* s = data + i * bytes;
        float v = 0;
        // NaN must be replaced here because std::clamp would pass it through into the mix.
        if (isFloat) { v = std::bit_cast<float>(U32(s)); if (!std::isfinite(v)) v = 0; }
        else if (bits == 8) v = (float(s[0]) - 128.0f) / 128.0f;
        else if (bits == 16) v = float(int16_t(U16(s))) / 32768.0f;
        else if (bits == 24) v = float(int32_t(uint32_t(s[0]) << 8 | uint32_t(s[1]) << 16 | uint32_t(s[2]) << 24) >> 8) / 8388608.0f;
        else v = float(double(int32_t(U32(s))) / 2147483648.0);
        out[i] = std::clamp(v, -1.0f, 1.0f);
    }
    return true;
}

// The cast of n to int relies on the 1 GiB limit in FromMemory.
bool DecodeOgg(const uint8_t* d, size_t n, int& channels, int& rate, std::vector<float>& out, std::string& why) {
    int err = 0;
    stb_vorbis* v = stb_vorbis_open_memory(d, int(n), &err, nullptr);
    if (!v) { why = "cannot read the Ogg Vorbis stream (error " + std::to_string(err) + ")"; return false; }
    stb_vorbis_info info = stb_vorbis_get_info(v);
    channels = info.channels;
    rate = int(info.sample_rate);
    unsigned total = stb_vorbis_stream_length_in_samples(v);
    // The length is checked before the buffer is sized from it, and the decoder has to be closed
    // on this path too.
    if (channels < 1 || channels > 2 || rate < 1000 || rate > 192000 || total > kMaxFrames) {
        stb_vorbis_close(v);
        why = channels > 2 ? "only mono and stereo are supported" : "bad stream header";
        return false;
    }
    out.assign(size_t(total) * size_t(channels), 0.0f);
    size_t got = 0;
    while (got < total) {
        // The capacity is passed in floats, but the result is in frames per channel. For stereo,
        // 100 frames still wanted means a capacity of 200, and got grows by at most 100.
        int k = stb_vorbis_get_samples_float_interleaved(v, channels, out.data() + got * size_t(channels),
                                                         int((total - got) * size_t(channels)));
        if (k <= 0) break;
        got += size_t(k);
    }
    stb_vorbis_close(v);
    // Decoding can stop before the announced length; the unused zeros are cut so Length() matches
    // the real audio.
    out.resize(got * size_t(channels));
    if (got == 0) { why = "no audio in the stream"; return false; }
    return true;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromMemory(const uint8_t* data, size_t size, std::string name) {
    // The lower limit makes the four-byte comparisons below valid reads.
    if (!data || size < 12 || size > (size_t(1) << 30)) {
        Log::Warning("Cannot decode sound " + name + ": no data");
        return nullptr;
    }
    int channels = 0, rate = 0;
    std::vector<float> samples;
    std::string why;
    bool ok = false;
    if (std::memcmp(data, "RIFF", 4) == 0) ok = DecodeWav(data, size, channels, rate, samples, why);
    else if (std::memcmp(data, "OggS", 4) == 0) ok = DecodeOgg(data, size, channels, rate, samples, why);
    else why = "neither WAV nor OGG";
    if (!ok) {
        Log::Warning("Cannot decode sound " + name + ": " + why);
        return nullptr;
    }
    return FromSamples(std::move(name), channels, rate, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::string& path) {
    std::string bytes;
    if (!ReadFile(path, bytes)) {
        Log::Warning("Cannot open sound " + path);
        return nullptr;
    }
    // Without a slash, npos + 1 wraps to 0 and the whole path is kept. "sounds/Button.ogg" ends up
    // as "Button".
    std::string name = path.substr(path.find_last_of('/') + 1);
    name = name.substr(0, name.find_last_of('.'));
    return FromMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), name);
}

std::shared_ptr<AudioClip> AudioClip::FromResource(const std::string& relativePath) {
    return FromFile(ResourceRoot() + "/" + relativePath);
}

// The channel count is clamped but the samples are not remixed, so callers must pass data that is
// already mono or stereo.
std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int channels, int frequency, std::vector<float> interleaved) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->channels_ = std::clamp(channels, 1, 2);
    c->frequency_ = std::max(1, frequency);
    c->data_ = std::move(interleaved);
    // Drops a trailing partial frame, so 5 floats in stereo become 4. The mixer indexes both
    // channels of a frame without checking.
    c->data_.resize(c->data_.size() - c->data_.size() % size_t(c->channels_));
    return c;
}

std::shared_ptr<AudioClip> AudioClip::Tone(std::string name, float seconds, float hertz, int frequency) {
    // A negative duration gives an empty clip; 0.5 seconds at 22050 gives 11025 samples.
    size_t n = size_t(std::max(0.0f, seconds) * float(frequency));
    std::vector<float> s(n);
    for (size_t i = 0; i < n; ++i) s[i] = 0.5f * std::sin(2 * 3.14159265f * hertz * float(i) / float(frequency));
    return FromSamples(std::move(name), 1, frequency, std::move(s));
}

}  // namespace lumo
