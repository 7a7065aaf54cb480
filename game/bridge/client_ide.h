#pragma once
// What the game and the distributor's native channel layer agree on: the message names the
// native side implements, the audio command codes, the channel and platform enums, and the
// shapes of the callbacks that wait for the native side's replies.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {
class Sprite;
}

struct ChannelObj;
struct RpkADInfo;

// Message names are the exact method names called on the native side. Audio codes index
// the audio method list of ClientIdeSystem::IS_AUDIO_CLIENT.
struct ClientIde {
    // ---- audio command codes ----
    static constexpr int PlayMusic = 1;   // "PlayMusic"
    static constexpr int PlaySound = 2;   // "PlaySound"
    static constexpr int SetMusic = 3;    // "OpenMusic"
    static constexpr int SetSound = 4;    // "OpenSound"
    static constexpr int StopMusic = 5;   // "StopMusic"
    static constexpr int StopSound = 6;   // "StopSound"
    static constexpr int PauseMusic = 7;  // "PauseMusic"
    static constexpr int PauseSound = 8;  // "PauseSound"

    // ---- messages (reply method in brackets) ----
    static constexpr const char* Img = "CustomizeImg";                     // picture index [callImgArr]
    static constexpr const char* Interstitial = "ADInterstitial";
    static constexpr const char* Video = "ADShowVideo";                    // reward tag [callMsg / callFail]
    static constexpr const char* NativeNt = "ADShowNativeNt";
    static constexpr const char* Native = "ADShowNative";                  // placement code
    static constexpr const char* iconNative = "showIconNavtive";           // "0_100" [callIconNaviteData, hideIconNavite, IconSetActive]
    static constexpr const char* ShowBanner = "showBanner";
    static constexpr const char* HideBanner = "hideBanner";
    static constexpr const char* GetADInfo = "getAdInfo";
    static constexpr const char* HideNative = "ADHideNative";
    static constexpr const char* Quit = "ADShowQuit";
    static constexpr const char* MoreExciting = "ADShowMoreExciting";
    static constexpr const char* Yscl = "YinSiZhengCe";                    // open the privacy policy
    static constexpr const char* YsclVal = "YinSiZhengCeVal";              // [callYSVal]
    static constexpr const char* Alert = "ADShowAlert";                    // text for the player
    static constexpr const char* Toast = "ADShowTost";                     // text for the player
    static constexpr const char* TestNative = "TestADShowNative";
    static constexpr const char* TestInterstitial = "TestADInterstitial";
    static constexpr const char* TestVideo = "TestADShowVideo";            // reward tag [callMsg / callFail]
    static constexpr const char* Ready = "onReady";                        // once, when the receiver exists
    static constexpr const char* ChannelInfo = "onChannelInfo";            // [callChannel]
    static constexpr const char* Logout = "onLogout";
    static constexpr const char* ABPath = "onAbPath";                      // [callAbPath]
    static constexpr const char* ReqOperate = "onReqOperate";              // "2"
    static constexpr const char* onSideBar = "onShowSideCardView";
    static constexpr const char* onInit = "onInit";
    static constexpr const char* EnterGame = "onEnterGame";
    static constexpr const char* vibShort = "onVibrateShort";
    static constexpr const char* vibLong = "onVibrateLong";
    static constexpr const char* hasShortcut = "onHasShortcutInstalled";   // [callBool]
    static constexpr const char* installShortcut = "onInstallShortcut";    // [callBool]
    static constexpr const char* isShortcut = "isStartupByShortcut";       // [callBool]

    // Prepended to a name by the test forms of ClientIdeSystem::Control.
    static constexpr const char* TestPrefix = "Test";

    static bool IsVideoName(std::string_view name) { return name == Video || name == TestVideo; }
    static bool IsShortcutName(std::string_view name) {
        return name == hasShortcut || name == installShortcut || name == isShortcut;
    }
};

// Distribution channel; the configuration names it by member name.
enum class Channel : int32_t {
    Null = 0, vivo, huawei, huawei_o, huawei_blank, test, xiaomi, oppo, honor, honor_o, douyin,
    douyin_rpk, vivo_rpk, vivo_o_rpk, oppo_rpk, oppo_o_rpk, xiaomi_rpk, xiaomi_o_rpk,
    huawei_rpk, huawei_o_rpk, honor_rpk, honor_o_rpk, google, g233, wx, ohmo, other,
};

// Run-time platform reported by the native side; Null until a configuration arrives.
enum class Platform : int32_t { Android = 0, Ios, WebGL, Ohmo, Rpk, Ohter, Pc, Null };

// Exact member names, case-sensitive; anything else is no member.
std::optional<Channel> ChannelFromName(std::string_view name);
std::optional<Platform> PlatformFromName(std::string_view name);
const char* ChannelName(Channel channel);
const char* PlatformName(Platform platform);

// Callbacks waiting for a reply; each runs at most once.
using BoolCallback = std::function<void(bool)>;
using TextCallback = std::function<void(const std::string&)>;
using TextsCallback = std::function<void(const std::vector<std::string>&)>;
using SpriteCallback = std::function<void(std::shared_ptr<lumo::Sprite>)>;
using ChannelCallback = std::function<void(const ChannelObj&)>;
using RpkAdCallback = std::function<void(const RpkADInfo&)>;
