// Rect transform layout: anchors against the parent rect, the root canvas against the
// screen.
#include <cmath>

#include "engine/ui/ui.h"

namespace lumo {
namespace {

const RectTransform* ParentRect(const RectTransform* rt) {
    return AsRect(rt->Parent());
}

// The root canvas a rect belongs to, when the rect is that canvas's own object.
Canvas* OwnRootCanvas(const RectTransform* rt) {
    GameObject* go = rt->gameObject();
    if (!go) return nullptr;
    Canvas* c = Canvas::On(go);
    return c && c->IsRootCanvas() ? c : nullptr;
}

// Brings the root canvas's scale in line with the screen before its rect is read, so a
// size change is seen at once and not only after the scaler's next update.
float RootScale(Canvas* c) {
    auto* scaler = static_cast<CanvasScaler*>(c->gameObject()->FirstTagged(Component::kCanvasScalerTag));
    if (scaler && scaler->Enabled()) scaler->Apply();
    return c->ScaleFactor() > 0 ? c->ScaleFactor() : 1.0f;
}

Mat4 RootMatrix(Canvas* c) {
    float s = RootScale(c);
    return Mat4::TRS({Screen::Width() * 0.5f, Screen::Height() * 0.5f, 0}, Quat::Identity(), {s, s, 1});
}

// The size memo: its round (each outermost memo starts a new one) and how many are alive.
uint64_t g_memoRound = 0;
int g_memoDepth = 0;

}  // namespace

RectTransform::SizeMemo::SizeMemo() {
    if (g_memoDepth++ == 0) ++g_memoRound;
}
RectTransform::SizeMemo::~SizeMemo() { --g_memoDepth; }

Rect RectTransform::GetRect() const {
    if (g_memoDepth == 0) return ComputeRect();
    if (memoRound_ != g_memoRound) {
        memo_ = ComputeRect();
        memoRound_ = g_memoRound;
    }
    return memo_;
}

Rect RectTransform::ComputeRect() const {
    Vec2 size;
    if (Canvas* c = OwnRootCanvas(this)) {
        float s = RootScale(c);
        size = {Screen::Width() / s, Screen::Height() / s};
    } else if (const RectTransform* p = ParentRect(this)) {
        Rect pr = p->GetRect();
        size = {pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
    } else {
        size = sizeDelta_;
    }
    Vec2 piv = OwnRootCanvas(this) ? Vec2{0.5f, 0.5f} : pivot_;
    return {-piv.x * size.x, -piv.y * size.y, size.x, size.y};
}

Vec2 RectTransform::AnchorReference() const {
    const RectTransform* p = ParentRect(this);
    if (!p || OwnRootCanvas(this)) return {};
    Rect pr = p->GetRect();
    Vec2 a = anchorMin_ + Vec2::Scale(anchorMax_ - anchorMin_, pivot_);
    return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

void RectTransform::UpdateLayout() const {
    auto* self = const_cast<RectTransform*>(this);
    if (Canvas* c = OwnRootCanvas(this)) {
        // Overlay root: centred on the screen at the canvas's scale. Written only for a
        // root object so plain Transform reads agree; canvas maths never reads above it.
        if (!Parent()) {
            float s = RootScale(c);
            Vec3 lp = LocalPosition();
            self->SetLocalPosition({Screen::Width() * 0.5f, Screen::Height() * 0.5f, lp.z});
            self->SetLocalScale({s, s, 1});
            self->SetLocalRotation(Quat::Identity());
        }
        return;
    }
    Vec2 ref = AnchorReference();
    Vec3 lp = LocalPosition();
    if (lp.x != written_.x || lp.y != written_.y) anchored_ = Vec2{lp.x, lp.y} - ref;  // written from outside
    Vec2 want = ref + anchored_;
    if (want.x != lp.x || want.y != lp.y) self->SetLocalPosition({want.x, want.y, lp.z});
    written_ = want;
}

Vec2 RectTransform::AnchoredPosition() const {
    UpdateLayout();
    return anchored_;
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    UpdateLayout();
    anchored_ = v;
    UpdateLayout();
}

Vec2 RectTransform::OffsetMin() const {
    Vec2 a = AnchoredPosition();
    return a - Vec2::Scale(sizeDelta_, pivot_);
}

Vec2 RectTransform::OffsetMax() const {
    Vec2 a = AnchoredPosition();
    return a + Vec2::Scale(sizeDelta_, Vec2{1, 1} - pivot_);
}

void RectTransform::SetOffsetMin(Vec2 v) {
    Vec2 d = v - OffsetMin();
    Vec2 a = AnchoredPosition();
    sizeDelta_ -= d;
    SetAnchoredPosition(a + Vec2::Scale(d, Vec2{1, 1} - pivot_));
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 d = v - OffsetMax();
    Vec2 a = AnchoredPosition();
    sizeDelta_ += d;
    SetAnchoredPosition(a + Vec2::Scale(d, pivot_));
}

void RectTransform::GetLocalCorners(Vec3 out[4]) const {
    Rect r = GetRect();
    out[0] = {r.x, r.y, 0};
    out[1] = {r.x, r.YMax(), 0};
    out[2] = {r.XMax(), r.YMax(), 0};
    out[3] = {r.XMax(), r.y, 0};
}

Mat4 RectTransform::CanvasMatrix() const {
    if (g_memoDepth == 0) return ChainMatrix();
    if (matrixRound_ == g_memoRound) return matrixMemo_;
    // The parent's matrix times this rect's own, multiplied in the order the chain is, so
    // the kept matrix is the same to the bit.
    const RectTransform* parent = ParentRect(this);
    Mat4 m;
    if (parent && !OwnRootCanvas(this)) {
        m = parent->CanvasMatrix();
        UpdateLayout();
        m = m * Mat4::TRS(LocalPosition(), LocalRotation(), LocalScale());
    } else {
        m = ChainMatrix();
    }
    matrixMemo_ = m;
    matrixRound_ = g_memoRound;
    return m;
}

Mat4 RectTransform::ChainMatrix() const {
    // Chain from this rect up to the root canvas (or the top of the hierarchy); read
    // every frame by hit tests and drawing, so no allocation for ordinary depths.
    constexpr int kInline = 32;
    const Transform* inlineChain[kInline];
    std::vector<const Transform*> deep;
    int n = 0;
    Canvas* root = nullptr;
    for (const Transform* t = this; t; t = t->Parent()) {
        auto* rt = AsRect(t);
        if (rt)
            if (Canvas* c = OwnRootCanvas(rt)) { root = c; break; }
        if (n < kInline) inlineChain[n] = t;
        else deep.push_back(t);
        ++n;
    }
    Mat4 m = root ? RootMatrix(root) : Mat4::Identity();
    for (int i = n - 1; i >= 0; --i) {
        const Transform* t = i < kInline ? inlineChain[i] : deep[size_t(i - kInline)];
        if (auto* rt = AsRect(t)) rt->UpdateLayout();
        m = m * Mat4::TRS(t->LocalPosition(), t->LocalRotation(), t->LocalScale());
    }
    return m;
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    GetLocalCorners(out);
    Mat4 m = CanvasMatrix();
    for (int i = 0; i < 4; ++i) out[i] = m.MultiplyPoint(out[i]);
}

Rect RectTransform::ScreenRect() const {
    Vec3 c[4];
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x); x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y); y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ScreenToLocal(Vec2 screen, Vec2& local) const {
    Mat4 m = CanvasMatrix();
    // A flat (scale 0) rect has no inverse and covers nothing.
    Vec3 ex = m.MultiplyVector({1, 0, 0}), ey = m.MultiplyVector({0, 1, 0});
    float det = ex.x * ey.y - ex.y * ey.x;
    if (std::fabs(det) < 1e-12f) return false;
    Vec2 o{m.At(0, 3), m.At(1, 3)};
    Vec2 d = screen - o;
    local = {(d.x * ey.y - d.y * ey.x) / det, (ex.x * d.y - ex.y * d.x) / det};
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    Vec2 local;
    if (!ScreenToLocal(screen, local)) return false;
    Rect r = GetRect();
    if (r.width <= 0 || r.height <= 0) return false;
    return r.Contains(local);
}

void RectTransform::OnParentChanged() { UpdateLayout(); }

// ---- creation ----

GameObject* CreateUIObject(std::string name, Transform* parent) {
    return GameObject::Create(std::move(name), std::make_unique<RectTransform>(), parent);
}

RectTransform* GetRect(GameObject* obj) { return obj ? AsRect(obj->transform()) : nullptr; }

GameObject* CreateCanvas(std::string name, int sortingOrder, Transform* parent) {
    BuildScope scope;  // the canvas wakes with its fields set
    GameObject* go = CreateUIObject(std::move(name), parent);
    auto* c = go->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    go->AddComponent<CanvasScaler>();
    go->AddComponent<GraphicRaycaster>();
    return go;
}

}  // namespace lumo
