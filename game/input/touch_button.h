#pragma once
// An on-screen button that several fingers can hold at once. The router
// (TouchButtonManager) binds fingers to it and fires onTouchDown, onTouchDrag and
// onTouchUp; the button also forwards the event system's single-pointer events as
// onPointerDown, onPointerUp and onPointerEnter (one per pointer, each finger being its
// own pointer), which is what the in-game driving panel listens to.
#include <utility>
#include <vector>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"

// Listeners receive the finger's screen position in pixels.
using TouchButtonEvent = lumo::Event<lumo::Vec2>;

// Finger id to a value, in insertion order; a small flat list, reused frame after frame
// (a handful of fingers never justifies a tree).
template <class T>
class FingerMap {
public:
    // Room for a hand's fingers up front: a finger put down allocates nothing.
    FingerMap() { entries_.reserve(10); }
    T* Find(int id) {
        for (auto& e : entries_)
            if (e.first == id) return &e.second;
        return nullptr;
    }
    const T* Find(int id) const { return const_cast<FingerMap*>(this)->Find(id); }
    bool Contains(int id) const { return Find(id) != nullptr; }
    void Set(int id, T value) {
        if (T* v = Find(id)) *v = std::move(value);
        else entries_.emplace_back(id, std::move(value));
    }
    bool Erase(int id) {
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].first == id) {
                entries_.erase(entries_.begin() + long(i));
                return true;
            }
        return false;
    }
    void Clear() { entries_.clear(); }
    size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    void Swap(FingerMap& other) { entries_.swap(other.entries_); }

private:
    std::vector<std::pair<int, T>> entries_;
};

class TouchButton : public lumo::Component,
                    public lumo::IPointerDownHandler,
                    public lumo::IPointerUpHandler,
                    public lumo::IPointerEnterHandler {
public:
    lumo::Ref<lumo::RectTransform> buttonTransform;  // the own rectangle unless set
    lumo::Color normalColor{0.2f, 0.6f, 1, 1};
    lumo::Color pressedColor{0.1f, 0.4f, 0.8f, 1};
    lumo::Color disabledColor{0.1f, 0.4f, 0.8f, 1};
    lumo::Ref<lumo::Image> buttonImage;  // found on buttonTransform when the router starts
    FingerMap<lumo::Touch> activeTouches;
    bool isEnabled = true;
    TouchButtonEvent onTouchDown;
    TouchButtonEvent onTouchDrag;
    lumo::Event<> onTouchUp;
    lumo::Event<> onPointerDown;
    lumo::Event<> onPointerUp;
    lumo::Event<> onPointerEnter;

    void OnPointerDown(lumo::PointerEventData&) override { onPointerDown.Invoke(); }
    void OnPointerUp(lumo::PointerEventData&) override { onPointerUp.Invoke(); }
    void OnPointerEnter(lumo::PointerEventData&) override { onPointerEnter.Invoke(); }

    // Shows or hides the button's object and sets isEnabled directly: no finger is
    // released and the tint follows at the router's next frame.
    void ButtonShowHideAndEnabled(bool flag, bool enabled);
    // Whether the button's object is itself active.
    bool GetBtnActiveFlag() const;

    void Awake() override;
    bool WantsUpdate() const override { return false; }
};
