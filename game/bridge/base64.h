#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding). Decoding is strict about the alphabet
// and padding but skips ASCII white space, as line-wrapped encoders produce.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

std::string EncodeBase64(const uint8_t* data, size_t size);
inline std::string EncodeBase64(std::string_view bytes) {
    return EncodeBase64(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}
// Nothing for text that is not Base64.
std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text);
