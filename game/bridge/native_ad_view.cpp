/*
 * Turns a native ad's creative type into a picture layout, shows the matching group and fills its
 * images as downloads finish. ResetParts has to come before ShowLayout and CopyClickFlags, because
 * it stops running routines, empties the images and clears the click flags. ShowLayout then calls
 * DonwoladPic for the images it fills, and each call starts a Download routine that goes on after
 * ShowLayout has returned.
 */
#include "game/bridge/native_ad_view.h"

#include <algorithm>

#include "engine/net/net.h"
#include "game/bridge/client_ide_system.h"

using lumo::Log;

// A code and the same code plus 100 share a layout: 3 and 103 both give BigPicture.
NativeAdLayout NativeAdLayoutFor(int creativeType) {
    switch (creativeType) {
        case 2: case 3: case 4: case 102: case 103: case 104: return NativeAdLayout::BigPicture;
        case 6: case 9: case 106: case 109: return NativeAdLayout::Video;
        case 7: case 107: return NativeAdLayout::SmallPicture;
        case 8: case 108: return NativeAdLayout::ThreePictures;
        default: return NativeAdLayout::TextOnly;  // 5, 105 and every other value
    }
}

// Offsets count inward from the named edge to the icon's centre: with half.x 50 and horizontal_num
// 20, "left" gives anchor 0 and x 70, "right" gives anchor 1 and x -70. Any other word centres the
// icon and uses the number as a signed shift.
IconPlacement PlaceIcon(lumo::Vec2 half, const KoLIconAd& icon, lumo::Vec2 screen) {
    IconPlacement p;
    float hx = float(icon.horizontal_num), vy = float(icon.vertical_num);
    if (icon.horizontal == "left") {
        p.anchor.x = 0;
        p.position.x = half.x + hx;
    } else if (icon.horizontal == "right") {
        p.anchor.x = 1;
        p.position.x = -(half.x + hx);
    } else {
        p.anchor.x = 0.5f;
        p.position.x = hx;
    }
    if (icon.vertical == "top") {
        p.anchor.y = 1;
        p.position.y = -(half.y + vy);
    } else if (icon.vertical == "bottom") {
        p.anchor.y = 0;
        p.position.y = half.y + vy;
    } else {
        p.anchor.y = 0.5f;
        p.position.y = vy;
    }
    // The floor of 0 keeps the clamp bounds in order when half the icon exceeds the screen;
    // std::clamp needs low <= high.
    float maxX = std::max(0.0f, screen.x - half.x), maxY = std::max(0.0f, screen.y - half.y);
    p.position.x = std::clamp(p.position.x, -maxX, maxX);
    p.position.y = std::clamp(p.position.y, -maxY, maxY);
    return p;
}

std::shared_ptr<lumo::Texture> PictureTexture(lumo::Picture picture) {
    return lumo::Texture::FromPixels(picture.width, picture.height, std::move(picture.rgba));
}

// Holds a bare pointer, so the caller must keep the job alive until the wait ends; Download does
// so with its shared_ptr.
lumo::WaitUntil PictureJobEnded(const lumo::PictureJob* job) {
    return lumo::WaitUntil{[job] { return job->IsDone(); }};
}

// Outside test mode alpha is 0, so the area is fully transparent; in test mode it is about 0.47.
lumo::Color NativeAdViewBase::CloseAreaColor(bool isTest) {
    // The channel's colour is given in bytes (0, 255, 34, 120).
    return lumo::Color{0.0f, 1.0f, 34.0f / 255.0f, isTest ? 120.0f / 255.0f : 0.0f};
}

void NativeAdViewBase::SetCloseArea(lumo::GameObject* area, const KoLADConfig& config) {
    if (!area) return;
    lumo::RectTransform* rect = lumo::GetRect(area);
    rect->SetSizeDelta({float(config.closeBtnWidth), float(config.closeBtnHeight)});
    // closePosY is negated: 30 becomes a y of -30.
    rect->SetAnchoredPosition({float(config.closePosX), -float(config.closePosY)});
    if (auto* image = area->GetComponent<lumo::Image>()) image->color = CloseAreaColor(config.isTest);
}

void NativeAdViewBase::CopyClickFlags(const KoLADConfig& config) {
    AdTextGroupBtn = config.isTextBtn;
    AdCloseIconBtn = config.closeBgBtn;
}

void NativeAdViewBase::ClearPicture(lumo::Image* image) {
    if (!image) return;
    image->sprite = nullptr;
    image->SetEnabled(false);  // the frame behind it shows until a picture lands
}

void NativeAdViewBase::ResetParts(const Parts& parts) {
    // Stopped first, so a download for the previous ad cannot fill an image after it is cleared
    // below.
    StopAllRoutines();
    for (lumo::GameObject* g : {parts.imageGroup, parts.smallGroup, parts.threeGroup, parts.videoGroup})
        if (g) g->SetActive(false);
    AdTextGroupBtn = AdCloseIconBtn = false;
    ClearPicture(parts.image);
    ClearPicture(parts.smallImage);
    ClearPicture(parts.video);
    ClearPicture(parts.threeGroupImage);
    for (lumo::Image* i : parts.threeImages) ClearPicture(i);
}

// False means the layout needs a picture and the item has none; no group has been activated by
// then. SmallPicture shows its group even without a URL, and TextOnly activates no group at all.
bool NativeAdViewBase::ShowLayout(const Parts& parts, const KoLNaviteAdItem& item) {
    const std::string first = item.imgUrlList.empty() ? std::string() : item.imgUrlList.front();
    auto show = [](lumo::GameObject* g) {
        if (g) g->SetActive(true);
    };
    switch (NativeAdLayoutFor(item.creativeType)) {
        case NativeAdLayout::BigPicture:
            if (first.empty()) return false;
            show(parts.imageGroup);
            DonwoladPic(first, parts.image);
            return true;
        case NativeAdLayout::Video:
            if (first.empty()) return false;
            show(parts.videoGroup);
            DonwoladPic(first, parts.video);
            return true;
        case NativeAdLayout::SmallPicture:
            show(parts.smallGroup);
            Log::Info("加载小图: " + first);
            if (!first.empty()) DonwoladPic(first, parts.smallImage);
            return true;
        case NativeAdLayout::ThreePictures: {
            if (item.imgUrlList.empty()) return false;
            show(parts.threeGroup);
            if (parts.threeGroupImage) DonwoladPic(first, parts.threeGroupImage);
            // Extra URLs are ignored and blank ones skipped without shifting the rest: with three
            // slots, "a", "", "c" fills the first and third.
            size_t n = std::min(item.imgUrlList.size(), parts.threeImages.size());
            for (size_t i = 0; i < n; ++i)
                if (!item.imgUrlList[i].empty()) DonwoladPic(item.imgUrlList[i], parts.threeImages[i]);
            return true;
        }
        case NativeAdLayout::TextOnly:
            return true;
    }
    return true;
}

// Without onlyWithId the message goes out even when adId is empty.
void NativeAdViewBase::Report(const char* message, bool onlyWithId) {
    if (onlyWithId && adId.empty()) return;
    ClientIdeSystem::Control(std::string(message), adId);
}

void NativeAdViewBase::DonwoladPic(const std::string& path, lumo::Image* image) {
    ++num;
    if (!iconView_) Log::Info("开始加载图片" + path + "请求中");
    StartRoutine(Download(path, lumo::Ref<lumo::Image>(image)));
}

// Both parameters are taken by value because the routine outlives its caller; a reference to the
// path could dangle after the first wait.
lumo::Routine NativeAdViewBase::Download(std::string path, lumo::Ref<lumo::Image> image) {
    std::shared_ptr<lumo::PictureJob> job = lumo::Net::Current().Download(path);
    // Declared after job, so it is destroyed first, while its pointer is still valid.
    lumo::CancelIfUnfinished guard{job.get()};
    co_await PictureJobEnded(job.get());
    if (!iconView_) Log::Info(std::string(job->Ok() ? "True" : "False") + "请求完毕");

    if (!job->Ok()) {
        std::string line = path + ": " + job->Error() + "-----------------";
        if (iconView_) Log::Error(line);
        else Log::Info(line);
        co_return;
    }
    // The image may have gone during the wait, so it is checked before the picture is taken.
    if (!image) co_return;
    std::shared_ptr<lumo::Texture> texture = PictureTexture(job->TakePicture());
    auto sprite = lumo::Sprite::Create(texture, lumo::Rect{0, 0, float(texture->Width()), float(texture->Height())},
                                       lumo::Vec2{0, 0});
    sprite->name = path;
    image->sprite = sprite;
    // Undoes the disabling in ClearPicture, once the sprite is in place.
    image->SetEnabled(true);
    if (!iconView_) Log::Info("图片加载完成" + sprite->name);
}
