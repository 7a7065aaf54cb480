#pragma once
// What the card view (ADCanvasInfo) and the icon view (ADCanvasIconInfo) share: the click
// flags and the shown advertisement's id, the layout chosen by the record's creativeType,
// the close area set from the record's configuration, the picture downloads and the
// reports back to the channel.
//
// Pictures are downloaded by a routine of the view: the download service (lumo::Net)
// fetches and decodes them away from the frame (PNG or JPEG, within its pixel limit), the
// routine only looks once a frame whether the job has ended and hands the pixels to the
// image. A picture that fails leaves its image empty and the advertisement up, and logs
// its address and the reason. A new advertisement, a close or a reset stops the downloads
// still running, so a late picture never lands in the next advertisement.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/time/time.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/bridge/ad_records.h"

namespace lumo {
class PictureJob;
struct Picture;
}

// How a creativeType is drawn.
enum class NativeAdLayout { BigPicture, Video, SmallPicture, ThreePictures, TextOnly };
NativeAdLayout NativeAdLayoutFor(int creativeType);

// Where positionAssay puts a rectangle: both anchors at anchor, then position.
struct IconPlacement {
    lumo::Vec2 anchor;
    lumo::Vec2 position;
};
// half is half the rectangle's size, screen the screen's size in pixels; each coordinate's
// magnitude is held to the screen size minus the half size.
IconPlacement PlaceIcon(lumo::Vec2 half, const KoLIconAd& icon, lumo::Vec2 screen);

// A decoded picture as a texture; the pixels are moved, not copied.
std::shared_ptr<lumo::Texture> PictureTexture(lumo::Picture picture);
// A wait for a job of the download service to end (keep the job alive meanwhile).
lumo::WaitUntil PictureJobEnded(const lumo::PictureJob* job);

class NativeAdViewBase : public lumo::Component {
public:
    bool AdTextGroupBtn = false;   // a tap on the text area counts as a click (isTextBtn)
    bool AdCloseIconBtn = false;   // a tap on the close area counts as a click (closeBgBtn)
    std::string adId;              // of the shown advertisement; kept after a close
    int num = 0;                   // picture downloads started

    // The close area's tint: the record's test builds see it (translucent green), others
    // get the same colour fully transparent, still taking taps.
    static lumo::Color CloseAreaColor(bool isTest);

protected:
    // The parts one layout of a view is made of (the card's and the icon's own fields).
    struct Parts {
        lumo::GameObject* imageGroup = nullptr;
        lumo::Image* image = nullptr;
        lumo::GameObject* smallGroup = nullptr;
        lumo::Image* smallImage = nullptr;
        lumo::GameObject* threeGroup = nullptr;
        std::vector<lumo::Image*> threeImages;
        lumo::Image* threeGroupImage = nullptr;  // the card also fills the group's own image
        lumo::GameObject* videoGroup = nullptr;
        lumo::Image* video = nullptr;
    };

    // Shows the layout of item's creativeType and starts its downloads; false when the
    // table says nothing is shown (a missing big or video picture, no three pictures).
    bool ShowLayout(const Parts& parts, const KoLNaviteAdItem& item);
    // Sizes, places and tints a close area from the configuration.
    static void SetCloseArea(lumo::GameObject* area, const KoLADConfig& config);
    // Copies the configuration's two click flags.
    void CopyClickFlags(const KoLADConfig& config);
    // Hides the groups, clears the flags and the pictures; stops running downloads.
    void ResetParts(const Parts& parts);
    static void ClearPicture(lumo::Image* image);

    // Starts the download of path into image.
    void DonwoladPic(const std::string& path, lumo::Image* image);

    // Reports with adId; click and download only when an advertisement was drawn.
    void Report(const char* message, bool onlyWithId);

    // The icon view logs its failures as errors and says less on the way.
    bool iconView_ = false;

private:
    lumo::Routine Download(std::string path, lumo::Ref<lumo::Image> image);
};
