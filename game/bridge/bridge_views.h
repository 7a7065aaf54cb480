#pragma once
// The views and components the receiver forwards native commands to. Scenes and prefabs
// provide them; the receiver finds them by these interfaces (inactive objects included),
// so it needs neither their layouts nor their code, and says so in the log when a scene
// has none.
#include <memory>
#include <string>
#include <vector>

#include "game/bridge/ad_records.h"

namespace lumo {
class Sprite;
}

// The full native advertisement card (ADCanvasInfo).
class NativeAdCardView {
public:
    virtual ~NativeAdCardView() = default;
    virtual void showNativeAD(const KoLNaviteAdData& data) = 0;
    virtual void onCallNativeClose() = 0;
};

// The icon advertisement (ADCanvasIconInfo). setIconShow shows or hides the root of
// everything the view draws (the receiver's IconSetActive).
class NativeAdIconView {
public:
    virtual ~NativeAdIconView() = default;
    virtual void showNativeAD(const KoLNaviteAdData& data) = 0;
    virtual void onCallNativeClose() = 0;
    virtual void setIconShow(bool show) = 0;
};

// The cover the native side can dismiss (KADMask).
class AdMaskView {
public:
    virtual ~AdMaskView() = default;
    virtual void Show(const std::string& val) = 0;
};

// The button that offers a rewarded video at a period the native side sets (KAutomaticPollingAd).
class AutoVideoAdView {
public:
    virtual ~AutoVideoAdView() = default;
    virtual void OnChengeShow(bool show, const std::string& time) = 0;
};

// The consent screen of the privacy-policy scene (KPrivacyPolicy).
class PrivacySceneView {
public:
    virtual ~PrivacySceneView() = default;
    virtual void openGame() = 0;
    virtual void showPPScene() = 0;
};

// The operation-event component (KOperateFunction), created under the receiver: it owns
// the main menu's entrance list (replaced by each configuration) and the default pictures
// of picture replies without a custom picture (picture n is entry n - 1).
class OperateEventsView {
public:
    virtual ~OperateEventsView() = default;
    virtual std::vector<bool>& EntranceArr() = 0;
    virtual const std::vector<std::shared_ptr<lumo::Sprite>>& CustomizeImgArr() const = 0;
    virtual void AcceptOperate(const std::string& type) = 0;
};
