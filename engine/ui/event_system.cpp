// The graphic ray-caster, the input source and the event system with its pointer
// processing (the input module).
#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/time/game_time.h"
#include "engine/ui/ui_internal.h"

namespace lumo {

// ---- GraphicRaycaster ----

namespace {
// Depth-first in draw order; the caller reverses the hits so the last drawn (topmost)
// comes first.
void CollectHits(GameObject* o, Vec2 screen, int& order, std::vector<RaycastHit2D>& hits) {
    if (!o->ActiveInHierarchy() || o->IsDestroying()) return;
    bool blocks = true, checked = false;
    for (auto& c : o->Components()) {
        if (!c->HasTag(Component::kGraphicTag)) continue;
        auto* g = static_cast<Graphic*>(c.get());
        int depth = order++;
        if (!g->raycastTarget || !g->IsActiveAndEnabled()) continue;
        if (!checked) { blocks = CanvasGroup::EffectiveBlocksRaycasts(o); checked = true; }
        if (!blocks) continue;
        if (g->Raycast(screen)) hits.push_back({g, o, depth});
    }
    const auto& children = o->transform()->Children();
    for (size_t i = 0; i < children.size(); ++i) CollectHits(children[i]->gameObject(), screen, order, hits);
}
}  // namespace

std::vector<RaycastHit2D> GraphicRaycaster::Raycast(Vec2 screen) const {
    std::vector<RaycastHit2D> hits;
    Raycast(screen, hits);
    return hits;
}

void GraphicRaycaster::Raycast(Vec2 screen, std::vector<RaycastHit2D>& out) const {
    RectTransform::SizeMemo memo;
    out.clear();
    GameObject* root = gameObject();
    if (!root) return;
    int order = 0;
    CollectHits(root, screen, order, out);
    std::reverse(out.begin(), out.end());
}

std::vector<RaycastHit2D> GraphicRaycaster::RaycastAll(Vec2 screen) {
    std::vector<RaycastHit2D> all;
    RaycastAll(screen, all);
    return all;
}

void GraphicRaycaster::RaycastAll(Vec2 screen, std::vector<RaycastHit2D>& out) {
    // Main loop only, and nothing a ray-cast runs casts again: the lists can be shared.
    static std::vector<Canvas*> canvases;
    static std::vector<RaycastHit2D> hits;
    if (hits.capacity() == 0) {
        canvases.reserve(16);
        hits.reserve(64);
    }
    RectTransform::SizeMemo memo;  // nothing a rect's size depends on changes while casting
    out.clear();
    Canvas::AllCanvases(canvases);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        auto* rc = static_cast<GraphicRaycaster*>((*it)->gameObject()->FirstTagged(Component::kRaycasterTag));
        if (!rc || !rc->IsActiveAndEnabled()) continue;
        rc->Raycast(screen, hits);
        out.insert(out.end(), hits.begin(), hits.end());
    }
}

// ---- BaseInput: engine/input ----

int BaseInput::TouchCount() const { return Input::TouchCount(); }
Touch BaseInput::GetTouch(int index) const { return Input::GetTouch(index); }
bool BaseInput::MousePresent() const { return Input::MousePresent(); }
Vec2 BaseInput::MousePosition() const { return Input::MousePosition(); }
bool BaseInput::GetMouseButtonDown(int b) const { return Input::GetMouseButtonDown(b); }
bool BaseInput::GetMouseButtonUp(int b) const { return Input::GetMouseButtonUp(b); }
bool BaseInput::GetMouseButton(int b) const { return Input::GetMouseButton(b); }
float BaseInput::GetAxisRaw(const std::string& axis) const { return Input::GetAxisRaw(axis); }
bool BaseInput::TouchSupported() const { return Input::TouchSupported(); }
// Only these two names are mapped, straight to keys; any other name reads as not pressed.
bool BaseInput::GetButtonDown(const std::string& button) const {
    if (button == "Submit") return Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Space);
    if (button == "Cancel") return Input::GetKeyDown(KeyCode::Escape);
    return false;
}

namespace {
// The default source: never attached to an object, never freed.
BaseInput* DefaultInput() {
    static BaseInput* input = new BaseInput();
    return input;
}

constexpr double kDoubleClickSeconds = 0.3;

template <class H>
void Execute(GameObject* obj, PointerEventData& data, void (H::*fn)(PointerEventData&), const char* what) {
    if (!obj) return;
    // The handlers as they are now (a handler may add or remove components), on one shared
    // stack that nested sends extend and cut back: sending an event allocates nothing.
    static std::vector<Ref<Component>> pending;
    const size_t base = pending.size();
    for (auto& c : obj->Components())
        if (c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get())) pending.emplace_back(c.get());
    const size_t end = pending.size();
    for (size_t i = base; i < end; ++i) {
        Component* c = pending[i].Get();
        if (!c || !c->IsActiveAndEnabled()) continue;  // an earlier handler disabled it
        Engine::GuardCall(what, [&] { (dynamic_cast<H*>(c)->*fn)(data); });
    }
    pending.resize(base);
}

// Sends to the first object from obj upwards that handles H; returns it.
template <class H>
GameObject* ExecuteBubbling(GameObject* obj, PointerEventData& data, void (H::*fn)(PointerEventData&), const char* what) {
    GameObject* target = FindHandlerObject<H>(obj);
    Execute<H>(target, data, fn, what);
    return target;
}

void Chain(GameObject* obj, std::vector<GameObject*>& out) {
    out.clear();
    for (Transform* t = obj ? obj->transform() : nullptr; t; t = t->Parent()) out.push_back(t->gameObject());
}
}  // namespace

// ---- EventSystem ----

struct EventSystem::PointerState {
    // -1 is the mouse; touches use their finger id.
    int id = -1;
    PointerEventData data;
    Ref<GameObject> enter, press, rawPress, drag;
    std::vector<Ref<GameObject>> hovered;  // enter and its parents, deepest first
    bool pressed = false;
    bool eligibleForClick = false;
    bool finished = false;   // a touch released and not yet gone from the source
    // Cleared for touches at the start of each Process run and set again when the source reports
    // the finger; states left unset are dropped at the end of the run.
    bool seen = false;
    bool hasLast = false;
    Vec2 lastPos;
    Ref<GameObject> lastClick;
    double lastClickTime = -1;

    void Sync() {
        data.pointerId = id;
        data.pointerEnter = enter;
        data.pointerPress = press;
        data.rawPointerPress = rawPress;
        data.pointerDrag = drag;
    }
};

void InstallUi() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    InstallInput();
    Engine::SetPhase(Phase::UiEvents, [] {
        EventSystem* es = EventSystem::Current();
        if (es && es->IsActiveAndEnabled()) Engine::Guard("EventSystem", [&] { es->Process(); });
    });
    InstallNavigation();
    Engine::AddResetHook([] {
        UiState& s = Ui();
        s.canvases.clear();
        s.eventSystems.clear();
        s.current.Reset();
    });
}

// Prefers the remembered system while it is active, then the first active one in creation order,
// which it remembers. If none is active it still returns an inactive one, so callers must check
// for that as the frame hook does. Null means that none is registered.
EventSystem* EventSystem::Current() {
    UiState& s = Ui();
    if (EventSystem* c = s.current.Get(); c && c->IsActiveAndEnabled()) return c;
    for (EventSystem* e : s.eventSystems)
        if (e->IsActiveAndEnabled()) return (s.current = e).Get();
    if (EventSystem* c = s.current.Get()) return c;
    s.current = s.eventSystems.empty() ? nullptr : s.eventSystems.front();
    return s.current.Get();
}

void EventSystem::Awake() {
    InstallUi();
    // Room for what a pointer passes over (hits and the hover chains are a few dozen at
    // most), so moving a finger over the interface allocates nothing.
    hits_.reserve(64);
    oldChain_.reserve(32);
    newChain_.reserve(32);
    // States for a hand's fingers made up front: the first touches of a run take them as
    // later ones take those of lifted fingers.
    pointers_.reserve(16);
    spare_.reserve(16);
    gone_.reserve(16);
    while (spare_.size() < 5) {
        spare_.push_back(std::make_shared<PointerState>());
        spare_.back()->hovered.reserve(32);
    }
    UiState& s = Ui();
    s.eventSystems.push_back(this);
    if (!s.current) s.current = this;
}

// The system enabled last takes over, even from one that is still active.
void EventSystem::OnEnable() { Ui().current = this; }

void EventSystem::OnDisable() {
    // The handlers called below may lead to changes in pointers_; the copy keeps the loop valid
    // and each state alive until it ends.
    auto pointers = pointers_;
    for (auto& sp : pointers) {
        PointerState& p = *sp;
        p.Sync();
        if (p.pressed) {
            // Ends the press without a click, so a button held down while the system goes away is
            // released but not triggered.
            Execute<IPointerUpHandler>(p.press.Get(), p.data, &IPointerUpHandler::OnPointerUp, "OnPointerUp");
            if (p.data.dragging)
                Execute<IEndDragHandler>(p.drag.Get(), p.data, &IEndDragHandler::OnEndDrag, "OnEndDrag");
        }
        HandleEnterExit(p, nullptr);
        // Kept, so a finger still down when the system comes back does not press again.
        p.press = p.rawPress = p.drag = nullptr;
        p.pressed = p.eligibleForClick = p.data.dragging = false;
        p.finished = true;
    }
    if (Ui().current == this) Ui().current = nullptr;  // the next Current() picks another
}

void EventSystem::OnDestroy() {
    UiState& s = Ui();
    std::erase(s.eventSystems, this);
    if (s.current == this) s.current = nullptr;
}

void EventSystem::SetInputOverride(BaseInput* input) { override_ = input; }

BaseInput* EventSystem::InputSource() const {
    if (BaseInput* o = override_.Get()) return o;
    return DefaultInput();
}

EventSystem::PointerState& EventSystem::StateFor(int id) {
    for (auto& p : pointers_)
        if (p->id == id) return *p;
    // A finger's state is taken from the ones lifted before, with their lists' room, so a
    // tap allocates nothing.
    std::shared_ptr<PointerState> p;
    if (!spare_.empty()) {
        p = std::move(spare_.back());
        spare_.pop_back();
        std::vector<Ref<GameObject>> hovered = std::move(p->hovered);
        hovered.clear();
        *p = PointerState();
        p->hovered = std::move(hovered);
    } else {
        p = std::make_shared<PointerState>();
        p->hovered.reserve(32);
    }
    p->id = id;
    pointers_.push_back(p);
    return *p;
}

// The result points into the pointer's state, so it must not be kept: a touch's state is dropped
// once its finger is gone. Null means that the id has not been processed.
const PointerEventData* EventSystem::PointerData(int id) const {
    for (auto& p : pointers_)
        if (p->id == id) {
            p->Sync();
            return &p->data;
        }
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int id) const {
    // A known pointer answers from its last processed position, not from a new ray cast.
    for (auto& p : pointers_)
        if (p->id == id) return p->enter.Get() != nullptr;
    // Not processed yet: look at where the pointer is now.
    BaseInput* in = InputSource();
    if (id == -1) return in->MousePresent() && !GraphicRaycaster::RaycastAll(in->MousePosition()).empty();
    for (int i = 0; i < in->TouchCount(); ++i) {
        Touch t = in->GetTouch(i);
        if (t.fingerId == id) return !GraphicRaycaster::RaycastAll(t.position).empty();
    }
    return false;
}

void EventSystem::HandleEnterExit(PointerState& p, GameObject* over) {
    // Handlers may move the pointer on (a click that opens a panel), which comes back here:
    // the inner call takes lists of its own.
    static int depth = 0;
    std::vector<GameObject*> ownOld, ownNew;
    std::vector<GameObject*>& oldChain = depth == 0 ? oldChain_ : ownOld;
    std::vector<GameObject*>& newChain = depth == 0 ? newChain_ : ownNew;
    ++depth;
    struct Leave {
        ~Leave() { --depth; }
    } leave;
    oldChain.clear();
    for (auto& h : p.hovered)
        if (GameObject* g = h.Get()) oldChain.push_back(g);
    Chain(over, newChain);
    if (over == p.enter.Get() && oldChain.size() == p.hovered.size() && oldChain == newChain) return;
    // Objects both chains share (the common parents) neither exit nor enter.
    auto inNew = [&](GameObject* g) { return std::find(newChain.begin(), newChain.end(), g) != newChain.end(); };
    auto inOld = [&](GameObject* g) { return std::find(oldChain.begin(), oldChain.end(), g) != oldChain.end(); };
    p.enter = over;
    p.Sync();
    for (GameObject* g : oldChain)
        if (!inNew(g)) Execute<IPointerExitHandler>(g, p.data, &IPointerExitHandler::OnPointerExit, "OnPointerExit");
    for (GameObject* g : newChain)
        if (!inOld(g)) Execute<IPointerEnterHandler>(g, p.data, &IPointerEnterHandler::OnPointerEnter, "OnPointerEnter");
    p.hovered.clear();
    for (GameObject* g : newChain) p.hovered.emplace_back(g);
}

void EventSystem::ProcessPointer(PointerState& p, Vec2 pos, bool pressed, bool released, bool touch) {
    Vec2 delta = p.hasLast ? pos - p.lastPos : Vec2{};
    p.hasLast = true;
    p.lastPos = pos;
    p.data.position = pos;
    p.data.delta = delta;
    p.data.used = false;
    GraphicRaycaster::RaycastAll(pos, hits_);
    GameObject* over = hits_.empty() ? nullptr : hits_.front().gameObject;

    if (pressed && !p.pressed) {
        p.data.pressPosition = pos;
        p.data.delta = {};
        p.eligibleForClick = true;
        HandleEnterExit(p, over);
        p.rawPress = over;
        p.Sync();
        GameObject* down = ExecuteBubbling<IPointerDownHandler>(over, p.data, &IPointerDownHandler::OnPointerDown, "OnPointerDown");
        if (!down) down = FindHandlerObject<IPointerClickHandler>(over);
        double now = Time::UnscaledTime();
        if (down && down == p.lastClick.Get() && now - p.lastClickTime < kDoubleClickSeconds) ++p.data.clickCount;
        else p.data.clickCount = 1;
        p.lastClickTime = now;
        p.press = down;
        p.drag = FindHandlerObject<IDragHandler>(over);
        p.data.dragging = false;
        p.pressed = true;
        selected_ = down && down->GetComponent<Selectable>() ? down : nullptr;
        p.Sync();
    }

    if (released && p.pressed) {
        p.Sync();
        GameObject* press = p.press.Get();
        Execute<IPointerUpHandler>(press, p.data, &IPointerUpHandler::OnPointerUp, "OnPointerUp");
        GameObject* clickTarget = FindHandlerObject<IPointerClickHandler>(over);
        if (press && press == clickTarget && p.eligibleForClick) {
            Execute<IPointerClickHandler>(press, p.data, &IPointerClickHandler::OnPointerClick, "OnPointerClick");
            p.lastClick = press;
        }
        if (p.data.dragging)
            Execute<IEndDragHandler>(p.drag.Get(), p.data, &IEndDragHandler::OnEndDrag, "OnEndDrag");
        p.press = p.rawPress = p.drag = nullptr;
        p.data.dragging = false;
        p.pressed = false;
        p.eligibleForClick = false;
        // A lifted finger hovers nothing; the mouse goes on hovering what is under it.
        HandleEnterExit(p, touch ? nullptr : over);
        p.Sync();
        return;
    }

    HandleEnterExit(p, over);
    if (!p.pressed) return;
    GameObject* drag = p.drag.Get();
    if (!drag) return;
    if (!p.data.dragging && Vec2::Distance(pos, p.data.pressPosition) >= pixelDragThreshold) {
        p.data.dragging = true;
        p.Sync();
        Execute<IBeginDragHandler>(drag, p.data, &IBeginDragHandler::OnBeginDrag, "OnBeginDrag");
        // A drag taken by another object (a scroll view around a button) ends the press.
        if (GameObject* press = p.press.Get(); press && press != drag) {
            Execute<IPointerUpHandler>(press, p.data, &IPointerUpHandler::OnPointerUp, "OnPointerUp");
            p.press = nullptr;
            p.eligibleForClick = false;
        }
    }
    if (p.data.dragging && (delta.x != 0 || delta.y != 0)) {
        p.Sync();
        Execute<IDragHandler>(drag, p.data, &IDragHandler::OnDrag, "OnDrag");
    }
    p.Sync();
}

void EventSystem::Process() {
    BaseInput* in = InputSource();
    for (auto& p : pointers_) p->seen = p->id == -1;

    int n = in->TouchCount();
    for (int i = 0; i < n; ++i) {
        Touch t = in->GetTouch(i);
        PointerState& p = StateFor(t.fingerId);
        p.seen = true;
        bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        if (ended) {
            if (p.pressed) ProcessPointer(p, t.position, false, true, true);
            else if (!p.finished) {
                // Began and ended between two runs: still a tap.
                ProcessPointer(p, t.position, true, false, true);
                ProcessPointer(p, t.position, false, true, true);
            }
            p.finished = true;
        } else {
            // A finger held through a disable stays ignored until it lifts; a new one
            // presses even if its Began was missed between two runs.
            bool press = !p.pressed && (t.phase == TouchPhase::Began || !p.finished);
            if (press) p.finished = false;
            if (p.pressed || press) ProcessPointer(p, t.position, press, false, true);
        }
    }
    // Fingers gone without an end: released where they were last seen.
    gone_.assign(pointers_.begin(), pointers_.end());  // releasing one may add pointers
    for (auto& sp : gone_) {
        PointerState& p = *sp;
        if (p.seen) continue;
        if (p.pressed) ProcessPointer(p, p.lastPos, false, true, true);
        else HandleEnterExit(p, nullptr);
    }
    gone_.clear();
    for (auto& p : pointers_)
        if (!p->seen && spare_.size() < kSparePointers) spare_.push_back(p);
    std::erase_if(pointers_, [](auto& p) { return !p->seen; });

    // The mouse: skipped when it is standing in for finger 0.
    bool mouse = in->MousePresent() && !(in == DefaultInput() && Input::MouseAsTouch());
    if (mouse) {
        PointerState& p = StateFor(-1);
        bool down = in->GetMouseButtonDown(0), up = in->GetMouseButtonUp(0), held = in->GetMouseButton(0);
        bool press = down && !p.pressed;
        bool release = p.pressed && (up || !held);
        if (press && up) {
            ProcessPointer(p, in->MousePosition(), true, false, false);
            ProcessPointer(p, in->MousePosition(), false, true, false);
        } else {
            ProcessPointer(p, in->MousePosition(), press, release, false);
        }
    }
}

// Goes through the same ray cast as real input, so the topmost object at the point gets the click,
// not one it covers. The selection changes as with a real press. Sent as a touch, it leaves
// nothing hovered, and the fresh state makes each call count as a single click.
void EventSystem::SimulateClick(Vec2 screen) {
    PointerState p;
    p.id = -100;  // a pointer of its own, so real fingers and the mouse keep their state
    ProcessPointer(p, screen, true, false, true);
    ProcessPointer(p, screen, false, true, true);
}

}  // namespace lumo
