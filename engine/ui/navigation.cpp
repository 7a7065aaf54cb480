// The key and gamepad focus: scopes, candidates, moves, the tap on submit and cancel, and
// the ring that shows where the focus is.
#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/time/game_time.h"
#include "engine/ui/ui_internal.h"
#include "engine/ui/ui_navigation.h"

namespace lumo {
namespace {

constexpr float kRingPad = 10.0f;      // canvas units between the selectable and the ring
constexpr float kRingWidth = 9.0f;     // canvas units of the bright ring
constexpr float kRingEdge = 3.0f;      // canvas units of the dark edge outside it
constexpr Color kRingColor = Color::Hex(0xffd23f);
constexpr Color kRingEdgeColor = Color::Hex(0x1d2433, 0.75f);
constexpr float kVisibleAlpha = 0.01f;

struct NavState {
    bool visible = false;
    Ref<FocusScope> scope;     // the active scope of the last frame
    Ref<Selectable> focus;
    Ref<GameObject> ring;
    NavMove held = NavMove::None;
    double nextRepeat = 0;
    long usedFrame = -1;       // the frame submitUsed and cancelUsed belong to
    bool submitUsed = false, cancelUsed = false;
    std::vector<Canvas*> canvases;  // reused by every frame's look for the front scope
};

NavState& Nav() {
    static NavState* s = [] {
        InstallUi();  // the UI's phases, navigation's among them
        return new NavState();
    }();
    return *s;
}

bool IsUnder(const GameObject* obj, const GameObject* root) {
    for (const Transform* t = obj ? obj->transform() : nullptr; t; t = t->Parent())
        if (t->gameObject() == root) return true;
    return false;
}

// Depth-first in draw order, inactive subtrees skipped.
template <class Fn>
void Walk(GameObject* o, const Fn& fn) {
    if (!o->ActiveInHierarchy() || o->IsDestroying()) return;
    if (!fn(o)) return;
    const auto& children = o->transform()->Children();
    for (size_t i = 0; i < children.size(); ++i) Walk(children[i]->gameObject(), fn);
}

FocusScope* ScopeOn(GameObject* o) {
    for (auto& c : o->Components())
        if (auto* s = c->HasTag(Component::kFocusScopeTag) ? static_cast<FocusScope*>(c.get()) : nullptr;
            s && s->IsActiveAndEnabled())
            return s;
    return nullptr;
}

bool IsCandidate(const Selectable* s) {
    if (!s || !s->IsActiveAndEnabled() || !s->IsInteractable()) return false;
    GameObject* o = s->gameObject();
    if (CanvasGroup::EffectiveAlpha(o) < kVisibleAlpha) return false;
    RectTransform* rt = GetRect(o);
    if (!rt) return false;
    Rect r = rt->ScreenRect();
    Vec2 c = r.Center();
    return r.width >= 2 && r.height >= 2 && c.x >= 0 && c.y >= 0 && c.x <= float(Screen::Width()) &&
           c.y <= float(Screen::Height());
}

Rect ScreenRectOf(const Selectable* s) {
    RectTransform* rt = GetRect(s->gameObject());
    return rt ? rt->ScreenRect() : Rect{};
}

// A finger's tap at the centre: the event system's ray-cast decides who takes it.
void TapCentre(Selectable* s) {
    Vec2 at = ScreenRectOf(s).Center();
    EventSystem* es = EventSystem::Current();
    if (es && es->IsActiveAndEnabled()) es->SimulateClick(at);
    else if (auto* b = dynamic_cast<Button*>(s)) b->Press();
}

bool Contains(const std::vector<Selectable*>& list, const Selectable* s) {
    return s && std::find(list.begin(), list.end(), s) != list.end();
}

Selectable* DefaultOf(const FocusScope* scope, const std::vector<Selectable*>& candidates) {
    if (candidates.empty()) return nullptr;
    if (Selectable* d = scope->DefaultFocus(); Contains(candidates, d)) return d;
    std::vector<Rect> rects;
    for (Selectable* c : candidates) rects.push_back(ScreenRectOf(c));
    // The close button sits in a top corner, first in reading order; the focus starts on
    // what the screen is for.
    Selectable* back = scope->CancelTarget();
    for (int i : ReadingOrder(rects))
        if (candidates[size_t(i)] != back) return candidates[size_t(i)];
    return candidates.front();
}

bool AnyPointerPress() {
    if (Input::GetMouseButtonDown(0)) return true;
    for (const Touch& t : Input::Touches())
        if (t.phase == TouchPhase::Began) return true;
    return false;
}

NavMove HeldDirection() {
    auto key = [](KeyCode k) { return Input::GetKey(k); };
    auto pad = [](GamepadButton b) { return Input::GetGamepadButton(b); };
    if (key(KeyCode::UpArrow) || pad(GamepadButton::DpadUp)) return NavMove::Up;
    if (key(KeyCode::DownArrow) || pad(GamepadButton::DpadDown)) return NavMove::Down;
    if (key(KeyCode::LeftArrow) || pad(GamepadButton::DpadLeft)) return NavMove::Left;
    if (key(KeyCode::RightArrow) || pad(GamepadButton::DpadRight)) return NavMove::Right;
    float x = Input::GetGamepadAxis(GamepadAxis::LeftX), y = Input::GetGamepadAxis(GamepadAxis::LeftY);
    if (std::max(std::fabs(x), std::fabs(y)) < Navigation::kStickThreshold) return NavMove::None;
    if (std::fabs(x) > std::fabs(y)) return x > 0 ? NavMove::Right : NavMove::Left;
    return y > 0 ? NavMove::Up : NavMove::Down;
}

// This frame's move: a new direction at once, a held one after the delay and then at the
// interval; Tab when no direction moved.
NavMove ReadMove(NavState& s) {
    NavMove dir = HeldDirection();
    double now = Time::UnscaledTime();
    NavMove move = NavMove::None;
    if (dir != NavMove::None) {
        if (dir != s.held) {
            move = dir;
            s.nextRepeat = now + Navigation::kRepeatDelay;
        } else if (now + 1e-9 >= s.nextRepeat) {
            move = dir;
            s.nextRepeat = std::max(s.nextRepeat + Navigation::kRepeatInterval, now);
        }
    }
    s.held = dir;
    if (move == NavMove::None && Input::GetKeyDown(KeyCode::Tab))
        move = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift) ? NavMove::Previous : NavMove::Next;
    return move;
}

void SetUsed(NavState& s, bool submit, bool cancel) {
    long frame = Time::FrameCount();
    if (s.usedFrame != frame) {
        s.usedFrame = frame;
        s.submitUsed = s.cancelUsed = false;
    }
    s.submitUsed = s.submitUsed || submit;
    s.cancelUsed = s.cancelUsed || cancel;
}

GameObject* MakeRing(Transform* canvas) {
    GameObject* ring = CreateUIObject("FocusRing", canvas);
    RectTransform* rt = GetRect(ring);
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    // Four bars along the edges, each a dark edge outside a bright one, so the ring reads
    // on light and dark buttons alike.
    auto bar = [&](const char* name, Vec2 amin, Vec2 amax, Vec2 omin, Vec2 omax, Color color) {
        GameObject* o = CreateUIObject(name, ring->transform());
        RectTransform* r = GetRect(o);
        r->SetAnchors(amin, amax);
        r->SetOffsetMin(omin);
        r->SetOffsetMax(omax);
        auto* img = o->AddComponent<Image>();
        img->color = color;
        img->raycastTarget = false;
    };
    // Each bar reaches `out` units outside the ring's rectangle and `in` units inside it.
    auto frame = [&](float out, float in, Color c) {
        bar("Bottom", {0, 0}, {1, 0}, {-out, -out}, {out, in}, c);
        bar("Top", {0, 1}, {1, 1}, {-out, -in}, {out, out}, c);
        bar("Left", {0, 0}, {0, 1}, {-out, -out}, {in, out}, c);
        bar("Right", {1, 0}, {1, 1}, {-in, -out}, {out, out}, c);
    };
    frame(kRingEdge, kRingWidth + kRingEdge, kRingEdgeColor);  // drawn first, under
    frame(0, kRingWidth, kRingColor);
    return ring;
}

void HideRing(NavState& s) {
    if (GameObject* r = s.ring.Get(); r && r->ActiveSelf()) r->SetActive(false);
}

}  // namespace

// ---- FocusScope ----

bool FocusScope::Cancel() {
    Selectable* target = CancelTarget();
    if (!IsCandidate(target)) return false;
    TapCentre(target);
    return true;
}

// ---- Navigation ----

void InstallNavigation() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // After the pointers (a touch this frame hides the ring) and, for the ring, after
    // everything else moved: by the phases' names, whichever module started first.
    Engine::SetPhase(Phase::Navigation, [] { Engine::Guard("Navigation", [] { Navigation::Process(); }); });
    Engine::SetPhase(Phase::FocusRing, [] { Engine::Guard("Navigation ring", [] { Navigation::PlaceRing(); }); });
    Engine::AddResetHook([] { Nav() = NavState(); });
}

FocusScope* Navigation::ActiveScope() {
    FocusScope* front = nullptr;
    // A fresh list when a scope's AcceptsFocus looks for the front scope itself.
    static int depth = 0;
    std::vector<Canvas*> nested;
    std::vector<Canvas*>& canvases = depth == 0 ? Nav().canvases : nested;
    ++depth;
    Canvas::AllCanvases(canvases);
    struct Leave {
        ~Leave() { --depth; }
    } leave;
    for (Canvas* canvas : canvases)
        Walk(canvas->gameObject(), [&](GameObject* o) {
            if (FocusScope* s = ScopeOn(o); s && s->AcceptsFocus()) front = s;
            return true;
        });
    return front;
}

std::vector<Selectable*> Navigation::Candidates(const FocusScope* scope) {
    std::vector<Selectable*> out;
    if (!scope || !scope->gameObject()) return out;
    GameObject* root = scope->gameObject();
    Walk(root, [&](GameObject* o) {
        if (o != root && ScopeOn(o)) return false;  // a nested screen keeps its own buttons
        for (auto& c : o->Components())
            if (auto* s = c->HasTag(Component::kSelectableTag) ? static_cast<Selectable*>(c.get()) : nullptr;
                s && IsCandidate(s)) {
                // A button inside a button (a lock mark over a level) is the same place on
                // the screen; the tap at the outer one's centre reaches whichever is on top.
                out.push_back(s);
                return false;
            }
        return true;
    });
    return out;
}

Selectable* Navigation::Focused() {
    NavState& s = Nav();
    FocusScope* scope = ActiveScope();
    if (!scope || scope != s.scope.Get()) return nullptr;
    Selectable* f = s.focus.Get();
    return f && IsCandidate(f) && IsUnder(f->gameObject(), scope->gameObject()) ? f : nullptr;
}

bool Navigation::FocusVisible() { return Nav().visible; }

bool Navigation::SetFocus(Selectable* selectable) {
    FocusScope* scope = ActiveScope();
    if (!scope || !Contains(Candidates(scope), selectable)) return false;
    NavState& s = Nav();
    s.scope = scope;
    s.focus = selectable;
    scope->lastFocus = selectable;
    s.visible = true;
    return true;
}

bool Navigation::SubmitUsed() { return Nav().usedFrame == Time::FrameCount() && Nav().submitUsed; }
bool Navigation::CancelUsed() { return Nav().usedFrame == Time::FrameCount() && Nav().cancelUsed; }

GameObject* Navigation::Ring() {
    GameObject* r = Nav().ring.Get();
    return r && r->ActiveSelf() ? r : nullptr;
}

void Navigation::Process() {
    NavState& s = Nav();
    bool pointer = AnyPointerPress();
    if (pointer) s.visible = false;

    FocusScope* scope = ActiveScope();
    if (scope != s.scope.Get()) {
        if (FocusScope* old = s.scope.Get()) old->lastFocus = s.focus;
        s.scope = scope;
        s.focus = scope ? scope->lastFocus.Get() : nullptr;
    }
    NavMove move = ReadMove(s);
    bool submit = Input::GetKeyDown(KeyCode::Return) || Input::GetGamepadButtonDown(GamepadButton::A);
    bool cancel = Input::GetKeyDown(KeyCode::Escape) || Input::GetGamepadButtonDown(GamepadButton::B);
    if (!scope) return;
    // A player who is not navigating costs no more than finding the front screen.
    if (!s.visible && !pointer && move == NavMove::None && !submit && !cancel) return;

    std::vector<Selectable*> candidates = Candidates(scope);
    Selectable* current = s.focus.Get();
    // A press of the pointer takes the focus along to what it pressed.
    if (EventSystem* es = EventSystem::Current(); pointer && es)
        if (GameObject* sel = es->CurrentSelected())
            if (auto* picked = sel->GetComponent<Selectable>(); Contains(candidates, picked)) current = picked;
    if (!Contains(candidates, current)) current = s.visible ? DefaultOf(scope, candidates) : nullptr;

    if (move != NavMove::None || submit) {
        if (!s.visible || !current) {
            // The first key shows where the focus is; it neither moves nor presses.
            s.visible = true;
            if (!current) current = DefaultOf(scope, candidates);
            if (submit) SetUsed(s, true, false);
        } else if (move != NavMove::None) {
            auto* slider = dynamic_cast<Slider*>(current);
            if (slider && (move == NavMove::Left || move == NavMove::Right)) {
                float range = slider->maxValue - slider->minValue;
                float step = slider->wholeNumbers ? 1.0f : range * kSliderStep;
                slider->SetValue(slider->Value() + (move == NavMove::Right ? step : -step));
            } else {
                std::vector<Rect> rects;
                for (Selectable* c : candidates) rects.push_back(ScreenRectOf(c));
                int from = int(std::find(candidates.begin(), candidates.end(), current) - candidates.begin());
                if (int to = FindNeighbour(rects, from, move); to >= 0) current = candidates[size_t(to)];
            }
        }
    }
    s.focus = current;
    scope->lastFocus = current;
    if (submit && s.visible && !SubmitUsed() && current && !dynamic_cast<Slider*>(current)) {
        SetUsed(s, true, false);
        TapCentre(current);
    }
    // A screen closed by the submit's tap is only destroyed at the end of the frame.
    if (cancel && scope->Cancel()) SetUsed(s, false, true);
}

void Navigation::PlaceRing() {
    NavState& s = Nav();
    Selectable* f = s.visible ? Focused() : nullptr;
    Canvas* canvas = f ? Canvas::CanvasOf(f->gameObject()) : nullptr;
    if (!f || !canvas) {
        HideRing(s);
        return;
    }
    GameObject* ring = s.ring.Get();
    if (ring && ring->transform()->Parent() != canvas->transform()) {
        GameObject::Destroy(ring);
        ring = nullptr;
    }
    if (!ring) s.ring = ring = MakeRing(canvas->transform());
    if (!ring->ActiveSelf()) ring->SetActive(true);
    if (ring->transform()->GetSiblingIndex() != canvas->transform()->ChildCount() - 1) ring->transform()->SetAsLastSibling();
    float k = canvas->ScaleFactor() > 0 ? 1.0f / canvas->ScaleFactor() : 1.0f;
    Rect r = ScreenRectOf(f);
    RectTransform* rt = GetRect(ring);
    rt->SetAnchoredPosition({r.x * k - kRingPad, r.y * k - kRingPad});
    rt->SetSizeDelta({r.width * k + 2 * kRingPad, r.height * k + 2 * kRingPad});
}

// ---- layout maths ----

std::vector<int> ReadingOrder(const std::vector<Rect>& rects) {
    std::vector<int> byY(rects.size());
    for (size_t i = 0; i < rects.size(); ++i) byY[i] = int(i);
    std::stable_sort(byY.begin(), byY.end(), [&](int a, int b) { return rects[a].Center().y > rects[b].Center().y; });
    std::vector<int> out;
    size_t rowStart = 0;
    for (size_t i = 0; i <= byY.size(); ++i) {
        bool newRow = i == byY.size();
        if (!newRow && i > rowStart) {
            const Rect& first = rects[size_t(byY[rowStart])];
            const Rect& r = rects[size_t(byY[i])];
            newRow = first.Center().y - r.Center().y > 0.5f * std::min(first.height, r.height);
        }
        if (!newRow) continue;
        std::vector<int> row(byY.begin() + long(rowStart), byY.begin() + long(i));
        std::stable_sort(row.begin(), row.end(), [&](int a, int b) { return rects[a].Center().x < rects[b].Center().x; });
        out.insert(out.end(), row.begin(), row.end());
        rowStart = i;
    }
    return out;
}

int FindNeighbour(const std::vector<Rect>& rects, int from, NavMove move) {
    if (from < 0 || from >= int(rects.size()) || move == NavMove::None) return -1;
    if (move == NavMove::Next || move == NavMove::Previous) {
        std::vector<int> order = ReadingOrder(rects);
        int at = int(std::find(order.begin(), order.end(), from) - order.begin());
        int n = int(order.size());
        return order[size_t((at + (move == NavMove::Next ? 1 : n - 1)) % n)];
    }
    Vec2 dir = move == NavMove::Up ? Vec2{0, 1} : move == NavMove::Down ? Vec2{0, -1} : move == NavMove::Left ? Vec2{-1, 0} : Vec2{1, 0};
    const Rect& a = rects[size_t(from)];
    Vec2 ac = a.Center();
    bool vertical = dir.x == 0;
    int best = -1;
    float bestScore = 0;
    for (int i = 0; i < int(rects.size()); ++i) {
        if (i == from) continue;
        const Rect& b = rects[size_t(i)];
        Vec2 v = b.Center() - ac;
        float along = v.x * dir.x + v.y * dir.y;
        if (along < 1.0f) continue;
        float off = std::fabs(vertical ? v.x : v.y);
        // How far b lies outside the band the move sweeps: 0 when they overlap across it.
        float halves = vertical ? 0.5f * (a.width + b.width) : 0.5f * (a.height + b.height);
        float gap = std::max(0.0f, off - halves);
        float score = along + 3.0f * gap + 0.25f * off;
        if (best < 0 || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

}  // namespace lumo
