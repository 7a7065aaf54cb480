/*
 * Drives two loading screens through one pair of static helpers: ResetBar puts the widgets in
 * their starting state and PlayBar builds the timeline. Each screen starts two independent
 * strands, a picture request and a delayed bar, and the end of the bar alone decides when the
 * scene changes. The picture callbacks reach their panel through a lumo::Ref resolved when the
 * answer comes, so an answer for a panel that is gone is dropped. AdLoad at the start is matched
 * by AdLoadEnd once the panel has been told to hide.
 */
#include "game/shell/load_panel.h"

#include "engine/core/core.h"
#include "engine/time/time.h"
#include "game/bridge/ad_show.h"
#include "game/bridge/client_ide_system.h"
#include "game/shell/ui_manager.h"

using lumo::Color;

namespace {
constexpr float kBarDelay = 0.5f;  // real seconds before the bar shows
constexpr float kFadeIn = 1.0f;
// Full white with alpha 0, so a tween of alpha alone brings the widget up in its untinted colour.
const Color kClearWhite{1, 1, 1, 0};
}  // namespace

// ---- shared bar ----

void LoadPanel::ResetBar(lumo::Slider* slider, lumo::Image* bgImg, lumo::Image* fillImg, lumo::Text* loadText) {
    if (slider) {
        slider->SetValue(0);
        slider->gameObject()->SetActive(false);
    }
    if (bgImg) bgImg->color = Color::Black();
    if (fillImg) fillImg->color = kClearWhite;
    if (loadText) loadText->color = kClearWhite;
}

// A missing fill or slider is replaced by a pause of the same length, so done runs at the same
// moment whatever the layout holds: with loadSpeed 1 that is 1 + 1 + 1 = 3 s. The caption's fade
// is not part of the sequence, which is why it sets its own ease and real-time update.
lumo::Tween LoadPanel::PlayBar(lumo::Slider* slider, lumo::Image* fillImg, lumo::Text* loadText, float loadSpeed,
                               std::function<void()> done) {
    if (slider) slider->gameObject()->SetActive(true);
    // Real time, as every panel animation: a stopped game never holds up a scene change.
    if (loadText) lumo::TweenAlpha(loadText, 1, kFadeIn).SetEase(lumo::Ease::OutCirc).SetUpdate(true);
    lumo::Tween seq = lumo::Tweens::Sequence();
    if (fillImg) seq.Append(lumo::TweenAlpha(fillImg, 1, kFadeIn).SetEase(lumo::Ease::OutCirc));
    else seq.AppendInterval(kFadeIn);
    if (slider) {
        seq.Append(lumo::TweenValue(slider, 0.6f, loadSpeed));
        seq.Append(lumo::TweenValue(slider, 1.0f, loadSpeed));
        seq.SetTarget(slider);
    } else {
        seq.AppendInterval(2 * loadSpeed);
    }
    seq.SetUpdate(true).OnComplete(std::move(done));
    return seq;
}

// ---- start screen ----

void StartPanel::ShowPanel() {
    gameObject()->SetActive(true);
    AdShow::AdHome();
}

void StartPanel::Init() {
    AdShow::AdLoad();
    // The reset comes before the picture request, so its black background cannot paint over an
    // answer that is delivered at once.
    LoadPanel::ResetBar(slider.Get(), bgImg.Get(), fillImg.Get(), loadText.Get());
    lumo::Ref<StartPanel> self(this);
    ClientIdeSystem::Control(ClientIde::Img, 1, this, [self](std::shared_ptr<lumo::Sprite> image) {
        if (StartPanel* panel = self.Get()) panel->OnStartImage(std::move(image));
    });
    StartRoutine(BarRoutine());
}

void StartPanel::OnStartImage(std::shared_ptr<lumo::Sprite> image) {
    if (!bgImg) return;
    if (image) {
        lumo::Log::Info("已获得图片");
        bgImg->sprite = std::move(image);
        bgImg->color = Color::White();
    } else {
        lumo::Log::Info("未获得开始页面图片");
        bgImg->color = Color::Black();
    }
}

// The finishing callback captures a Ref and not this, because the bar ends long after the routine
// itself has run out.
lumo::Routine StartPanel::BarRoutine() {
    co_await lumo::WaitForSecondsRealtime{kBarDelay};
    lumo::Ref<StartPanel> self(this);
    LoadPanel::PlayBar(slider.Get(), fillImg.Get(), loadText.Get(), loadSpeed, [self] {
        if (StartPanel* panel = self.Get()) panel->GoMain();
    });
}

void StartPanel::GoMain() {
    lumo::SceneManager::LoadScene("MenuScene");
    UIManager::Instance().HidePanel<StartPanel>();
    AdShow::AdLoadEnd();
}

// ---- loading screen ----

void LoadPanel::ShowPanel() {
    gameObject()->SetActive(true);
    ResetBar(slider.Get(), bgImg.Get(), fillImg.Get(), loadText.Get());
}

// Does not reset the bar: ShowPanel does that and has to run first, as in LoadScene::RunLoading.
// The action is handed on through the routine into the bar's final callback.
void LoadPanel::GoMain(std::function<void()> action) {
    AdShow::AdLoad();
    // Logged up front: the loading screen starts without a picture of its own, and the
    // answer may still bring one.
    lumo::Log::Info("未获得加载页面图片");
    lumo::Ref<LoadPanel> self(this);
    ClientIdeSystem::Control(ClientIde::Img, 2, this, [self](std::shared_ptr<lumo::Sprite> image) {
        if (LoadPanel* panel = self.Get()) panel->OnLoadImage(std::move(image));
    });
    StartRoutine(BarRoutine(std::move(action)));
}

void LoadPanel::OnLoadImage(std::shared_ptr<lumo::Sprite> image) {
    if (!bgImg) return;
    if (image) {
        bgImg->sprite = std::move(image);
        bgImg->color = Color::White();
    } else {
        lumo::Log::Info("未获得加载页面图片");
        bgImg->color = Color::Black();
    }
}

lumo::Routine LoadPanel::BarRoutine(std::function<void()> action) {
    // White shows the layout's own loading picture until the channel sends another.
    if (bgImg) bgImg->color = Color::White();
    co_await lumo::WaitForSecondsRealtime{kBarDelay};
    PlayBar(slider.Get(), fillImg.Get(), loadText.Get(), loadSpeed, [action] {
        // An empty action is allowed; the panel then still hides and the ad call still follows.
        // With one, the scene change is requested before the panel starts to leave.
        if (action) action();
        UIManager::Instance().HidePanel<LoadPanel>();
        AdShow::AdLoadEnd();
    });
}
