/*
 * Checks how the on-screen sticks turn a finger's position into an input vector, and how the two
 * touch areas follow the screen's width. The fixture builds a canvas at scale 1, so offsets in
 * pixels can be compared with stick values directly. Some tests call the stick's touch methods
 * themselves; others send touches through the router or the event system and need a frame before
 * the result shows. Fields such as the type and dead zone are set before the first frame, when the
 * stick starts, and later changes of mode or axis go through the setters.
 */
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "game/input/screen_resolution_monitor.h"
#include "game/input/touch_button_manager.h"
#include "game/input/variable_joystick.h"
#include "tests/support/engine_fixture.h"

namespace game_test {
namespace {

using lumo::GameObject;
using lumo::Input;
using lumo::Vec2;

// The area's corner is the screen's corner and the background is anchored there, so this anchored
// position is also a screen position.
constexpr Vec2 kCentre{300, 300};  // the fixed background's centre on the screen
// Input is the finger's offset divided by this, so 50 pixels read as 0.5.
constexpr float kRadius = 100;     // half the background's 200 × 200

// Holds one canvas and an event system for all the sticks a test makes. Make leaves the stick not
// yet started, so a test can set its fields first and then run a frame.
class JoystickTest : public lumo::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        lumo::Screen::SetSize(1920, 1080);  // the canvas's reference size: scale 1
        canvas = lumo::CreateCanvas("Canvas");
        GameObject::Create("EventSystem")->AddComponent<lumo::EventSystem>();
    }

    // A stick filling the screen's left half, its background centred at kCentre.
    template <class Stick>
    Stick* Make(const std::string& name = "MoveBar") {
        GameObject* area = lumo::CreateUIObject(name, canvas->transform());
        lumo::RectTransform* r = lumo::GetRect(area);
        // With anchors and pivot both in the lower-left corner, the anchored position is simply
        // where the area's corner lies on the screen.
        r->SetAnchors({0, 0}, {0, 0});
        r->SetPivot({0, 0});
        r->SetSizeDelta({960, 1080});
        r->SetAnchoredPosition({0, 0});
        // Fully transparent, but still a graphic that touches can land on. A floating stick needs
        // it, since its background is hidden until the press.
        area->AddComponent<lumo::Image>()->color = {0, 0, 0, 0};
        GameObject* bg = lumo::CreateUIObject("background", area->transform());
        lumo::RectTransform* b = lumo::GetRect(bg);
        b->SetAnchors({0, 0}, {0, 0});
        b->SetSizeDelta({200, 200});
        b->SetAnchoredPosition(kCentre);
        bg->AddComponent<lumo::Image>();
        GameObject* knob = lumo::CreateUIObject("handle", bg->transform());
        lumo::GetRect(knob)->SetSizeDelta({80, 80});
        lumo::GetRect(knob)->SetAnchoredPosition({12, 34});  // the start centres it
        // The background and handle are assigned after the component is added, which works because
        // they are first needed at the start, one frame later.
        auto* stick = area->AddComponent<Stick>();
        stick->background = b;
        stick->handle = lumo::GetRect(knob);
        return stick;
    }
    // Measured on the screen, so it can be compared with finger positions whatever the anchors
    // are.
    Vec2 BackgroundCentre(auto* stick) { return stick->background->ScreenRect().Center(); }

    GameObject* canvas = nullptr;
};

void ExpectVec(Vec2 got, Vec2 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

TEST_F(JoystickTest, DeadZoneRimAndHandleRange) {
    auto* stick = Make<JoystickWebGL>();
    stick->deadZone = -0.2f;     // kept as its absolute value
    stick->handleRange = -1.5f;
    Frames(1);
    // The negative values set above read back without their sign, so they behave like 0.2 and 1.5.
    EXPECT_FLOAT_EQ(stick->DeadZone(), 0.2f);
    EXPECT_FLOAT_EQ(stick->HandleRange(), 1.5f);
    ExpectVec(stick->handle->AnchoredPosition(), {0, 0}, "centred at start");

    struct Case { Vec2 offset; Vec2 input; const char* what; };
    // The dead zone reaches 0.2 × 100 = 20 pixels and includes its edge. Beyond it the value is
    // not rescaled: 50 pixels give 0.5, not 0.375. Past the rim only the direction is kept, so
    // (300, 400) with length 500 becomes (0.6, 0.8).
    const Case cases[] = {
        {{10, 10}, {0, 0}, "inside the dead zone"},
        {{20, 0}, {0, 0}, "on the dead zone's edge"},
        {{50, 0}, {0.5f, 0}, "half way"},
        {{0, -80}, {0, -0.8f}, "down"},
        {{300, 0}, {1, 0}, "past the rim: unit length"},
        {{300, 400}, {0.6f, 0.8f}, "past the rim on a diagonal"},
    };
    for (const Case& c : cases) {
        stick->TouchDrag(kCentre + c.offset);
        ExpectVec(stick->input, c.input, c.what);
        ExpectVec(stick->Direction(), c.input, c.what);
        // The handle moves by input × radius × range: half way is 0.5 × 100 × 1.5 = 75 pixels, and
        // a full push puts it 150 out, beyond the background's rim.
        ExpectVec(stick->handle->AnchoredPosition(), c.input * kRadius * 1.5f, c.what);
    }
    stick->TouchUp();
    ExpectVec(stick->input, {0, 0}, "released");
    ExpectVec(stick->handle->AnchoredPosition(), {0, 0}, "released");
}

TEST_F(JoystickTest, AxisRestrictionKeepsOneAxis) {
    auto* stick = Make<JoystickWebGL>();
    Frames(1);
    stick->SetAxisOptions(AxisOptions::Horizontal);
    stick->TouchDown(kCentre + Vec2{0, 90});
    ExpectVec(stick->input, {0, 0}, "a vertical push on a horizontal stick");
    stick->TouchDrag(kCentre + Vec2{-60, 90});
    // The other axis is dropped before the length is checked. With y still in, the length would be
    // about 1.08 and x would shrink to about -0.55.
    ExpectVec(stick->input, {-0.6f, 0}, "only x");
    stick->SetAxisOptions(AxisOptions::Vertical);
    stick->TouchDrag(kCentre + Vec2{-60, 250});
    ExpectVec(stick->input, {0, 1}, "only y, unit past the rim");
}

TEST_F(JoystickTest, SnappingByTheAngleFromStraightUp) {
    auto* stick = Make<JoystickWebGL>();
    stick->snapX = stick->snapY = true;
    Frames(1);
    // The angle runs clockwise from up, hence sine for x and cosine for y. The push is 60 pixels
    // long, well inside the rim.
    auto at = [&](float degreesRightOfUp) {
        float a = degreesRightOfUp * 3.14159265f / 180.0f;
        stick->TouchDrag(kCentre + Vec2{std::sin(a), std::cos(a)} * 60.0f);
    };
    struct Case { float degrees; float h, v; };
    // Each axis snaps to -1, 0 or 1 separately, so a diagonal reads (1, 1) and not a unit vector.
    // The horizontal value switches on between 20 and 30 degrees from the vertical, and the
    // vertical one drops out between 60 and 80.
    const Case cases[] = {
        {20, 0, 1}, {30, 1, 1}, {-30, -1, 1}, {60, 1, 1}, {80, 1, 0}, {100, 1, 0},
        {120, 1, -1}, {165, 0, -1}, {-170, 0, -1}, {-90, -1, 0},
    };
    for (const Case& c : cases) {
        at(c.degrees);
        EXPECT_EQ(stick->Horizontal(), c.h) << c.degrees << "°";
        EXPECT_EQ(stick->Vertical(), c.v) << c.degrees << "°";
    }
    // Without snapping the raw values come through; a stick at rest snaps to 0.
    stick->snapX = false;
    at(30);
    // The raw value is 0.6 × sin 30° = 0.3.
    EXPECT_NEAR(stick->Horizontal(), 0.3f, 1e-4f);
    stick->TouchUp();
    // Snapping is still on for y here, so a zero input has to stay 0 and not be given a direction.
    EXPECT_EQ(stick->Vertical(), 0);
    // With one axis free, snapping is just the sign.
    stick->snapX = true;
    stick->SetAxisOptions(AxisOptions::Horizontal);
    // Only 5 pixels, an input of 0.05, yet it snaps to a full 1.
    stick->TouchDrag(kCentre + Vec2{5, 0});
    EXPECT_EQ(stick->Horizontal(), 1);
}

TEST_F(JoystickTest, FixedFloatingAndDynamicBackgrounds) {
    auto* stick = Make<VariableJoystickWebGL>();
    // Set before the first frame, because the start is what hides a floating background.
    stick->joystickType = JoystickType::Floating;
    Frames(1);
    lumo::GameObject* bg = stick->background->gameObject();
    EXPECT_FALSE(bg->ActiveSelf()) << "a floating stick hides until pressed";
    stick->TouchDown({700, 500});
    EXPECT_TRUE(bg->ActiveSelf());
    ExpectVec(BackgroundCentre(stick), {700, 500}, "floating: under the finger");
    // The background has just been centred on the finger, so the offset is zero.
    ExpectVec(stick->input, {0, 0}, "the press reads 0");
    stick->TouchDrag({700 + 2 * kRadius, 500});
    ExpectVec(BackgroundCentre(stick), {700, 500}, "floating: it stays");
    ExpectVec(stick->input, {1, 0}, "");
    stick->TouchUp();
    EXPECT_FALSE(bg->ActiveSelf());

    // Switching to fixed shows the background again and returns it to the position it had at the
    // start, not to the last press.
    stick->SetMode(JoystickType::Fixed);
    EXPECT_TRUE(bg->ActiveSelf());
    ExpectVec(BackgroundCentre(stick), kCentre, "fixed: back where the scene put it");
    stick->TouchDown({700, 500});
    stick->TouchUp();
    EXPECT_TRUE(bg->ActiveSelf());
    ExpectVec(BackgroundCentre(stick), kCentre, "fixed: never moves");

    stick->SetMode(JoystickType::Dynamic);
    // The threshold also loses its sign. It is compared with the input's length, so 1 means one
    // radius.
    stick->SetMoveThreshold(-1);
    EXPECT_FLOAT_EQ(stick->MoveThreshold(), 1);
    stick->TouchDown({500, 400});
    // The finger is 2 radii out and the threshold is 1, so the background follows by the excess,
    // 100 pixels, and its centre goes from 500 to 600.
    stick->TouchDrag({500 + 2 * kRadius, 400});
    ExpectVec(BackgroundCentre(stick), {500 + kRadius, 400}, "dynamic: pulled one radius after the finger");
    ExpectVec(stick->input, {1, 0}, "");
    // The finger is now at 650, half a radius from the moved centre, so there is no excess to
    // follow.
    stick->TouchDrag({500 + kRadius * 1.5f, 400});  // back inside the threshold: it stays
    ExpectVec(BackgroundCentre(stick), {500 + kRadius, 400}, "");
}

TEST_F(JoystickTest, TheRouterFeedsARoutedStickAndItsShootFlag) {
    auto* router = GameObject::Create("Router")->AddComponent<TouchButtonManager>();
    router->graphicRaycaster = canvas->GetComponent<lumo::GraphicRaycaster>();
    auto* move = Make<VariableJoystickWebGL>("MoveBar");
    move->joystickType = JoystickType::Floating;
    auto* shoot = Make<VariableJoystickShootWebGL>("ShootBar");
    shoot->joystickType = JoystickType::Floating;
    // Moves the second area to the right half, so the two do not overlap and each finger has one
    // stick.
    lumo::GetRect(shoot->gameObject())->SetAnchoredPosition({960, 0});
    BindToRouter(move);
    BindToRouter(shoot);
    // Sticks go into the same list as plain buttons and are pressed, dragged and released by the
    // router in the same way.
    router->touchButtons = {move, shoot};
    Frames(1);

    Input::TouchDown(1, {400, 400});   // left half: the move stick
    Input::TouchDown(2, {1500, 400});  // right half: the aiming stick
    Frames(1);
    // The flag comes with the press, before the finger has moved.
    EXPECT_TRUE(shoot->isShoot);
    Input::TouchMove(1, {400, 500});
    Input::TouchMove(2, {1450, 400});
    Frames(1);
    // Each floating background was centred on its own finger, so 100 pixels up is a full push and
    // 50 to the left is half.
    ExpectVec(move->input, {0, 1}, "the move stick, pushed up");
    ExpectVec(shoot->input, {-0.5f, 0}, "the aiming stick, half left");
    Input::TouchUp(2);
    // A lift is seen as ended for one frame and the finger's id is dropped in the next, so two
    // frames settle it.
    Frames(2);
    EXPECT_FALSE(shoot->isShoot);
    ExpectVec(shoot->input, {0, 0}, "released");
    ExpectVec(move->input, {0, 1}, "the other finger still holds its stick");
    Input::TouchUp(1);
    Frames(2);
    ExpectVec(move->input, {0, 0}, "released");
}

// No router here: the press, drag and release reach the stick as pointer events. The move of 40
// pixels gives 40 / 100 = 0.4.
TEST_F(JoystickTest, TheSinglePointerStickFollowsTheEventSystem) {
    auto* stick = Make<VariableJoystickShoot>("lookBar");
    stick->joystickType = JoystickType::Floating;
    Frames(1);
    Input::TouchDown(1, {600, 600});
    Frames(1);
    EXPECT_TRUE(stick->isShoot);
    EXPECT_TRUE(stick->background->gameObject()->ActiveSelf());
    Input::TouchMove(1, {600, 560});  // past the drag threshold
    Frames(1);
    ExpectVec(stick->input, {0, -0.4f}, "dragged down");
    Input::TouchUp(1);
    Frames(1);
    EXPECT_FALSE(stick->isShoot);
    EXPECT_FALSE(stick->background->gameObject()->ActiveSelf());
    ExpectVec(stick->input, {0, 0}, "released");
}

TEST_F(JoystickTest, AStickOutsideACanvasSaysSo) {
    // The message comes at the start, so the capture is opened before the first frame.
    lumo::LogCapture log;
    GameObject* loose = lumo::CreateUIObject("loose", nullptr);
    auto* stick = loose->AddComponent<JoystickWebGL>();
    Frames(1);
    EXPECT_TRUE(log.Contains("The Joystick is not placed inside a canvas"));
    stick->TouchDrag({10, 10});  // no background: nothing to read
    ExpectVec(stick->input, {0, 0}, "");
}

TEST_F(JoystickTest, TheMonitorKeepsBothAreasAtHalfTheScreen) {
    auto* move = Make<JoystickWebGL>("MoveBar");
    auto* shoot = Make<JoystickWebGL>("ShootBar");
    lumo::RectTransform* right = lumo::GetRect(shoot->gameObject());
    // Anchored to the lower-right corner, so a wider area grows leftwards to meet the other one.
    // Its width of 300 is wrong on purpose, so that the monitor's correction can be seen.
    right->SetAnchors({1, 0}, {1, 0});
    right->SetPivot({1, 0});
    right->SetSizeDelta({300, 700});
    auto* monitor = GameObject::Create("monitor")->AddComponent<ScreenResolutionMonitor>();
    monitor->moveRectTransform = lumo::GetRect(move->gameObject());
    monitor->shootRectTransform = right;
    lumo::LogCapture log;
    Frames(1);
    EXPECT_TRUE(log.Contains("当前屏宽度: 1920"));
    EXPECT_TRUE(log.Contains("当前屏幕一半宽度: 960"));
    EXPECT_FLOAT_EQ(right->SizeDelta().x, 960);

    lumo::Screen::SetSize(2400, 1080);
    Frames(2);
    EXPECT_EQ(monitor->lastWidth, 2400);
    EXPECT_TRUE(log.Contains("当前屏幕一半宽度: 1200"));
    for (lumo::RectTransform* area : {monitor->moveRectTransform.Get(), right}) {
        // The canvas scales with the width, here 2400 / 1920 = 1.25, so 1200 pixels on the screen
        // are still 960 canvas units.
        EXPECT_NEAR(area->ScreenRect().width, 1200, 0.01f) << area->gameObject()->name();
    }
    EXPECT_NEAR(right->ScreenRect().height, 700 * 2400.0f / 1920.0f, 0.01f) << "the height as it was";
    EXPECT_NEAR(monitor->moveRectTransform->ScreenRect().XMax(), right->ScreenRect().x, 0.01f) << "they meet";

    // On a canvas of one unit per pixel the width is the pixels themselves.
    canvas->GetComponent<lumo::CanvasScaler>()->uiScaleMode = lumo::CanvasScaler::ScaleMode::ConstantPixelSize;
    lumo::Screen::SetSize(1280, 720);
    Frames(2);
    // At one unit per pixel, half of 1280 is 640 with no scale to divide out.
    EXPECT_FLOAT_EQ(right->SizeDelta().x, 640);
    // Three widths, three lines, though more frames than that have run. The line about half the
    // width is worded differently and is not counted.
    EXPECT_EQ(log.Count("当前屏宽度"), 3) << "one line per width";
}

}  // namespace
}  // namespace game_test
