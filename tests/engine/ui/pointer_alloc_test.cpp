// Fingers held on the interface and taps on its buttons allocate nothing once the first
// frames have set things up: hit tests over nested canvases and canvas groups, hover
// chains, pointer events to their handlers, button listeners and lifted fingers' states
// all reuse what earlier frames built.
#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

namespace lumo::test {
extern bool g_countAllocations;
extern long g_allocations;

namespace {

class PointerAllocationTest : public UiTest {};

TEST_F(PointerAllocationTest, HeldFingersAndTapsAllocateNothing) {
    // A panel in a group with a nested canvas, buttons several levels down, a listener
    // that captures more than fits in place.
    GameObject* panel = Box("panel", {0, 0, 1920, 1080});
    panel->AddComponent<CanvasGroup>();
    GameObject* inner = Box("inner", {100, 100, 1700, 900}, panel);
    inner->AddComponent<Canvas>();
    std::array<int, 4> clicks{};
    Button* buttons[4];
    for (int i = 0; i < 4; ++i) {
        GameObject* holder = Box("holder" + std::to_string(i), {float(i) * 400, 0, 380, 300}, inner);
        buttons[i] = ButtonAt("button" + std::to_string(i), {10, 10, 300, 200}, holder);
        std::string name = "button" + std::to_string(i);
        buttons[i]->onClick.AddListener([&clicks, i, name] { clicks[size_t(i)] += name.empty() ? 0 : 1; });
    }
    auto centre = [&](int i) { return GetRect(buttons[i]->gameObject())->ScreenRect().Center(); };

    // One finger held still, one sliding, the mouse hovering; every 10th frame a tap.
    auto frame = [&](int f) {
        Input::TouchMove(2, centre(1) + Vec2{float(f % 20), 0});
        Input::MouseMove(centre(3) + Vec2{0, float(f % 7)});
        if (f % 10 == 0) Input::TouchDown(5 + f % 3, centre(2));
        if (f % 10 == 1) Input::TouchUp(5 + (f - 1) % 3);
        Frames(1);
    };
    Input::TouchDown(1, centre(0));
    Input::TouchDown(2, centre(1));
    for (int f = 0; f < 60; ++f) frame(f);  // buffers grow to their working size

    int tapsBefore = clicks[2];
    g_allocations = 0;
    g_countAllocations = true;
    for (int f = 60; f < 180; ++f) frame(f);
    g_countAllocations = false;
    EXPECT_EQ(g_allocations, 0);
    EXPECT_EQ(clicks[2] - tapsBefore, 12);  // the taps did click
}

}  // namespace
}  // namespace lumo::test
