/*
 * Builds a panel's canvas groups, applies the safe-area inset and runs the pop-in and fall-out.
 * The content frame moves and scales while the groups fade. The fall-out tweens are kept in
 * fadeOut_, and hideCellBack holds the step to run when they end; it also marks the panel as
 * leaving. Showing the panel again must therefore clear both before new tweens start.
 */
#include "game/shell/base_panel.h"

#include "game/bridge/channel_obj.h"
#include "game/bridge/client_ide_system.h"
#include "game/shell/button_anime.h"

using lumo::Ease;
using lumo::Tweens;
using lumo::Vec3;

void BasePanel::Awake() {
    lumo::GameObject* root = gameObject();
    panelCanvasGroup = root->GetOrAddComponent<lumo::CanvasGroup>();
    // The content group sits on the first child. Without children canvasGroup stays empty, which
    // is why later code tests it before use.
    if (root->transform()->ChildCount() > 0)
        canvasGroup = root->transform()->GetChild(0)->gameObject()->GetOrAddComponent<lumo::CanvasGroup>();
    else
        lumo::Log::Error("面板没有子物体: " + root->name());

    // The answer may come at any later time, or never, and the panel may be gone by then;
    // until it comes the content frame keeps its layout offsets.
    lumo::Ref<BasePanel> self(this);
    ClientIdeSystem::Control(ClientIde::ChannelInfo, [self](const ChannelObj& channel) {
        if (BasePanel* panel = self.Get()) panel->ApplySafeSize(channel.safeSize);
    });
}

// Init comes first so that a panel may fill or change its button list before ButtonsAnime reads
// it.
void BasePanel::Start() {
    Init();
    ButtonsAnime();
}

// Stops the fall-out tweens, which act on this panel's own parts.
void BasePanel::OnDestroy() { KillFadeOut(); }

void BasePanel::ShowPanel() { PanelFadeIn(); }

// IsLeaving turns true with the assignment of hideCellBack, so an empty cellBack gives a fall-out
// that does not count as leaving. A second call replaces the callback of the first.
void BasePanel::HidePanel(std::function<void()> cellBack) {
    PanelFadeOut();
    hideCellBack = std::move(cellBack);
}

void BasePanel::ApplySafeSize(int s) {
    if (!formTransForm) return;
    float f = float(s);
    // With s = 40 in landscape the offsets are -40 at the right and 40 at the left, so the frame
    // ends up 80 units narrower and stays centred.
    if (!IsPortrait) {
        width = s;
        formTransForm->SetOffsetMax({-f, 0});
        formTransForm->SetOffsetMin({f, 0});
    } else {
        hight = s;
        formTransForm->SetOffsetMax({0, f});
        formTransForm->SetOffsetMin({0, 0});
    }
}

// Leaves hideCellBack as it is; a caller that abandons the hide has to clear it as well.
void BasePanel::KillFadeOut() {
    for (auto& t : fadeOut_) t.Kill();
    fadeOut_.clear();
}

void BasePanel::CancelFallOut() {
    // Nothing is running or pending, so the frame and alphas are left untouched.
    if (fadeOut_.empty() && !hideCellBack) return;
    KillFadeOut();
    hideCellBack = nullptr;
    if (formTransForm) {
        formTransForm->SetLocalPosition({0, 0, 0});
        formTransForm->SetLocalScale({1, 1, 1});
    }
    if (canvasGroup) canvasGroup->alpha = 1;
    if (panelCanvasGroup) panelCanvasGroup->alpha = 1;
}

void BasePanel::PanelFadeIn() {
    CancelFallOut();

    gameObject()->SetActive(true);
    if (canvasGroup) canvasGroup->alpha = 0;
    if (panelCanvasGroup) panelCanvasGroup->alpha = 0;
    if (formTransForm) {
        lumo::RectTransform* form = formTransForm.Get();
        form->SetLocalPosition({0, 0, 0});
        Tweens::Scale(form, 1.5f, 0.2f).SetUpdate(true);
        Tweens::Scale(form, 0.8f, 0.15f).SetUpdate(true);
        Tweens::Scale(form, 1.0f, 0.1f).SetUpdate(true);
    }
    if (canvasGroup) lumo::TweenAlpha(canvasGroup.Get(), 1, 0.3f).SetUpdate(true);
    if (panelCanvasGroup) lumo::TweenAlpha(panelCanvasGroup.Get(), 1, 0.3f).SetUpdate(true);
    if (formTransForm) {
        lumo::RectTransform* form = formTransForm.Get();
        Tweens::Sequence()
            .Append(Tweens::Scale(form, 1.5f, 0.1f))
            .Append(Tweens::Scale(form, 0.8f, 0.12f))
            .Append(Tweens::Scale(form, 1.0f, 0.1f))
            .SetTarget(form)
            .SetUpdate(true);
    }
}

void BasePanel::PanelFadeOut() {
    KillFadeOut();
    if (canvasGroup) canvasGroup->alpha = 1;
    if (formTransForm) {
        lumo::RectTransform* form = formTransForm.Get();
        // The fall starts from the rest pose even if a pop-in was still changing the frame.
        form->SetLocalPosition({0, 0, 0});
        fadeOut_.push_back(Tweens::LocalMoveY(form, -1100, 0.5f).SetEase(Ease::OutQuint).SetUpdate(true));
        form->SetLocalScale({1, 1, 1});
        fadeOut_.push_back(Tweens::Scale(form, Vec3{0, 0, 0}, 0.3f).SetUpdate(true));
    }
    // Both groups fade together; the end deactivates the panel and runs the hide step.
    // The sequence is bound to the panel, so it ends quietly if the panel goes first.
    auto fade = Tweens::Sequence();
    // The fades last 0.5 s like the move, while the scale reaches zero after 0.3 s, so
    // deactivation waits for the longest part.
    if (canvasGroup) fade.Join(lumo::TweenAlpha(canvasGroup.Get(), 0, 0.5f));
    if (panelCanvasGroup) fade.Join(lumo::TweenAlpha(panelCanvasGroup.Get(), 0, 0.5f));
    // Without a group the sequence would be empty; the interval keeps the same 0.5 s before the
    // hide step.
    if (!canvasGroup && !panelCanvasGroup) fade.AppendInterval(0.5f);
    fade.SetTarget(this).SetUpdate(true).OnComplete([this] {
        fadeOut_.clear();
        gameObject()->SetActive(false);
        if (hideCellBack) {
            // The callback is moved out and the member cleared before the call, because the
            // callback may destroy this panel. A moved-from std::function has no guaranteed state,
            // hence the explicit null.
            auto cb = std::move(hideCellBack);
            hideCellBack = nullptr;
            cb();
        }
    });
    fadeOut_.push_back(fade);
}

void BasePanel::ButtonsAnime() {
    if (buttons.empty() || !OpenButtnAnime) return;
    for (auto& b : buttons)
        if (b) b->transform()->SetLocalScale({0, 0, 0});
    for (auto& b : buttons) {
        if (!b) continue;
        // The weak reference lets the completion step find out that the button was destroyed
        // during its pop-in.
        lumo::Ref<lumo::GameObject> button = b;
        // Game time: a panel shown while paused keeps its buttons at zero until time runs.
        Tweens::Scale(b->transform(), 1.0f, fadeTime).SetEase(Ease::OutBounce).OnComplete([button] {
            if (lumo::GameObject* go = button.Get())
                if (!go->GetComponent<ButtonAnime>()) go->AddComponent<ButtonAnime>();
        });
    }
}
