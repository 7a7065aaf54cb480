// The key and gamepad focus: the layout maths of moves, and the navigator on screens of
// buttons: reveal, move, submit through the ray-cast, cancel, the front screen, repeats.
#include "tests/engine/ui/ui_fixture.h"

namespace lumo {
namespace {

using test::UiTest;

TEST(NavigationMathsTest, MovesLandOnTheNearestRectThatWay) {
    // A 3 x 2 grid, 300 apart, and a wide button under it (a "close" bar).
    const std::vector<Rect> rects = {
        {0, 500, 200, 100}, {300, 500, 200, 100}, {600, 500, 200, 100},   // 0 1 2: top row
        {0, 300, 200, 100}, {300, 300, 200, 100}, {600, 300, 200, 100},   // 3 4 5
        {100, 50, 600, 100},                                              // 6
    };
    struct Case {
        int from;
        NavMove move;
        int to;
    };
    const Case cases[] = {
        {0, NavMove::Right, 1}, {1, NavMove::Right, 2}, {2, NavMove::Right, -1},  // no wrap at the edge
        {4, NavMove::Up, 1},    {1, NavMove::Down, 4},  {5, NavMove::Left, 4},
        {5, NavMove::Down, 6},  {6, NavMove::Up, 4},   // straight up from the bar's middle
        {3, NavMove::Down, 6},  {0, NavMove::Up, -1},
        {2, NavMove::Next, 3},  {6, NavMove::Next, 0}, {0, NavMove::Previous, 6},  // reading order wraps
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindNeighbour(rects, c.from, c.move), c.to) << "from " << c.from << " move " << int(c.move);
    EXPECT_EQ(FindNeighbour(rects, 9, NavMove::Up), -1);
}

TEST(NavigationMathsTest, ReadingOrderGroupsRowsThatAreSlightlyOffset) {
    const std::vector<Rect> rects = {{500, 310, 100, 100}, {0, 290, 100, 100}, {250, 600, 100, 100}, {0, 0, 100, 100}};
    EXPECT_EQ(ReadingOrder(rects), (std::vector<int>{2, 1, 0, 3}));
}

struct TestScreen : FocusScope {
    Selectable* first = nullptr;
    Selectable* back = nullptr;
    bool accepts = true;
    Selectable* DefaultFocus() const override { return first; }
    Selectable* CancelTarget() const override { return back; }
    bool AcceptsFocus() const override { return accepts; }
};

class NavigationTest : public UiTest {
protected:
    TestScreen* MakeScreen(const std::string& name) {
        GameObject* root = CreateUIObject(name, canvas->transform());
        Place(root, {0, 0, 1920, 1080});
        return root->AddComponent<TestScreen>();
    }
    Button* Counted(TestScreen* screen, const std::string& name, Rect r) {
        Button* b = ButtonAt(name, r, screen->gameObject());
        b->onClick.AddListener([this, name] { log.Add(name); });
        return b;
    }
    void Tap(KeyCode key) {
        Input::Key(key, true);
        Frames(1);
        Input::Key(key, false);
        Frames(1);
    }
    static std::string FocusName() {
        Selectable* f = Navigation::Focused();
        return f ? f->gameObject()->name() : "none";
    }
    std::string Clicks() {
        std::string s = log.Joined();
        log.Clear();
        return s;
    }
};

TEST_F(NavigationTest, FirstKeyRevealsThenArrowsMoveReturnPressesEscapeGoesBack) {
    TestScreen* menu = MakeScreen("Menu");
    Counted(menu, "Settings", {100, 800, 200, 100});
    Button* play = Counted(menu, "Play", {800, 500, 300, 150});
    Counted(menu, "Shop", {1300, 500, 300, 150});
    Button* close = Counted(menu, "Close", {1700, 900, 100, 100});
    menu->first = play;
    menu->back = close;
    Frames(1);
    EXPECT_EQ(Navigation::ActiveScope(), menu);
    EXPECT_FALSE(Navigation::FocusVisible());
    EXPECT_EQ(Navigation::Ring(), nullptr);

    Tap(KeyCode::Return);  // shows the focus on the default; presses nothing
    EXPECT_EQ(FocusName(), "Play");
    EXPECT_TRUE(Navigation::FocusVisible());
    ASSERT_NE(Navigation::Ring(), nullptr);
    EXPECT_EQ(Clicks(), "");

    Tap(KeyCode::RightArrow);
    EXPECT_EQ(FocusName(), "Shop");
    Tap(KeyCode::Return);
    EXPECT_EQ(Clicks(), "Shop");
    Tap(KeyCode::Tab);  // reading order: Close, Settings, Play, Shop; wraps to the top
    EXPECT_EQ(FocusName(), "Close");
    Tap(KeyCode::Tab);
    EXPECT_EQ(FocusName(), "Settings");
    Tap(KeyCode::Escape);
    EXPECT_EQ(Clicks(), "Close");
    EXPECT_EQ(FocusName(), "Settings");  // back does not move the focus

    // The ring surrounds the focused button (canvas scale 1: canvas units are pixels).
    Rect ring = GetRect(Navigation::Ring())->ScreenRect();
    EXPECT_TRUE(ring.Contains({100, 800}) && ring.Contains({300, 900}));
    EXPECT_FALSE(ring.Contains({800, 500}));
}

TEST_F(NavigationTest, GamepadDrivesTheSameFocusAndATouchHidesIt) {
    TestScreen* menu = MakeScreen("Menu");
    Counted(menu, "Left", {100, 400, 300, 150});
    Counted(menu, "Right", {900, 400, 300, 150});
    Input::GamepadButtonChanged(1, GamepadButton::DpadRight, true);  // reveals on Left
    Frames(1);
    Input::GamepadButtonChanged(1, GamepadButton::DpadRight, false);
    Frames(1);
    EXPECT_EQ(FocusName(), "Left");
    Input::GamepadAxisChanged(1, GamepadAxis::LeftX, 0.9f);
    Frames(1);
    Input::GamepadAxisChanged(1, GamepadAxis::LeftX, 0.0f);
    Frames(1);
    EXPECT_EQ(FocusName(), "Right");
    Input::GamepadButtonChanged(1, GamepadButton::A, true);
    Frames(1);
    Input::GamepadButtonChanged(1, GamepadButton::A, false);
    Frames(1);
    EXPECT_EQ(Clicks(), "Right");

    UiTest::Tap({250, 475});  // a finger: pressed and hidden
    EXPECT_EQ(Clicks(), "Left");
    EXPECT_FALSE(Navigation::FocusVisible());
    EXPECT_EQ(Navigation::Ring(), nullptr);
    Tap(KeyCode::Return);  // shows the focus where the finger pressed, without a press
    EXPECT_EQ(FocusName(), "Left");
    EXPECT_EQ(Clicks(), "");
}

TEST_F(NavigationTest, WithoutADefaultTheFocusStartsOnTheFirstButtonThatIsNotBack) {
    TestScreen* dialog = MakeScreen("Dialog");
    dialog->back = Counted(dialog, "Close", {1500, 900, 100, 100});  // first in reading order
    Counted(dialog, "Day1", {300, 500, 200, 200});
    Counted(dialog, "Day2", {600, 500, 200, 200});
    Tap(KeyCode::Return);
    EXPECT_EQ(FocusName(), "Day1");
}

TEST_F(NavigationTest, SubmitIsATapSoWhatLiesOverTheButtonTakesIt) {
    TestScreen* levels = MakeScreen("Levels");
    Button* locked = Counted(levels, "Level2", {500, 400, 300, 300});
    // The lock mark over it answers taps itself, and is no stop of its own for the focus.
    Box("Lock", {0, 0, 300, 300}, locked->gameObject())->AddComponent<Button>()->onClick.AddListener([this] { log.Add("Lock"); });
    EXPECT_EQ(Navigation::Candidates(levels).size(), 1u);
    Tap(KeyCode::Return);
    ASSERT_EQ(FocusName(), "Level2");
    Tap(KeyCode::Return);
    EXPECT_EQ(Clicks(), "Lock");
}

TEST_F(NavigationTest, FrontScreenTakesTheFocusAndTheOneBehindGetsItsFocusBack) {
    TestScreen* menu = MakeScreen("Menu");
    Counted(menu, "A", {100, 400, 300, 150});
    Counted(menu, "B", {900, 400, 300, 150});
    Tap(KeyCode::Return);
    Tap(KeyCode::RightArrow);
    ASSERT_EQ(FocusName(), "B");

    TestScreen* dialog = MakeScreen("Dialog");  // later sibling: in front
    Button* ok = Counted(dialog, "Ok", {800, 200, 300, 150});
    dialog->back = ok;
    Frames(1);
    EXPECT_EQ(Navigation::ActiveScope(), dialog);
    EXPECT_EQ(FocusName(), "Ok");  // the focus was showing, so the dialog gets it at once
    Tap(KeyCode::LeftArrow);       // nothing of the menu is reachable from the dialog
    EXPECT_EQ(FocusName(), "Ok");

    dialog->accepts = false;  // on its way out
    Frames(1);
    EXPECT_EQ(Navigation::ActiveScope(), menu);
    EXPECT_EQ(FocusName(), "B");
    Tap(KeyCode::Escape);  // the menu has no back button: nothing happens
    EXPECT_EQ(Clicks(), "");
    EXPECT_FALSE(Navigation::CancelUsed());
}

TEST_F(NavigationTest, CancelUsedIsTrueOnlyInTheFrameItPressed) {
    TestScreen* pause = MakeScreen("Pause");
    pause->back = Counted(pause, "Resume", {800, 400, 300, 150});
    bool usedAtPress = false;
    Input::Key(KeyCode::Escape, true);
    Frames(1);  // the navigator runs in the UI phase, before Update
    usedAtPress = Navigation::CancelUsed();
    Input::Key(KeyCode::Escape, false);
    Frames(1);
    EXPECT_TRUE(usedAtPress);
    EXPECT_FALSE(Navigation::CancelUsed());
    EXPECT_EQ(Clicks(), "Resume");
}

TEST_F(NavigationTest, HeldArrowRepeatsAfterTheDelay) {
    TestScreen* list = MakeScreen("List");
    for (int i = 0; i < 8; ++i) Counted(list, "Row" + std::to_string(i), {800, 950 - float(i) * 120, 300, 100});
    Tap(KeyCode::Return);
    ASSERT_EQ(FocusName(), "Row0");
    Input::Key(KeyCode::DownArrow, true);
    Frames(1);
    EXPECT_EQ(FocusName(), "Row1");
    RunFor(Navigation::kRepeatDelay - 0.05);
    EXPECT_EQ(FocusName(), "Row1");
    RunFor(0.05 + Navigation::kRepeatInterval * 2.5);
    EXPECT_EQ(FocusName(), "Row4");  // the first repeat, then two more
    Input::Key(KeyCode::DownArrow, false);
}

TEST_F(NavigationTest, LeftAndRightChangeAFocusedSlider) {
    TestScreen* settings = MakeScreen("Settings");
    GameObject* box = Box("Volume", {600, 500, 600, 60}, settings->gameObject());
    Slider* volume = box->AddComponent<Slider>();
    volume->SetValueWithoutNotify(0.5f);
    Counted(settings, "Done", {750, 200, 300, 120});
    Tap(KeyCode::Return);
    ASSERT_EQ(FocusName(), "Volume");
    Tap(KeyCode::RightArrow);
    EXPECT_NEAR(volume->Value(), 0.6f, 1e-5);
    Tap(KeyCode::Return);  // a slider is not pressed
    EXPECT_NEAR(volume->Value(), 0.6f, 1e-5);
    Tap(KeyCode::DownArrow);
    EXPECT_EQ(FocusName(), "Done");
}

TEST_F(NavigationTest, InvisibleAndShrunkenButtonsAreNoCandidates) {
    TestScreen* screen = MakeScreen("Screen");
    Counted(screen, "Shown", {100, 100, 200, 100});
    Counted(screen, "Popping", {400, 100, 200, 100})->transform()->SetLocalScale({0, 0, 0});
    Counted(screen, "Faded", {700, 100, 200, 100})->gameObject()->AddComponent<CanvasGroup>()->alpha = 0;
    Counted(screen, "Off", {700, 100, 200, 100})->interactable = false;
    Counted(screen, "Away", {4000, 100, 200, 100});
    std::string names;
    for (Selectable* s : Navigation::Candidates(screen)) names += s->gameObject()->name() + " ";
    EXPECT_EQ(names, "Shown ");
}

}  // namespace
}  // namespace lumo
