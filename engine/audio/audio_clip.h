#pragma once
// Decoded sound: float samples in -1..1, interleaved by channel (1 or 2 channels).
// WAV (PCM 8/16/24/32-bit or 32-bit float) and OGG Vorbis, recognised by their content.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lumo {

class AudioClip {
public:
    // Null and one log line when the bytes are no sound we can read.
    static std::shared_ptr<AudioClip> FromMemory(const uint8_t* data, size_t size, std::string name);
    static std::shared_ptr<AudioClip> FromFile(const std::string& path);
    // A file under the resource root ("assets/sounds/Button.ogg").
    static std::shared_ptr<AudioClip> FromResource(const std::string& relativePath);
    static std::shared_ptr<AudioClip> FromSamples(std::string name, int channels, int frequency, std::vector<float> interleaved);
    // A sine tone (tests, placeholders).
    static std::shared_ptr<AudioClip> Tone(std::string name, float seconds, float hertz = 440.0f, int frequency = 22050);

    std::string name;
    float Length() const { return frequency_ > 0 ? float(double(Samples()) / frequency_) : 0.0f; }  // seconds
    int Channels() const { return channels_; }
    int Frequency() const { return frequency_; }   // sample frames per second
    int Samples() const { return channels_ > 0 ? int(data_.size() / size_t(channels_)) : 0; }  // frames
    const std::vector<float>& Data() const { return data_; }

private:
    int channels_ = 1, frequency_ = 44100;
    std::vector<float> data_;
};

}  // namespace lumo
