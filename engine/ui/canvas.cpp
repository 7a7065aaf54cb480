// Canvases, their scalers and canvas groups.
#include <algorithm>
#include <cmath>

#include "engine/ui/ui_internal.h"

namespace lumo {

UiState& Ui() {
    static UiState* s = [] {
        InstallUi();
        return new UiState();
    }();
    return *s;
}

// ---- Canvas ----

namespace {
// Every Canvas component that exists, awake or not.
std::vector<Canvas*>& Existing() {
    static std::vector<Canvas*>* all = new std::vector<Canvas*>();
    return *all;
}
}  // namespace

Canvas::Canvas() {
    AddTag(kCanvasTag);
    Existing().push_back(this);
}
Canvas::~Canvas() { std::erase(Existing(), this); }

Canvas* Canvas::On(const GameObject* obj) {
    if (!obj) return nullptr;
    return static_cast<Canvas*>(obj->FirstTagged(kCanvasTag));
}

void Canvas::SetScaleFactor(float f) { scaleFactor_ = f > 0 && std::isfinite(f) ? f : 1.0f; }

void Canvas::Awake() {
    creation_ = ++Ui().canvasCounter;
    Ui().canvases.push_back(this);
}

void Canvas::OnDestroy() { std::erase(Ui().canvases, this); }

bool Canvas::IsRootCanvas() const {
    for (Transform* t = transform()->Parent(); t; t = t->Parent())
        if (auto* c = On(t->gameObject()); c && c->Enabled()) return false;
    return true;
}

std::vector<Canvas*> Canvas::AllCanvases() {
    std::vector<Canvas*> out;
    AllCanvases(out);
    return out;
}

void Canvas::AllCanvases(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : Ui().canvases)
        if (c->IsActiveAndEnabled() && !c->gameObject()->IsDestroying() && c->IsRootCanvas()) out.push_back(c);
    // Creation indices are unique, so a plain sort gives the stable order (stable_sort
    // takes a buffer from the heap).
    std::sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->CreationIndex() < b->CreationIndex();
    });
}

Canvas* Canvas::CanvasOf(GameObject* obj) {
    Canvas* found = nullptr;
    for (Transform* t = obj ? obj->transform() : nullptr; t; t = t->Parent())
        if (auto* c = On(t->gameObject()); c && c->Enabled()) found = c;
    return found;
}

// ---- CanvasScaler ----

float CanvasScaler::ComputeScaleFactor(int w, int h) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    // Also keeps zero and negative sizes away from the logarithms below.
    if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    // Blend in log space so that a screen twice as wide and half as tall scales by one
    // at a match of 0.5.
    float logW = std::log2(float(w) / referenceResolution.x);
    float logH = std::log2(float(h) / referenceResolution.y);
    float m = Clamp01(matchWidthOrHeight);
    // With a reference of 1920×1080, a 3840×1080 screen gives logs 1 and 0; a match of 0.5 blends
    // them to 0.5, a factor of about 1.41.
    return std::pow(2.0f, Lerp(logW, logH, m));
}

void CanvasScaler::Apply() {
    seenVersion_ = Screen::SizeVersion();
    Canvas* c = Canvas::On(gameObject());
    if (!c) return;
    Seen now{Screen::Width(), Screen::Height(), uiScaleMode, referenceResolution, matchWidthOrHeight, scaleFactor};
    if (c == applied_ && now == seen_) return;
    seen_ = now;
    applied_ = c;
    c->SetScaleFactor(ComputeScaleFactor(now.w, now.h));
}

void CanvasScaler::Update() { Apply(); }

// ---- CanvasGroup ----

namespace {
// Calls fn for each enabled group from obj up to the root, stopping after a group that
// ignores its parents; fn returns false to stop early.
template <class Fn>
void ForGroups(const GameObject* obj, Fn&& fn) {
    for (Transform* t = obj ? obj->transform() : nullptr; t; t = t->Parent()) {
        bool stop = false;
        // Over the components in place: GetComponents would build a list on every hit test.
        for (const auto& c : t->gameObject()->Components()) {
            auto* g = c->HasTag(Component::kCanvasGroupTag) ? static_cast<CanvasGroup*>(c.get()) : nullptr;
            if (!g || !g->Enabled()) continue;
            if (!fn(g)) return;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* obj) {
    float a = 1.0f;
    ForGroups(obj, [&](CanvasGroup* g) { a *= Clamp01(g->alpha); return true; });
    return a;
}

bool CanvasGroup::EffectiveInteractable(const GameObject* obj) {
    bool on = true;
    ForGroups(obj, [&](CanvasGroup* g) { on = g->interactable; return on; });
    return on;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject* obj) {
    bool on = true;
    ForGroups(obj, [&](CanvasGroup* g) { on = g->blocksRaycasts; return on; });
    return on;
}

}  // namespace lumo
