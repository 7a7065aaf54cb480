#include "game/bridge/toast.h"

#include <algorithm>
#include <cmath>

#include "engine/render/render.h"
#include "engine/ui/ui.h"

namespace {

lumo::Ref<Toast> g_toast;

constexpr float kPadX = 36.0f, kPadY = 20.0f;
constexpr float kMaxTextWidth = 1100.0f;  // canvas units; longer texts wrap
constexpr float kAboveCentre = 250.0f;    // box's centre above the screen's: clear of the
                                          // menus' Play button and the HUD's pedals and radar
constexpr float kRadius = 22.0f;
constexpr int kFontSize = 34;

// A rounded rectangle of exactly w × h pixels (the box is drawn 1:1, so the corners keep
// their shape whatever the text's length), with a soft one-pixel rim.
std::shared_ptr<lumo::Sprite> RoundedBox(int w, int h) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4, 255);
    // The radius is capped at half the shorter side, since std::clamp below needs r <= w - r and r
    // <= h - r. A box 74 high keeps the full 22; one 30 high would get 15.
    float r = std::min(kRadius, std::min(w, h) * 0.5f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Distance outside the rounded rectangle, via the nearest corner centre.
            float cx = std::clamp(x + 0.5f, r, w - r), cy = std::clamp(y + 0.5f, r, h - r);
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) - r;
            // Coverage of an edge pixel: a centre right on the outline has d = 0 and gets 0.5,
            // stored as 128, while half a pixel inward is opaque and half a pixel outward is
            // clear.
            float a = std::clamp(0.5f - d, 0.0f, 1.0f);
            px[(size_t(y) * w + x) * 4 + 3] = uint8_t(std::lround(a * 255));
        }
    auto sprite = lumo::Sprite::Create(lumo::Texture::FromPixels(w, h, std::move(px)));
    sprite->name = "ToastBox";
    return sprite;
}

}  // namespace

void Toast::Show(const std::string& text) {
    lumo::Log::Info("Toast: " + text);
    if (!g_toast) {
        lumo::GameObject* root = lumo::CreateUIObject("ToastCanvas", nullptr);
        lumo::SceneManager::DontDestroyOnLoad(root);
        g_toast = root->AddComponent<Toast>();
        g_toast->Build();
    }
    g_toast->Present(text);
}

Toast* Toast::Current() { return g_toast.Get(); }

bool Toast::IsShowing() const { return !shown_.empty(); }

void Toast::Build() {
    lumo::GameObject* root = gameObject();
    auto* canvas = root->AddComponent<lumo::Canvas>();
    canvas->sortingOrder = kSortingOrder;
    auto* scaler = root->AddComponent<lumo::CanvasScaler>();
    scaler->referenceResolution = {1920, 1080};
    scaler->matchWidthOrHeight = 0.5f;
    group_ = root->AddComponent<lumo::CanvasGroup>();
    group_->blocksRaycasts = false;  // a toast never swallows a tap
    group_->interactable = false;

    lumo::GameObject* box = lumo::CreateUIObject("ToastBox", root->transform());
    auto* rect = lumo::GetRect(box);
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition({0, kAboveCentre});
    box_ = box->AddComponent<lumo::Image>();
    box_->color = lumo::Color{0.08f, 0.08f, 0.1f, 0.82f};
    box_->raycastTarget = false;

    lumo::GameObject* label = lumo::CreateUIObject("ToastText", box->transform());
    auto* lrect = lumo::GetRect(label);
    lrect->SetAnchors({0, 0}, {1, 1});
    lrect->SetOffsetMin({kPadX, kPadY});
    lrect->SetOffsetMax({-kPadX, -kPadY});
    label_ = label->AddComponent<lumo::Text>();
    label_->fontSize = kFontSize;
    label_->color = lumo::Color::White();
    label_->alignment = lumo::TextAnchor::MiddleCenter;
    label_->wrap = true;
    label_->raycastTarget = false;
    box->SetActive(false);
}

void Toast::Present(const std::string& text) {
    // The previous sequence must end first, or its callback would clear the new text and hide the
    // box early.
    fade_.Kill();
    shown_ = text;
    label_->SetText(text);

    // Size the box to the text: one line as wide as it needs, wrapping past the maximum.
    float textW = std::clamp(label_->PreferredWidth(), 1.0f, kMaxTextWidth);
    auto* rect = box_->rectTransform();
    // The label is stretched to the box less its padding, so this provisional width decides where
    // lines wrap when PreferredHeight is read.
    rect->SetSizeDelta({textW + 2 * kPadX, kFontSize + 2 * kPadY});
    float textH = std::max(label_->PreferredHeight(), float(kFontSize));
    // Whole pixels for RoundedBox: a text 500.3 wide and 34 high needs 572.3 by 74 and gets 573 by
    // 74.
    int w = int(std::ceil(textW + 2 * kPadX)), h = int(std::ceil(textH + 2 * kPadY));
    rect->SetSizeDelta({float(w), float(h)});
    if (w != boxW_ || h != boxH_ || !box_->sprite) {
        box_->sprite = RoundedBox(w, h);
        boxW_ = w;
        boxH_ = h;
    }
    box_->gameObject()->SetActive(true);
    // An earlier fade, finished or cut short, may have left the alpha below 1.
    group_->alpha = 1.0f;

    lumo::Ref<Toast> self(this);
    fade_ = lumo::Tweens::Sequence();
    fade_.AppendInterval(kHoldSeconds)
        .Append(lumo::TweenAlpha(group_.Get(), 0.0f, kFadeSeconds))
        .AppendCallback([self] {
            if (!self) return;
            self->shown_.clear();
            if (self->box_) self->box_->gameObject()->SetActive(false);
        })
        .SetUpdate(true)
        .SetTarget(this);
}
