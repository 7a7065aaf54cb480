#include <stdexcept>

#include "tests/engine/ui/ui_fixture.h"

namespace lumo {
namespace {

using test::PointerSpy;
using test::UiTest;

class EventsTest : public UiTest {
protected:
    // The spy writes to the log shared by all boxes, so the order of events between different
    // objects can be checked too.
    PointerSpy* SpyBox(const std::string& name, Rect r, GameObject* parent = nullptr) {
        return Box(name, r, parent)->AddComponent<PointerSpy>(&log);
    }
    // Reading also clears the log, so each check sees only what happened since the previous one.
    std::string Take() {
        std::string s = log.Joined();
        log.Clear();
        return s;
    }
};

TEST_F(EventsTest, MultiTouchFrameSequenceGivesPointerEventsPerFinger) {
    SpyBox("A", {0, 0, 300, 300});
    SpyBox("B", {600, 0, 300, 300});
    // One frame of the sequence: the input to queue before it and the exact log expected after it.
    struct Step {
        std::function<void()> feed;
        std::string events;
    };
    // The steps build on each other, because fingers stay down from one frame to the next. A
    // lifted finger no longer hovers over anything, so an exit follows its release.
    const std::vector<Step> steps = {
        {[] { Input::TouchDown(1, {100, 100}); Input::TouchDown(2, {700, 100}); },
         "A.enter#1,A.down#1,B.enter#2,B.down#2"},
        {[] { Input::TouchMove(1, {150, 120}); }, ""},  // still on A, nothing to drag
        {[] { Input::TouchUp(2); }, "B.up#2,B.click#2,B.exit#2"},
        {[] { Input::TouchMove(1, {700, 120}); }, "A.exit#1,B.enter#1"},
        {[] { Input::TouchUp(1); }, "A.up#1,B.exit#1"},  // pressed on A, released on B: no click
        {[] {}, ""},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i].feed();
        Frames(1);
        EXPECT_EQ(Take(), steps[i].events) << "frame " << i;
    }
}

TEST_F(EventsTest, ClickNeedsDownAndUpOnTheSameObject) {
    struct Case {
        Vec2 down, up;
        std::string events;
    };
    // The last row presses on empty space and slides onto B: B sees the finger enter and leave,
    // but no down, up or click, as the press was not its own.
    const Case cases[] = {
        {{100, 100}, {110, 90}, "A.enter#0,A.down#0,A.up#0,A.click#0,A.exit#0"},
        {{100, 100}, {700, 100}, "A.enter#0,A.down#0,A.exit#0,B.enter#0,A.up#0,B.exit#0"},
        {{1500, 100}, {700, 100}, "B.enter#0,B.exit#0"},
    };
    SpyBox("A", {0, 0, 300, 300});
    SpyBox("B", {600, 0, 300, 300});
    for (const Case& c : cases) {
        Input::TouchDown(0, c.down);
        Frames(1);
        Input::TouchMove(0, c.up);
        Frames(1);
        Input::TouchUp(0);
        // The extra frame would reveal events repeated after the release.
        Frames(2);
        EXPECT_EQ(Take(), c.events);
    }
}

TEST_F(EventsTest, EventsBubbleToTheFirstParentWithAHandler) {
    int clicks = 0;
    Button* play = ButtonAt("play", {100, 100, 300, 100});
    play->onClick.AddListener([&] { ++clicks; });
    // The icon's position is relative to the button, so it covers 110 to 160 on the screen in both
    // directions and the tap at 120, 120 hits it first.
    GameObject* icon = Box("icon", {10, 10, 50, 50}, play->gameObject());  // a raycast target without handlers
    Tap({120, 120});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(TopNames({120, 120}), "icon,play");
    // Selection goes to the object that handled the press, not to the icon that was hit.
    EXPECT_EQ(events->CurrentSelected(), play->gameObject());

    // A handler on the child takes the events instead.
    icon->AddComponent<PointerSpy>(&log);
    Tap({120, 120});
    // The count stays at 1: events stop at the first object that handles them, so the button
    // behind the icon gets nothing.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Take(), "icon.enter#0,icon.down#0,icon.up#0,icon.click#0,icon.exit#0");
}

TEST_F(EventsTest, ButtonTintsFollowHoverPressAndInteractable) {
    Button* b = ButtonAt("b", {0, 0, 200, 200});
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    Image* image = b->GetComponent<Image>();
    EXPECT_EQ(image->DrawColor(), b->colors.normal);
    Input::MouseMove({50, 50});
    Frames(1);
    EXPECT_EQ(image->DrawColor(), b->colors.highlighted);
    Input::MouseButton(0, true);
    Frames(1);
    EXPECT_TRUE(b->IsPressed());
    EXPECT_EQ(image->DrawColor(), b->colors.pressed);
    Input::MouseButton(0, false);
    Frames(1);
    EXPECT_EQ(clicks, 1);
    // After the release the mouse is still over the button, so it returns to the highlighted
    // colour and not to the normal one.
    EXPECT_EQ(image->DrawColor(), b->colors.highlighted);
    Input::MouseMove({500, 500});
    Frames(1);
    EXPECT_EQ(image->DrawColor(), b->colors.normal);

    // Turning off interaction on the group disables the button too. The colour is read without
    // running a frame, so it must follow from the current state.
    b->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
    EXPECT_EQ(image->DrawColor(), b->colors.disabled);
    Tap({50, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(b->IsPressed());
}

TEST_F(EventsTest, MouseAsTouchClicksOnce) {
    int clicks = 0;
    ButtonAt("b", {0, 0, 200, 200})->onClick.AddListener([&] { ++clicks; });
    // A mouse press could now arrive both as a mouse button and as a touch, and must still give a
    // single click.
    Input::SetMouseAsTouch(true);
    Input::MouseMove({50, 50});
    Input::MouseButton(0, true);
    Frames(1);
    Input::MouseButton(0, false);
    Frames(2);
    Input::SetMouseAsTouch(false);
    EXPECT_EQ(clicks, 1);
}

// A source that keeps a touch at Began until it moves, as a page's touch feed does.
struct StickySource : BaseInput {
    std::vector<Touch> touches;
    int TouchCount() const override { return int(touches.size()); }
    // The index is not checked, so callers have to stay below TouchCount().
    Touch GetTouch(int i) const override { return touches[size_t(i)]; }
    // Reporting no mouse leaves the touches as the only pointers.
    bool MousePresent() const override { return false; }
};

TEST_F(EventsTest, InputOverrideFeedsPointersAndEachPressCountsOnce) {
    SpyBox("A", {0, 0, 300, 300});
    auto* source = events->gameObject()->AddComponent<StickySource>();
    events->SetInputOverride(source);
    EXPECT_EQ(events->InputSource(), source);
    Touch t;
    t.fingerId = 5;
    t.position = {100, 100};
    source->touches = {t};
    // The touch reads as Began in all three frames, yet only one enter and one down may come of
    // it.
    Frames(3);
    events->Process();  // a second run in the same frame changes nothing
    EXPECT_EQ(Take(), "A.enter#5,A.down#5");
    Input::TouchDown(9, {100, 100});  // engine input is not read while overridden
    source->touches[0].phase = TouchPhase::Ended;
    Frames(1);
    // The touch still reads as Ended in this second run, which must not release it twice.
    events->Process();
    EXPECT_EQ(Take(), "A.up#5,A.click#5,A.exit#5");
    source->touches.clear();
    Frames(1);
    EXPECT_EQ(Take(), "");

    // Began and Ended between two runs still taps.
    t.phase = TouchPhase::Ended;
    source->touches = {t};
    Frames(1);
    EXPECT_EQ(Take(), "A.enter#5,A.down#5,A.up#5,A.click#5,A.exit#5");

    GameObject::Destroy(source);  // a destroyed override falls back to engine input
    // Destruction takes effect at the end of the frame, so the source can still be used here, but
    // not after the next line.
    source->touches.clear();
    Frames(1);
    EXPECT_NE(events->InputSource(), nullptr);
    EXPECT_EQ(events->InputOverride(), nullptr);
}

TEST_F(EventsTest, FingerThatVanishesIsReleased) {
    SpyBox("A", {0, 0, 300, 300});
    auto* source = events->gameObject()->AddComponent<StickySource>();
    events->SetInputOverride(source);
    Touch t;
    t.position = {10, 10};
    source->touches = {t};
    Frames(1);
    // The touch disappears without ever reporting Ended. It is released where it was last seen,
    // which is still on A, so it counts as a click.
    source->touches.clear();
    Frames(1);
    EXPECT_EQ(Take(), "A.enter#0,A.down#0,A.up#0,A.click#0,A.exit#0");
}

TEST_F(EventsTest, DisablingTheEventSystemReleasesHeldPointers) {
    SpyBox("A", {0, 0, 300, 300});
    Button* b = ButtonAt("B", {600, 0, 300, 300});
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    Input::TouchDown(1, {100, 100});
    Input::TouchDown(2, {700, 100});
    Frames(1);
    EXPECT_TRUE(b->IsPressed());
    events->SetEnabled(false);
    // No frame runs in between: disabling releases the pointers on the spot. The spy gets its up
    // and exit but no click, as the user never let go.
    EXPECT_EQ(Take(), "A.enter#1,A.down#1,A.up#1,A.exit#1");
    EXPECT_FALSE(b->IsPressed());
    Frames(1);
    events->SetEnabled(true);
    Frames(2);  // fingers still down: no second press
    Input::TouchUp(1);
    Input::TouchUp(2);
    Frames(2);
    EXPECT_EQ(Take(), "");
    // The cancelled press on the button must not turn into a click when the finger is finally
    // lifted.
    EXPECT_EQ(clicks, 0);
    Tap({100, 100}, 1);  // a new touch with the same finger works again
    EXPECT_EQ(Take(), "A.enter#1,A.down#1,A.up#1,A.click#1,A.exit#1");
}

TEST_F(EventsTest, DragInAScrollViewMovesContentAndCancelsTheClick) {
    GameObject* view = Box("view", {0, 0, 400, 400});
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = CreateUIObject("content", view->transform());
    RectTransform* crt = GetRect(content);
    // The content spans the width of the view and hangs from its top edge. At 1000 high in a view
    // of 400 it can scroll by 600.
    crt->SetAnchors({0, 1}, {1, 1});
    crt->SetPivot({0.5f, 1});
    crt->SetSizeDelta({0, 1000});
    scroll->content = crt;
    int clicks = 0;
    // At the start the content's lower edge is at 400 - 1000 = -600, so the item covers 200 to 300
    // on the screen, under the touch at 250.
    ButtonAt("item", {0, 800, 400, 100}, content)->onClick.AddListener([&] { ++clicks; });
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-5f);  // at the top

    Input::TouchDown(0, {200, 250});
    Frames(1);
    Input::TouchMove(0, {200, 256});  // under the threshold: still a press
    Frames(1);
    Input::TouchMove(0, {200, 450});
    Frames(1);
    Input::TouchUp(0);
    Frames(1);
    // The item has moved along with the finger to 394 to 494, still under it at 450. It is the
    // drag that cancels the click, not a release elsewhere.
    EXPECT_EQ(clicks, 0);
    // The drag counts from the last position before the threshold was crossed: 450 - 256 = 194,
    // not 200 from the first touch.
    EXPECT_NEAR(crt->ScreenRect().YMax(), 400 + 194, 1e-3f);  // moved by the drag after the threshold
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f - 194.0f / 600.0f, 1e-4f);

    // Position 0 is the bottom of the content, whose lower edge then lines up with the lower edge
    // of the view.
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(crt->ScreenRect().y, 0, 1e-3f);
    Input::TouchDown(0, {200, 300});  // dragging further up than the bottom stops at the edge
    Frames(1);
    Input::TouchMove(0, {200, 500});
    Frames(1);
    Input::TouchUp(0);
    Frames(1);
    EXPECT_NEAR(crt->ScreenRect().y, 0, 1e-3f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-5f);
}

// Widgets keep only weak handles to the objects they name: once those are freed the
// widgets fall back to their own rect or do nothing, instead of touching freed memory.
TEST_F(EventsTest, WidgetsOutliveTheObjectsTheyName) {
    GameObject* view = Box("view", {0, 0, 400, 400});
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* viewport = CreateUIObject("viewport", view->transform());
    GameObject* content = CreateUIObject("content", viewport->transform());
    GetRect(content)->SetSizeDelta({400, 1000});
    scroll->viewport = GetRect(viewport);
    scroll->content = GetRect(content);

    GameObject* volume = Box("volume", {500, 0, 400, 40});
    auto* slider = volume->AddComponent<Slider>();
    GameObject* fill = CreateUIObject("fill", volume->transform());
    GameObject* handle = CreateUIObject("handle", volume->transform());
    slider->fillRect = GetRect(fill);
    slider->handleRect = GetRect(handle);
    auto* own = volume->GetComponent<Image>();
    GameObject* cover = Box("cover", {500, 0, 400, 40});
    slider->targetGraphic = cover->AddComponent<Image>();

    GameObject::Destroy(content);
    GameObject::Destroy(viewport);
    GameObject::Destroy(fill);
    GameObject::Destroy(handle);
    GameObject::Destroy(cover);
    Frames(1);

    EXPECT_FALSE(scroll->content);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_EQ(scroll->VerticalNormalizedPosition(), 0.0f);
    Input::TouchDown(0, {200, 100});  // a drag over the view with nothing to move
    Frames(1);
    Input::TouchMove(0, {200, 300});
    Frames(1);
    Input::TouchUp(0);
    Frames(1);

    slider->SetValue(0.5f);
    Tap({800, 20});  // the slider's own rect stands in for the fill area
    EXPECT_NEAR(slider->Value(), 0.75f, 1e-5f);
    EXPECT_EQ(slider->TintTarget(), own);
}

TEST_F(EventsTest, SliderFollowsThePointerAndNotifiesOnChange) {
    GameObject* go = Box("volume", {100, 100, 400, 40});
    auto* slider = go->AddComponent<Slider>();
    GameObject* fill = CreateUIObject("fill", go->transform());
    slider->fillRect = GetRect(fill);
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    // The slider runs from x = 100 to 500, so a touch at 400 gives 300 / 400 = 0.75.
    Input::TouchDown(0, {400, 120});  // three quarters along
    Frames(1);
    EXPECT_NEAR(slider->Value(), 0.75f, 1e-5f);
    EXPECT_NEAR(slider->fillRect->AnchorMax().x, 0.75f, 1e-5f);
    Input::TouchMove(0, {900, 120});  // beyond the end: clamped
    Frames(1);
    Input::TouchUp(0);
    Frames(1);
    EXPECT_EQ(slider->Value(), 1.0f);
    slider->SetValue(5);   // clamped, unchanged: no notification
    slider->SetValueWithoutNotify(0.2f);
    // With whole numbers on and the range widened to 10, 6.6 is rounded to 7.
    slider->wholeNumbers = true;
    slider->maxValue = 10;
    slider->SetValue(6.6f);
    EXPECT_EQ(slider->Value(), 7.0f);
    // The three notifications are 0.75, 1 and 7. The value clamped back to 1 and the silent 0.2
    // are not among them.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen.back(), 7.0f);
    slider->minValue = 8;  // a range moved past the value holds the value at its edge
    EXPECT_EQ(slider->Value(), 8.0f);
    // The value sits at the lower end of the range 8 to 10, hence 0.
    EXPECT_EQ(slider->NormalizedValue(), 0.0f);
}

TEST_F(EventsTest, SimulateClickHitsOnlyTheTopmost) {
    int under = 0, over = 0;
    ButtonAt("under", {0, 0, 200, 200})->onClick.AddListener([&] { ++under; });
    ButtonAt("over", {50, 50, 200, 200})->onClick.AddListener([&] { ++over; });
    // The first point lies in both buttons, and the later one is on top and takes the click alone.
    // The second lies only in the lower button, and the third hits nothing.
    events->SimulateClick({100, 100});
    events->SimulateClick({20, 20});
    events->SimulateClick({1000, 1000});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 1);
    // Simulated clicks leave no pointer behind.
    EXPECT_FALSE(events->IsPointerOverGameObject(0));
    Input::TouchDown(0, {100, 100});
    EXPECT_FALSE(events->IsPointerOverGameObject(0));  // not in this frame's input yet
    Frames(1);
    EXPECT_TRUE(events->IsPointerOverGameObject(0));
}

TEST_F(EventsTest, HandlerErrorsAreContainedAndDestroyedTargetsForgotten) {
    struct Throwing : Component, IPointerDownHandler {
        bool WantsUpdate() const override { return false; }
        void OnPointerDown(PointerEventData&) override { throw std::runtime_error("boom"); }
    };
    GameObject* a = Box("A", {0, 0, 300, 300});
    a->AddComponent<Throwing>();
    // Created before the press so that it catches the message logged while the frame runs.
    LogCapture logs;
    Input::TouchDown(0, {10, 10});
    Frames(1);
    // The exception ends up in the log and does not escape from the frame, so one faulty handler
    // cannot stop the others or the loop.
    EXPECT_TRUE(logs.Contains("boom"));
    GameObject::Destroy(a);  // pressed object gone before the release
    Frames(1);
    Input::TouchUp(0);
    Frames(2);
    // The release finds its pressed object gone and must not call the destroyed handler again.
    EXPECT_EQ(logs.Count("boom"), 1);
}

// Every listener there when an event starts runs once, whatever the listeners do to the
// list meanwhile; an event raised again from a listener (with enough new listeners to move
// the shared list under the outer one) runs the list as it is then.
TEST(EventListeners, ChangesAndNestedInvokesDuringAnInvoke) {
    Event<int> e;
    std::string calls;
    int b = 0;
    bool nested = false;
    e.AddListener([&](int v) {
        calls += "A" + std::to_string(v);
        if (nested) return;
        nested = true;
        e.RemoveListener(b);
        for (int i = 0; i < 40; ++i) e.AddListener([&calls](int) { calls += "n"; });
        e.Invoke(2);
    });
    b = e.AddListener([&](int v) { calls += "B" + std::to_string(v); });
    e.AddListener([&](int v) { calls += "C" + std::to_string(v); });
    e.Invoke(1);
    EXPECT_EQ(calls, "A1A2C2" + std::string(40, 'n') + "B1C1");
    EXPECT_EQ(e.ListenerCount(), 42);
    // A throwing listener leaves the event usable.
    Event<> t;
    int after = 0;
    t.AddListener([] { throw std::runtime_error("boom"); });
    EXPECT_THROW(t.Invoke(), std::runtime_error);
    t.RemoveAllListeners();
    t.AddListener([&] { ++after; });
    t.Invoke();
    EXPECT_EQ(after, 1);
}

}  // namespace
}  // namespace lumo
