/*
 * Converts channel and platform values to and from their exact texts through one table per enum,
 * indexed by the enum value. A new member must therefore go into the enum and its table at the
 * same position.
 */
#include "game/bridge/client_ide.h"

#include <array>

namespace {

// In enum order, so the value is the index.
constexpr std::array<const char*, 27> kChannelNames = {
    "Null",        "vivo",       "huawei",     "huawei_o",     "huawei_blank", "test",         "xiaomi",
    "oppo",        "honor",      "honor_o",    "douyin",       "douyin_rpk",   "vivo_rpk",     "vivo_o_rpk",
    "oppo_rpk",    "oppo_o_rpk", "xiaomi_rpk", "xiaomi_o_rpk", "huawei_rpk",   "huawei_o_rpk", "honor_rpk",
    "honor_o_rpk", "google",     "g233",       "wx",           "ohmo",         "other",
};
constexpr std::array<const char*, 8> kPlatformNames = {"Android", "Ios", "WebGL", "Ohmo", "Rpk", "Ohter", "Pc", "Null"};

}  // namespace

std::optional<Channel> ChannelFromName(std::string_view name) {
    for (size_t i = 0; i < kChannelNames.size(); ++i)
        if (name == kChannelNames[i]) return Channel(int32_t(i));
    // Means unknown text only: "Null" is itself in the table and returns Channel::Null.
    return std::nullopt;
}

std::optional<Platform> PlatformFromName(std::string_view name) {
    for (size_t i = 0; i < kPlatformNames.size(); ++i)
        if (name == kPlatformNames[i]) return Platform(int32_t(i));
    return std::nullopt;
}

const char* ChannelName(Channel channel) {
    // A value outside the table, including a negative one that turns into a huge size_t, gives
    // "?".
    auto i = size_t(channel);
    return i < kChannelNames.size() ? kChannelNames[i] : "?";
}

const char* PlatformName(Platform platform) {
    auto i = size_t(platform);
    return i < kPlatformNames.size() ? kPlatformNames[i] : "?";
}
