/*
 * Checks how fingers are handed to on-screen buttons: which button a finger binds to, when it lets
 * go, and what a panel, a disabled button or an absent ray-caster changes. The fixture builds a
 * canvas and one router, and each button it makes adds to a counter kept under its name. A test
 * sends touches, runs a frame so that the router sees them, then reads the counters, the button's
 * tint and its set of active fingers. The last test covers a button that handles its touches
 * without being in the router's list.
 */
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "game/input/game_button.h"
#include "game/input/touch_button_manager.h"
#include "tests/support/engine_fixture.h"

namespace game_test {
namespace {

using lumo::Color;
using lumo::GameObject;
using lumo::Input;
using lumo::Vec2;

// Counts what a button fired.
struct Fired {
    int down = 0, drag = 0, up = 0;
};

// The router exists from the set-up but starts in the first frame, so tests add their buttons
// before that and only then look at tints.
class RouterTest : public lumo::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        lumo::Screen::SetSize(1920, 1080);
        canvas = lumo::CreateCanvas("Canvas");
        GameObject::Create("EventSystem")->AddComponent<lumo::EventSystem>();
        router = GameObject::Create("Router")->AddComponent<TouchButtonManager>();
        router->graphicRaycaster = canvas->GetComponent<lumo::GraphicRaycaster>();
    }

    // A 200 x 200 button whose lower-left corner is at (x, y) on the screen.
    TouchButton* Button(const std::string& name, float x, float y, bool raycastTarget = true) {
        GameObject* go = lumo::CreateUIObject(name, canvas->transform());
        lumo::RectTransform* r = lumo::GetRect(go);
        r->SetAnchors({0, 0}, {0, 0});
        r->SetPivot({0, 0});
        r->SetAnchoredPosition({x, y});
        r->SetSizeDelta({200, 200});
        go->AddComponent<lumo::Image>()->raycastTarget = raycastTarget;
        auto* b = go->AddComponent<TouchButton>();
        // Entries of a std::map stay in place when others are added, so the listeners can keep
        // this pointer. Clearing the map ends it, so that is done only once the buttons are out of
        // the router's list. Reusing a name continues the same counts.
        Fired* f = &fired[name];
        b->onTouchDown.AddListener([f](Vec2) { ++f->down; });
        b->onTouchDrag.AddListener([f](Vec2) { ++f->drag; });
        b->onTouchUp.AddListener([f] { ++f->up; });
        router->touchButtons.push_back(b);
        return b;
    }
    // Reads the colour the router last gave the button's image, which shows its state as normal,
    // pressed or disabled.
    Color Tint(TouchButton* b) { return b->buttonImage->color; }

    GameObject* canvas = nullptr;
    TouchButtonManager* router = nullptr;
    std::map<std::string, Fired> fired;
};

TEST_F(RouterTest, TwoFingersHoldOneButtonUntilTheSecondLifts) {
    TouchButton* a = Button("a", 100, 100);
    Frames(1);  // the router starts and tints
    EXPECT_EQ(Tint(a), a->normalColor);
    Input::TouchDown(1, {150, 150});
    Frames(1);
    // Both points lie inside the button, which spans 100 to 300 on each axis.
    Input::TouchDown(2, {250, 250});
    Frames(1);
    EXPECT_EQ(a->activeTouches.Size(), 2u);
    // Press and release are fired once per finger, while the tint follows the set of fingers and
    // goes back only when the last one has left.
    EXPECT_EQ(fired["a"].down, 2);
    EXPECT_EQ(Tint(a), a->pressedColor);
    Input::TouchUp(1);
    Frames(2);  // the lift shows as Ended for a frame; the id goes the frame after
    EXPECT_EQ(fired["a"].up, 1);
    EXPECT_EQ(Tint(a), a->pressedColor);
    Input::TouchUp(2);
    Frames(2);
    EXPECT_EQ(fired["a"].up, 2);
    EXPECT_TRUE(a->activeTouches.Empty());
    EXPECT_EQ(Tint(a), a->normalColor);
    // No finger was moved in this test, so holding still is enough to fire drags.
    EXPECT_GT(fired["a"].drag, 0);
}

TEST_F(RouterTest, AFingerSlidingOffReleasesItsButtonOnceAndNeverPressesAnother) {
    Button("a", 100, 100);
    Button("b", 400, 100);
    Frames(1);
    Input::TouchDown(1, {150, 150});
    Frames(1);
    // Button b spans 400 to 600, so the finger is well inside it. Leaving a counts as the release,
    // and the finger stays without a button from then on.
    Input::TouchMove(1, {450, 150});  // onto b
    Frames(1);
    EXPECT_EQ(fired["a"].up, 1);
    // More frames with the finger resting on b, so that a late press would show up in its counts.
    Frames(3);
    Input::TouchUp(1);
    Frames(3);
    EXPECT_EQ(fired["a"].up, 1);  // the lift off its button adds nothing
    EXPECT_EQ(fired["b"].down + fired["b"].drag + fired["b"].up, 0);

    // A finger that began on no button stays unbound when it moves onto one.
    Input::TouchDown(2, {1000, 900});
    Frames(1);
    Input::TouchMove(2, {150, 150});
    Frames(2);
    Input::TouchUp(2);
    Frames(2);
    // Still the one press by the first finger: a button is chosen where a touch begins, not where
    // it moves to.
    EXPECT_EQ(fired["a"].down, 1);
}

TEST_F(RouterTest, OfOverlappingButtonsTheEarlierInTheListTakesTheFinger) {
    // Images that take no ray-casts, so neither covers the other: the list decides.
    struct Case { bool reversed; const char* winner; const char* loser; };
    for (Case c : {Case{false, "first", "second"}, Case{true, "second", "first"}}) {
        TouchButton* first = Button("first", 100, 100, false);
        TouchButton* second = Button("second", 150, 150, false);
        // Same positions, opposite order. The point (200, 200) is inside both squares, 100 to 300
        // and 150 to 350, so only the list can make the difference.
        if (c.reversed) router->touchButtons = {second, first};
        Frames(1);
        Input::TouchDown(1, {200, 200});
        Frames(1);
        EXPECT_EQ(fired[c.winner].down, 1) << c.winner;
        EXPECT_EQ(fired[c.loser].down, 0) << c.loser;
        Input::TouchUp(1);
        // The finger is gone before its button is destroyed, so id 1 is free for the next case.
        // Emptying the list then keeps the router from reaching destroyed buttons.
        Frames(2);
        GameObject::Destroy(first->gameObject());
        GameObject::Destroy(second->gameObject());
        router->touchButtons.clear();
        fired.clear();
        Frames(1);
    }
}

// A panel over the button, on the button's canvas (a later sibling) or on a canvas of its
// own drawn over it, covers it; one on a canvas drawn under it does not.
TEST_F(RouterTest, APanelOpenedOverAButtonKeepsNewFingersAndReleasesHeldOnes) {
    struct Case {
        const char* where;
        int canvasOrder;  // 0: the button's own canvas
        bool covers;
    };
    for (Case c : {Case{"same canvas", 0, true}, Case{"canvas above", 10, true}, Case{"canvas below", -10, false}}) {
        SCOPED_TRACE(c.where);
        fired.clear();
        TouchButton* a = Button(std::string("a ") + c.where, 100, 100);
        // Refers to the entry Button has just made. It holds until the map is cleared at the top
        // of the next case.
        Fired& f = fired[a->gameObject()->name()];
        Frames(1);
        Input::TouchDown(1, {150, 150});
        Frames(1);
        // Order 0 puts the panel on the button's own canvas, where being the later sibling places
        // it on top. Other orders get a canvas of their own, drawn above or below.
        GameObject* over = c.canvasOrder == 0 ? canvas : lumo::CreateCanvas("dialogCanvas", c.canvasOrder);
        GameObject* panel = lumo::CreateUIObject("panel", over->transform());
        lumo::RectTransform* r = lumo::GetRect(panel);
        // Anchors at opposite corners and no extra size make the panel fill its canvas, button
        // included.
        r->SetAnchors({0, 0}, {1, 1});
        r->SetSizeDelta({0, 0});
        panel->AddComponent<lumo::Image>();
        Frames(1);
        EXPECT_EQ(f.up, c.covers ? 1 : 0);  // a covered held finger lets go, with its release
        EXPECT_EQ(a->activeTouches.Empty(), c.covers);
        // Finger 1 is still down on the same spot. In the covered cases the count has to stay at
        // 1, so neither finger may press the button through the panel.
        Input::TouchDown(2, {160, 160});
        Frames(1);
        EXPECT_EQ(f.down, c.covers ? 1 : 2);  // a new finger presses it only when uncovered
        Input::TouchUp(1);
        Input::TouchUp(2);
        Frames(2);
        // On the shared canvas only the panel goes, since destroying the canvas would take the
        // fixture's own with it. A separate canvas is removed whole.
        GameObject::Destroy(c.canvasOrder == 0 ? panel : over);
        GameObject::Destroy(a->gameObject());
        router->touchButtons.clear();
        Frames(1);
    }
}

TEST_F(RouterTest, DisablingAHeldButtonReleasesItsFingersSilentlyAndGreysIt) {
    TouchButton* a = Button("a", 100, 100);
    Frames(1);
    Input::TouchDown(1, {150, 150});
    Input::TouchDown(2, {200, 200});
    Frames(1);
    lumo::LogCapture log;
    // Disabling clears both records at once, the button's set of fingers and the router's map from
    // fingers to buttons, with no frame needed. It logs one line per finger.
    router->SetButtonEnabled(a, false);
    EXPECT_TRUE(a->activeTouches.Empty());
    EXPECT_TRUE(router->touchButtonMap.Empty());
    EXPECT_EQ(log.Count("Released touch"), 2);
    EXPECT_EQ(Tint(a), a->disabledColor);
    // The fingers stay down on the disabled button for two frames and are then lifted. As they are
    // no longer bound, no release is fired.
    Frames(2);
    Input::TouchUp(1);
    Input::TouchUp(2);
    Frames(2);
    EXPECT_EQ(fired["a"].up, 0);
    // Enabled again, a new finger presses it.
    router->SetButtonEnabled(a, true);
    EXPECT_EQ(Tint(a), a->normalColor);
    Input::TouchDown(3, {150, 150});
    Frames(1);
    // Two presses from before the button was disabled and one after.
    EXPECT_EQ(fired["a"].down, 3);
}

TEST_F(RouterTest, WithoutARayCasterEveryHitTestWarnsAndTreatsTheButtonAsUncovered) {
    TouchButton* a = Button("a", 100, 100);
    router->graphicRaycaster = nullptr;
    router->touchButtons.clear();
    router->touchButtons.push_back(a);
    lumo::LogCapture log;
    Frames(1);
    // Cleared a second time because the start fills an empty field, so the value set before the
    // first frame does not last.
    router->graphicRaycaster = nullptr;  // the start would take the panel canvas's
    Input::TouchDown(1, {150, 150});
    Frames(1);
    EXPECT_EQ(fired["a"].down, 1);
    // The warning comes with each hit test, so only a lower bound is checked and not an exact
    // count.
    EXPECT_GE(log.Count("遮挡检测组件缺失，跳过遮挡检查"), 1);
}

TEST_F(RouterTest, ARouterWithoutButtonsSaysSo) {
    lumo::LogCapture log;
    Frames(1);
    // The router from the set-up starts with an empty list and says so once.
    EXPECT_EQ(log.Count("面板没有TouchButton"), 1);
}

// This button is not in the router's list and finds its own touches, so its listeners take no
// position and a release needs just one frame to show.
TEST_F(RouterTest, GameButtonFiresByPhaseWhenItsObjectIsTopmost) {
    GameObject* go = lumo::CreateUIObject("knob", canvas->transform());
    lumo::RectTransform* r = lumo::GetRect(go);
    r->SetAnchors({0, 0}, {0, 0});
    r->SetPivot({0, 0});
    r->SetSizeDelta({200, 200});
    auto* knob = go->AddComponent<GameButton>();
    Fired f;
    knob->onTouchDown.AddListener([&] { ++f.down; });
    knob->onTouchDrag.AddListener([&] { ++f.drag; });
    knob->onTouchUp.AddListener([&] { ++f.up; });
    Frames(1);
    // The test adds no image itself. Without one there would be nothing for a ray-cast to hit, so
    // the rest would be pointless.
    ASSERT_NE(go->GetComponent<lumo::Image>(), nullptr);  // added at start
    Input::TouchDown(1, {50, 50});
    Input::TouchDown(2, {900, 900});  // over nothing
    Frames(1);
    EXPECT_EQ(f.down, 1);
    Frames(2);
    // One drag for each of the two held frames, with no movement needed; the frame of the press
    // itself adds none. The finger over nothing adds none either.
    EXPECT_EQ(f.drag, 2);
    Input::TouchUp(1);
    Input::TouchUp(2);
    Frames(1);
    EXPECT_EQ(f.up, 1);
    // The check compares the name of the object under the point, so the same point answers yes for
    // "knob" and no for another name.
    EXPECT_TRUE(knob->IsPointerOverGameObject({50, 50}, "knob"));
    EXPECT_FALSE(knob->IsPointerOverGameObject({50, 50}, "other"));
}

}  // namespace
}  // namespace game_test
