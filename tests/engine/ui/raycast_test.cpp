/*
 * Builds small trees of rectangles and compares the comma-joined names found under a screen point
 * with the expected order, topmost first. Sibling and child order come first, then objects that
 * must be passed over, sizes changed between casts and order across canvases. The last test sends
 * real taps and counts clicks, tying the same order to what a button receives.
 */
#include "tests/engine/ui/ui_fixture.h"

namespace lumo {
namespace {

using test::UiTest;

TEST_F(UiTest, RaycastListsTargetsTopmostFirst) {
    Box("A", {0, 0, 200, 200});
    GameObject* b = Box("B", {100, 100, 200, 200});  // later sibling: drawn over A
    Box("B.icon", {10, 10, 50, 50}, b);               // child: drawn over its parent
    struct Case {
        Vec2 at;
        const char* want;
    };
    // B.icon is placed from B's corner, so it covers 110 to 160 on screen: 130 hits all three, 180
    // is past the icon, and 250 is past A's edge at 200.
    const Case cases[] = {
        {{180, 180}, "B,A"}, {{50, 50}, "A"}, {{130, 130}, "B.icon,B,A"}, {{250, 250}, "B"}, {{1000, 1000}, ""},
    };
    for (auto& c : cases) EXPECT_EQ(TopNames(c.at), c.want) << c.at.x << "," << c.at.y;
}

TEST_F(UiTest, RaycastSkipsInactiveDisabledNonTargetsAndNonBlockingGroups) {
    Box("base", {0, 0, 400, 400});
    Box("hidden", {0, 0, 400, 400})->SetActive(false);
    Box("disabled", {0, 0, 400, 400})->GetComponent<Image>()->SetEnabled(false);
    Box("decor", {0, 0, 400, 400})->GetComponent<Image>()->raycastTarget = false;
    GameObject* label = CreateUIObject("label", canvas->transform());
    Place(label, {0, 0, 400, 400});
    label->AddComponent<Text>()->text = "not a target by default";
    GameObject* ghost = Box("ghost", {0, 0, 400, 400});
    ghost->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    // The child has no group of its own; it must drop out because its parent's group does not
    // block.
    Box("ghost.child", {0, 0, 100, 100}, ghost);
    EXPECT_EQ(TopNames({50, 50}), "base");
}

// A child stretched over its parent takes its size from it: resizing the parent or the
// screen between two casts moves what the next cast hits (sizes are kept only within one).
TEST_F(UiTest, RaycastSeesSizesChangedBetweenCasts) {
    GameObject* panel = Box("panel", {0, 0, 200, 200});
    GameObject* fill = Box("fill", {0, 0, 0, 0}, panel);
    auto* rt = GetRect(fill);
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
    EXPECT_EQ(TopNames({150, 150}), "fill,panel");
    EXPECT_EQ(TopNames({350, 350}), "");
    GetRect(panel)->SetSizeDelta({400, 400});
    EXPECT_EQ(TopNames({350, 350}), "fill,panel");
    // The anchors now span half of the 400-wide panel, so fill ends at x = 200 and misses 350.
    rt->SetAnchors({0, 0}, {0.5f, 0.5f});
    EXPECT_EQ(TopNames({350, 350}), "panel");
}

TEST_F(UiTest, CanvasesAreHitBySortingOrderThenCreation) {
    GameObject* top = CreateCanvas("Top", 5);
    GameObject* later = CreateCanvas("Later", 0);
    Box("base", {0, 0, 100, 100});
    Box("top", {0, 0, 100, 100}, top);
    Box("later", {0, 0, 100, 100}, later);
    EXPECT_EQ(TopNames({50, 50}), "top,later,base");
    top->GetComponent<Canvas>()->sortingOrder = -1;
    EXPECT_EQ(TopNames({50, 50}), "later,base,top");
    later->GetComponent<GraphicRaycaster>()->SetEnabled(false);
    EXPECT_EQ(TopNames({50, 50}), "base,top");
    auto all = Canvas::AllCanvases();
    ASSERT_EQ(all.size(), 3u);
    // This list runs opposite to the hit order, lowest sortingOrder first, and still holds Later,
    // whose raycaster is off.
    EXPECT_EQ(all.front()->name(), "Top");
}

TEST_F(UiTest, PanelOverAButtonTakesTheTapUnlessItLetsRaycastsThrough) {
    int clicks = 0;
    ButtonAt("play", {100, 100, 200, 80})->onClick.AddListener([&] { ++clicks; });
    Frames(1);
    Tap({150, 130});
    EXPECT_EQ(clicks, 1);

    // Panel has no click handler, yet as a later sibling covering the button it stops the tap, so
    // the count stays at 1.
    GameObject* panel = Box("panel", {0, 0, 1920, 1080});
    Tap({150, 130});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(TopNames({150, 130}), "panel,play");

    auto* group = panel->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;  // a fading-out panel lets touches reach the menu below
    Tap({150, 130});
    EXPECT_EQ(clicks, 2);

    group->blocksRaycasts = true;
    panel->SetActive(false);
    Tap({150, 130});
    EXPECT_EQ(clicks, 3);
}

}  // namespace
}  // namespace lumo
