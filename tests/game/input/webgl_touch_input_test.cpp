/*
 * Feeds touch messages to the input source as a web page would, by object and method name, and
 * checks what comes out of its touch table, its counters, the log and the event system. A message
 * goes through Send to the source, which parses it and updates the entry for that finger; frames
 * then age the table and let UI code read it. The platform test is forced per test, so both the
 * web behaviour and the passive one run on a desktop. The source is one per process, which is why
 * each test builds its own through Make after the fixture starts.
 */
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "game/input/ko_webgl_touch_input_override.h"
#include "game/input/touch_button_manager.h"
#include "tests/support/engine_fixture.h"

namespace game_test {
namespace {

using lumo::Engine;
using lumo::GameObject;
using lumo::TouchPhase;
using lumo::Vec2;
using Source = KoWebGLTouchInputOverride;

// The page's source on an event-system object, with the platform test forced.
class WebTouchTest : public lumo::test::EngineTest {
protected:
    // The platform is forced before the component is added, because the source picks its mode and
    // logs it while Make runs. The object is created as "Events", yet Send addresses
    // "EventSystem": the source renames its own object, and without that no message would arrive.
    void Make(bool web) {
        Source::ForceWebGL(web);
        lumo::Screen::SetSize(1920, 1080);
        canvas = lumo::CreateCanvas("Canvas");
        GameObject* go = GameObject::Create("Events");
        events = go->AddComponent<lumo::EventSystem>();
        source = go->AddComponent<Source>();
    }
    void TearDown() override {
        // The forced platform is static and outlives the test, so it is cleared here. The engine
        // is torn down first, so the source still sees the platform it was made with while it is
        // destroyed.
        EngineTest::TearDown();
        Source::ForceWebGL(std::nullopt);
    }
    // As the page sends it: to the object named "EventSystem".
    bool Send(const char* method, const char* data) { return Engine::SendMessage("EventSystem", method, data); }

    GameObject* canvas = nullptr;
    lumo::EventSystem* events = nullptr;
    Source* source = nullptr;
    lumo::LogCapture log;
};

TEST_F(WebTouchTest, StartThenMoveTracksTheFingerWithItsDelta) {
    Make(true);
    EXPECT_TRUE(log.Contains("WebGL touch input component initialized"));
    EXPECT_TRUE(log.Contains("StandaloneInputModule configured for WebGL touch input"));
    EXPECT_EQ(events->InputOverride(), source);
    // A message has four comma-separated fields: finger identifier, x, y and time stamp.
    ASSERT_TRUE(Send("OnWebGLTouchStart", "5,100.5,200,123"));
    ASSERT_EQ(source->TouchCount(), 1);
    lumo::Touch t = source->GetTouch(0);
    EXPECT_EQ(t.fingerId, 5);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, Vec2(100.5f, 200));
    EXPECT_TRUE(log.Contains("Touch start: id=5, x=100.5, y=200"));
    EXPECT_TRUE(log.Contains("GetTouch: index=0, id=5, phase=Began, position=(100.50, 200.00)"));

    ASSERT_TRUE(Send("OnWebGLTouchMove", "5,110.5,190,124"));
    t = source->GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.position, Vec2(110.5f, 190));
    // The delta is the new position minus the previous one: 110.5 - 100.5 = 10 and 190 - 200 =
    // -10. rawPosition keeps the point where the finger went down.
    EXPECT_EQ(t.deltaPosition, Vec2(10, -10));
    EXPECT_EQ(t.rawPosition, Vec2(100.5f, 200));
    EXPECT_EQ(source->_touches[0].lastPosition, Vec2(110.5f, 190));
    // The stored time is far above the 124 in the message, so it is not the page's stamp copied
    // over.
    EXPECT_GT(source->_touches[0].lastUpdateTime, 630000000000000000);  // ticks from year 1, past 1997

    // Only touches: no mouse, no axes, no buttons; an index out of range reads empty.
    EXPECT_TRUE(source->TouchSupported());
    EXPECT_FALSE(source->MousePresent());
    lumo::Input::MouseButton(0, true);
    Frames(1);
    EXPECT_FALSE(source->GetMouseButton(0));
    // An empty touch has fingerId 0, which is also an identifier a real finger can have, so
    // callers must go by TouchCount and not by the identifier.
    EXPECT_EQ(source->GetTouch(3).fingerId, 0);
    EXPECT_TRUE(log.Contains("GetTouch: index 3 out of range, touchCount=1"));
}

// Finger 1 is put down first at (10, 10), so a bad move that slipped through would show in its
// position or phase. The later rows use that known identifier on purpose: only the parse failure
// can stop them. They cover a number too large for the identifier, one that overflows to infinity,
// nan, and trailing characters after a valid prefix.
TEST_F(WebTouchTest, MalformedMessagesAreLoggedAndChangeNothing) {
    Make(true);
    ASSERT_TRUE(Send("OnWebGLTouchStart", "1,10,10,0"));
    struct Case {
        const char* data;
        const char* logged;
    } cases[] = {
        {"5,100,200", "Invalid touch data format: 5,100,200 (length: 3)"},
        {"5,100,200,1,2", "(length: 5)"},
        {"", "(length: 1)"},
        {"x,100,200,1", "Error parsing touch data: identifier \"x\""},
        {"99999999999,100,200,1", "Error parsing touch data: identifier"},
        {"1,1e999,200,1", "Error parsing touch data: x"},
        {"1,100,nan,1", "Error parsing touch data: y"},
        {"1,100,200,12ab", "Error parsing touch data: time stamp"},
        {"1,100.5.1,200,1", "Error parsing touch data: x"},
    };
    for (const Case& c : cases) {
        log.Clear();
        Send("OnWebGLTouchMove", c.data);
        EXPECT_TRUE(log.Contains(c.logged)) << c.data;
        // A message that fails to parse is not counted, unlike a well-formed one for an unknown
        // finger, which is.
        EXPECT_EQ(source->_touchMoveCount, 0) << c.data;
        EXPECT_EQ(source->GetTouch(0).position, Vec2(10, 10)) << c.data;
        EXPECT_EQ(source->GetTouch(0).phase, TouchPhase::Began) << c.data;
    }
}

// The ended entry stays readable until the next frame, so code that polls once per frame can still
// see the Ended phase. Its last delta is 104 - 100 = 4 and 203 - 200 = 3. After the frame the
// identifier is forgotten, and a late move does not bring the finger back.
TEST_F(WebTouchTest, AnEndedFingerGoesAtTheNextFrameAndIsThenUnknown) {
    Make(true);
    Send("OnWebGLTouchStart", "5,100,200,1");
    Send("OnWebGLTouchEnd", "5,104,203,2");
    ASSERT_EQ(source->TouchCount(), 1);
    EXPECT_EQ(source->GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(source->GetTouch(0).deltaPosition, Vec2(4, 3));
    Frames(1);
    EXPECT_EQ(source->TouchCount(), 0);
    log.Clear();
    Send("OnWebGLTouchMove", "5,110,210,3");
    Send("OnWebGLTouchCancel", "7,1,1,3");
    EXPECT_EQ(source->TouchCount(), 0);
    EXPECT_TRUE(log.Contains("Touch move received for unknown identifier: 5"));
    EXPECT_TRUE(log.Contains("Touch cancel received for unknown identifier: 7"));
    EXPECT_FALSE(log.Contains("Touch move: id="));
    // Counted all the same.
    EXPECT_EQ(source->_touchMoveCount, 1);
    EXPECT_EQ(source->_touchCancelCount, 1);
}

// The second start of finger 3 reuses its entry, so it stays at index 0 ahead of finger 8. It
// begins afresh: the phase returns to Began, the raw position becomes (30, 40), and the delta is
// zero instead of the (10, 20) from its last place at (20, 20). The start counter still reads 3
// with two entries in the table.
TEST_F(WebTouchTest, TwoStartsOfOneFingerKeepOneEntryInArrivalOrder) {
    Make(true);
    Send("OnWebGLTouchStart", "3,10,10,1");
    Send("OnWebGLTouchStart", "8,50,50,1");
    Send("OnWebGLTouchMove", "3,20,20,2");
    Send("OnWebGLTouchStart", "3,30,40,3");
    ASSERT_EQ(source->TouchCount(), 2);
    lumo::Touch t = source->GetTouch(0);
    EXPECT_EQ(t.fingerId, 3);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, Vec2(30, 40));
    EXPECT_EQ(t.rawPosition, Vec2(30, 40));
    EXPECT_EQ(t.deltaPosition, Vec2(0, 0));
    EXPECT_EQ(source->GetTouch(1).fingerId, 8);
    EXPECT_EQ(source->_touchStartCount, 3);

    // A disable reports the counters and empties the table; the next enable counts afresh.
    log.Clear();
    source->SetEnabled(false);
    EXPECT_TRUE(log.Contains("Touch events: Start=3, Move=1, End=0, Cancel=0"));
    EXPECT_EQ(source->TouchCount(), 0);
    // Disabling also gives up the event system's input override, and enabling takes it back; a
    // source left registered while disabled would feed the UI an empty table.
    EXPECT_EQ(events->InputOverride(), nullptr);
    source->SetEnabled(true);
    EXPECT_EQ(source->_touchStartCount, 0);
    EXPECT_EQ(events->InputOverride(), source);
}

TEST_F(WebTouchTest, OffTheWebItIsPassiveAndTheEventSystemKeepsItsInput) {
    Make(false);
    EXPECT_TRUE(log.Contains("Not in WebGL platform, using default input system"));
    EXPECT_EQ(events->InputOverride(), nullptr);
    log.Clear();
    Send("OnWebGLTouchStart", "5,100.5,200,123");
    // Even a message with too few fields logs nothing here, so the platform check comes before the
    // parsing.
    Send("OnWebGLTouchStart", "5,100");
    Frames(1);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(source->TouchCount(), 0);
    EXPECT_EQ(source->_touchStartCount, 0);
    EXPECT_FALSE(source->TouchSupported());
    // With the source passive, mouse queries pass through to the engine's own input.
    lumo::Input::MouseMove({40, 50});
    lumo::Input::MouseButton(0, true);
    Frames(1);
    EXPECT_TRUE(source->GetMouseButton(0));
    EXPECT_EQ(source->MousePosition(), Vec2(40, 50));
}

TEST_F(WebTouchTest, OneSourcePerProcess) {
    Make(true);
    GameObject* other = GameObject::Create("Other");
    other->AddComponent<lumo::EventSystem>();
    other->AddComponent<Source>();
    // The extra component is gone after a frame, while its object stays and keeps its name: the
    // duplicate must not rename its object, or two objects would answer to "EventSystem".
    Frames(1);
    EXPECT_EQ(other->GetComponent<Source>(), nullptr);
    EXPECT_EQ(other->name(), "Other");
    EXPECT_EQ(source->gameObject()->name(), "EventSystem");
    EXPECT_EQ(Source::Instance(), source);

    GameObject* bare = GameObject::Create("Bare");
    // Once the owner is destroyed the instance is cleared, so a later source can be set up again.
    // This one sits on an object without an event system and logs that.
    GameObject::Destroy(source->gameObject());
    Frames(1);
    EXPECT_EQ(Source::Instance(), nullptr);
    log.Clear();
    bare->AddComponent<Source>();
    EXPECT_TRUE(log.Contains("StandaloneInputModule not found!"));
}

// The page's fingers reach both the event system's handlers and the HUD's router, two at
// a time, as two thumbs on a phone do.
TEST_F(WebTouchTest, PageFingersPressRouterButtonsAndClickThroughTheEventSystem) {
    Make(true);
    // Anchors and pivot are at the bottom left, so a button spans x to x + 200 and 100 to 300 in
    // height. The fingers below land on the centres: 1600 on "gas" from 1500, 200 on "left" from
    // 100, and 900 on "ok" from 800.
    auto button = [&](const char* name, float x) {
        GameObject* go = lumo::CreateUIObject(name, canvas->transform());
        lumo::RectTransform* r = lumo::GetRect(go);
        r->SetAnchors({0, 0}, {0, 0});
        r->SetPivot({0, 0});
        r->SetAnchoredPosition({x, 100});
        r->SetSizeDelta({200, 200});
        go->AddComponent<lumo::Image>();
        return go;
    };
    auto* router = GameObject::Create("Router")->AddComponent<TouchButtonManager>();
    router->graphicRaycaster = canvas->GetComponent<lumo::GraphicRaycaster>();
    router->eventSystem = events;
    auto* gas = button("gas", 1500)->AddComponent<TouchButton>();
    auto* left = button("left", 100)->AddComponent<TouchButton>();
    router->touchButtons = {gas, left};
    int clicks = 0;
    auto* ok = button("ok", 800)->AddComponent<lumo::Button>();
    ok->onClick.AddListener([&] { ++clicks; });
    Frames(1);

    Send("OnWebGLTouchStart", "0,1600,200,1");
    Send("OnWebGLTouchStart", "1,200,200,1");
    Frames(2);
    EXPECT_EQ(gas->activeTouches.Size(), 1u);
    EXPECT_EQ(left->activeTouches.Size(), 1u);
    // Only finger 1 is lifted, so "gas" must keep its touch: the router has to match releases by
    // finger and not clear all buttons.
    Send("OnWebGLTouchEnd", "1,200,200,2");
    Frames(2);
    EXPECT_EQ(gas->activeTouches.Size(), 1u);
    EXPECT_TRUE(left->activeTouches.Empty());

    // A tap that starts and ends between two frames still clicks, once.
    Send("OnWebGLTouchStart", "4,900,200,3");
    Send("OnWebGLTouchEnd", "4,900,200,3");
    Frames(2);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace game_test
