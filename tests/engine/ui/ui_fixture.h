/*
 * Builds the scene that the UI tests share. SetUp creates the canvas and event system after the
 * engine fixture is ready; Box and ButtonAt add objects under that canvas, and Tap and TopNames
 * then probe them through input or raycasts.
 */
#pragma once
// UI test helpers: a 1920×1080 screen with one canvas (scale 1, so canvas units are
// pixels), an event system, boxes placed by their screen rectangle, and a spy that
// records pointer events.
#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "tests/support/engine_fixture.h"

namespace lumo::test {

// Writes each pointer event to a log as name.event#pointer, for example "play.down#0", so the
// order across several objects can be compared. The log is borrowed and must outlive the
// component.
struct PointerSpy : Component,
                    IPointerEnterHandler,
                    IPointerExitHandler,
                    IPointerDownHandler,
                    IPointerUpHandler,
                    IPointerClickHandler {
    CallLog* log = nullptr;
    explicit PointerSpy(CallLog* l) : log(l) {}
    bool WantsUpdate() const override { return false; }
    void Add(const char* what, const PointerEventData& e) { log->Add(name() + "." + what + "#" + std::to_string(e.pointerId)); }
    void OnPointerEnter(PointerEventData& e) override { Add("enter", e); }
    void OnPointerExit(PointerEventData& e) override { Add("exit", e); }
    void OnPointerDown(PointerEventData& e) override { Add("down", e); }
    void OnPointerUp(PointerEventData& e) override { Add("up", e); }
    void OnPointerClick(PointerEventData& e) override { Add("click", e); }
};

class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        canvas = CreateCanvas("Canvas");
        events = CreateUIObject("EventSystem", nullptr)->AddComponent<EventSystem>();
    }

    // A rect anchored at its parent's lower-left corner, pivot lower-left.
    static RectTransform* Place(GameObject* obj, Rect r) {
        RectTransform* rt = GetRect(obj);
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetAnchoredPosition({r.x, r.y});
        rt->SetSizeDelta({r.width, r.height});
        return rt;
    }
    GameObject* Box(const std::string& name, Rect r, GameObject* parent = nullptr) {
        // The rect is relative to the parent, which is the fixture's canvas if none is given.
        GameObject* go = CreateUIObject(name, (parent ? parent : canvas)->transform());
        Place(go, r);
        go->AddComponent<Image>();
        return go;
    }
    Button* ButtonAt(const std::string& name, Rect r, GameObject* parent = nullptr) {
        // The Image added by Box gives the button something for raycasts to hit.
        return Box(name, r, parent)->AddComponent<Button>();
    }
    void Tap(Vec2 p, int finger = 0) {
        Input::TouchDown(finger, p);
        // Press and release are put in separate frames so the event system sees both states.
        Frames(1);
        Input::TouchUp(finger);
        Frames(1);
    }
    // Returns hit names joined by commas, topmost first, or an empty string when nothing is hit.
    static std::string TopNames(Vec2 p) {
        std::string out;
        for (auto& h : GraphicRaycaster::RaycastAll(p)) out += (out.empty() ? "" : ",") + h.gameObject->name();
        return out;
    }

    GameObject* canvas = nullptr;
    EventSystem* events = nullptr;
    CallLog log;
};

}  // namespace lumo::test
