/*
 * Converts the ad records from JSON text and back. Each parser fills a local record through
 * FieldReader objects that share one err string, and returns the record only after the readers
 * report Ok, so a caller gets a complete record or nothing. List entries and the nested config and
 * icon objects get readers of their own, with a section label. In the other direction the ToJson
 * overloads build a json value and hand it to bridge_json::Dump, with ConfigJson and IconJson
 * serving both the full record and the single-part overloads.
 */
#include "game/bridge/ad_records.h"

#include "game/bridge/json_fields.h"

using bridge_json::FieldReader;
using nlohmann::json;

namespace {

// Returns false with the reason in err. The item may be partly filled by then, so the caller must
// drop it.
bool ReadItem(const json& j, KoLNaviteAdItem& item, std::string& err) {
    if (!j.is_object()) {
        err = "an entry of \"adList\" is not an object";
        return false;
    }
    FieldReader r(j, err, "adList: ");
    r.Text("adId", item.adId);
    r.Text("title", item.title);
    r.Text("desc", item.desc);
    r.Text("source", item.source);
    r.Text("icon", item.icon);
    r.Texts("imgUrlList", item.imgUrlList);
    r.Texts("videoUrlList", item.videoUrlList);
    r.Texts("videoRatio", item.videoRatio);
    r.Text("logoUrl", item.logoUrl);
    r.Text("clickBtnTxt", item.clickBtnTxt);
    r.Int("creativeType", item.creativeType);
    r.Int("interactionType", item.interactionType);
    // The reads above are not checked one by one; this single test gives the verdict on all of
    // them.
    return r.Ok();
}

}  // namespace

std::optional<KoLNaviteAdData> ParseNativeAdData(std::string_view text, std::string* error) {
    std::string err;
    // Captures err by reference, so it reports the text as it stands when fail is called, not when
    // the lambda is made. A null error pointer means the caller does not want the reason.
    auto fail = [&]() -> std::optional<KoLNaviteAdData> {
        if (error) *error = err;
        return std::nullopt;
    };
    json j;
    if (!bridge_json::ParseObject(text, j, err)) return fail();
    KoLNaviteAdData data;
    FieldReader r(j, err, "");
    r.Int("code", data.code);
    // A null pointer only skips the loop and leaves adList empty; whether that counts as an error
    // is settled by r.Ok() at the end.
    if (const json* list = r.Array("adList")) {
        for (const json& e : *list) {
            KoLNaviteAdItem item;
            // One bad entry rejects the whole document, including the good entries before it, so
            // the caller does not get a shortened list.
            if (!ReadItem(e, item, err)) return fail();
            data.adList.push_back(std::move(item));
        }
    }
    if (const json* c = r.Object("config")) {
        FieldReader cr(*c, err, "config: ");
        cr.Bool("closeBgBtn", data.config.closeBgBtn);
        cr.Bool("isTest", data.config.isTest);
        cr.Bool("isTextBtn", data.config.isTextBtn);
        cr.Int("closeBtnWidth", data.config.closeBtnWidth);
        cr.Int("closeBtnHeight", data.config.closeBtnHeight);
        cr.Int("closePosX", data.config.closePosX);
        cr.Int("closePosY", data.config.closePosY);
        // cr is a separate reader that goes out of scope with this block, so its verdict has to be
        // taken here.
        if (!cr.Ok()) return fail();
    }
    if (const json* i = r.Object("icon")) {
        FieldReader ir(*i, err, "icon: ");
        ir.Int("type", data.icon.type);
        ir.Text("horizontal", data.icon.horizontal);
        ir.Text("vertical", data.icon.vertical);
        ir.Int("horizontal_num", data.icon.horizontal_num);
        ir.Int("vertical_num", data.icon.vertical_num);
        if (!ir.Ok()) return fail();
    }
    // Covers the top-level reads, which are code and the lookups of adList, config and icon. It
    // comes last because those lookups are spread over the whole function.
    if (!r.Ok()) return fail();
    return data;
}

// Unlike ParseNativeAdData this record is flat, so one reader is enough. Unparsable text and a bad
// field both fall through to the shared exit at the bottom, which reports err.
std::optional<RpkADInfo> ParseRpkADInfo(std::string_view text, std::string* error) {
    std::string err;
    json j;
    RpkADInfo info;
    if (bridge_json::ParseObject(text, j, err)) {
        FieldReader r(j, err, "");
        r.Int("bannerInterval", info.bannerInterval);
        r.Text("BannerId", info.BannerId);
        r.Text("NativeId", info.NativeId);
        r.Text("RewardId", info.RewardId);
        r.Text("InterstitialId", info.InterstitialId);
        r.Text("bannerParam", info.bannerParam);
        r.Bool("AdMask", info.AdMask);
        r.Text("AdvideoText", info.AdvideoText);
        if (r.Ok()) return info;
    }
    if (error) *error = err;
    return std::nullopt;
}

namespace {

json ConfigJson(const KoLADConfig& c) {
    // Since each inner brace is a pair starting with a string, json builds an object here, not an
    // array of arrays. The keys must stay the same as those ParseNativeAdData reads from "config".
    return {{"closeBgBtn", c.closeBgBtn},
            {"isTest", c.isTest},
            {"isTextBtn", c.isTextBtn},
            {"closeBtnWidth", c.closeBtnWidth},
            {"closeBtnHeight", c.closeBtnHeight},
            {"closePosX", c.closePosX},
            {"closePosY", c.closePosY}};
}

json IconJson(const KoLIconAd& i) {
    return {{"type", i.type},
            {"horizontal", i.horizontal},
            {"vertical", i.vertical},
            {"horizontal_num", i.horizontal_num},
            {"vertical_num", i.vertical_num}};
}

}  // namespace

std::string ToJson(const KoLNaviteAdData& d) {
    // Made an array explicitly, because a default json is null and an empty adList would then be
    // written as null instead of [].
    json list = json::array();
    // The keys mirror ReadItem. A field added on one side only is lost when a written record is
    // parsed again.
    for (const auto& a : d.adList)
        list.push_back({{"adId", a.adId},
                        {"title", a.title},
                        {"desc", a.desc},
                        {"source", a.source},
                        {"icon", a.icon},
                        {"imgUrlList", a.imgUrlList},
                        {"videoUrlList", a.videoUrlList},
                        {"videoRatio", a.videoRatio},
                        {"logoUrl", a.logoUrl},
                        {"clickBtnTxt", a.clickBtnTxt},
                        {"creativeType", a.creativeType},
                        {"interactionType", a.interactionType}});
    return bridge_json::Dump(
        {{"adList", list}, {"code", d.code}, {"config", ConfigJson(d.config)}, {"icon", IconJson(d.icon)}});
}

std::string ToJson(const KoLADConfig& c) { return bridge_json::Dump(ConfigJson(c)); }
std::string ToJson(const KoLIconAd& i) { return bridge_json::Dump(IconJson(i)); }

std::string ToJson(const RpkADInfo& r) {
    return bridge_json::Dump({{"bannerInterval", r.bannerInterval},
                              {"BannerId", r.BannerId},
                              {"NativeId", r.NativeId},
                              {"RewardId", r.RewardId},
                              {"InterstitialId", r.InterstitialId},
                              {"bannerParam", r.bannerParam},
                              {"AdMask", r.AdMask},
                              {"AdvideoText", r.AdvideoText}});
}
