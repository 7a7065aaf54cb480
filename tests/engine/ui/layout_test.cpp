/*
 * Checks where rect transforms end up on screen and what flows down the UI tree. The tests set
 * anchors, pivots, sizes, rotation or scale on objects under the fixture's canvas, then compare
 * the resulting screen rectangle with hand-computed numbers, mostly without running a frame in
 * between. The rest cover the canvas scale factor, the way canvas groups combine through their
 * parents, and tweens that write to UI values and end with their target.
 */
#include <cmath>
#include <optional>

#include "tests/engine/ui/ui_fixture.h"

namespace lumo {
namespace {

using test::UiTest;

// Compares the four fields separately with a tolerance of a thousandth, so a failure names the
// field that is off; the label tells which table row it came from.
void ExpectRect(Rect got, Rect want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
    EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
}

TEST_F(UiTest, AnchorsAndOffsetsGiveScreenRects) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot;
        Vec2 anchored, sizeDelta;
        std::optional<std::pair<Vec2, Vec2>> offsets;  // min, max; set after the rest
        Rect parent;                                    // in the canvas, lower-left anchored
        Rect want;
    };
    const Rect full{0, 0, 1920, 1080};
    const Rect panel{100, 200, 800, 400};
    // Each wanted rect is the anchor point in the parent, plus the anchored position, minus pivot
    // times size. For "centred" that is 960 - 50 = 910 and 540 - 25 = 515. Where the anchors are
    // apart, sizeDelta is added to the span between them: "in a panel, right column" is 400 - 20 =
    // 380 high and starts 10 above the panel's bottom, at 210.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {}, full, {910, 515, 100, 50}},
        {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {20, 30}, {200, 100}, {}, full, {20, 30, 200, 100}},
        {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100}, {}, full, {1810, 970, 100, 100}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {}, full, full},
        {"inset left and right", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {{{50, 0}, {-50, 0}}}, full, {50, 0, 1820, 1080}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120}, {}, full, {0, 960, 1920, 120}},
        {"middle half", {0.25f, 0.5f}, {0.75f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 40}, {}, full, {480, 520, 960, 40}},
        {"pivot off centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 50}, {}, full, {960, 490, 100, 50}},
        {"in a panel, centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 0}, {100, 100}, {}, panel, {460, 350, 100, 100}},
        {"in a panel, stretched with offsets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {{{10, 20}, {-30, -40}}}, panel,
         {110, 220, 760, 340}},
        {"in a panel, right column", {1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {200, -20}, {}, panel, {700, 210, 200, 380}},
    };
    for (const Case& c : cases) {
        GameObject* parent = CreateUIObject("parent", canvas->transform());
        Place(parent, c.parent);
        GameObject* go = CreateUIObject("rect", parent->transform());
        RectTransform* rt = GetRect(go);
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetAnchoredPosition(c.anchored);
        rt->SetSizeDelta(c.sizeDelta);
        // Offsets move the edges and so change both position and size, which is why they come
        // after the other setters. With offsets (10, 20) and (-30, -40), the 800x400 panel leaves
        // 760x340. Reading them back shows that setting the max leaves the min alone.
        if (c.offsets) {
            rt->SetOffsetMin(c.offsets->first);
            rt->SetOffsetMax(c.offsets->second);
            EXPECT_EQ(rt->OffsetMin(), c.offsets->first) << c.what;
            EXPECT_EQ(rt->OffsetMax(), c.offsets->second) << c.what;
        }
        ExpectRect(rt->ScreenRect(), c.want, c.what);
        EXPECT_TRUE(rt->ContainsScreenPoint(c.want.Center())) << c.what;
        // One unit left of the rect must miss, which catches a hit test that is too wide.
        EXPECT_FALSE(rt->ContainsScreenPoint({c.want.x - 1, c.want.y})) << c.what;
    }
}

TEST(CanvasScalerTest, ScaleFactorBlendsWidthAndHeightInLogSpace) {
    struct Case {
        int w, h;
        float match, want;
    };
    // The expected values imply a default reference size of 1920x1080. For 1080x2400 the ratios
    // are 0.5625 and 2.2222; halfway in log space is the square root of their product, sqrt(1.25)
    // = 1.1180, while a plain average would give 1.39. At 960x540 both ratios are 0.5, so the
    // match value makes no difference.
    const Case cases[] = {
        {1920, 1080, 0.0f, 1.0f},    {1920, 1080, 1.0f, 1.0f},
        {1080, 2400, 0.0f, 0.5625f}, {1080, 2400, 1.0f, 2.2222f}, {1080, 2400, 0.5f, 1.1180f},
        {2400, 1080, 0.0f, 1.25f},   {2400, 1080, 1.0f, 1.0f},    {2400, 1080, 0.5f, 1.1180f},
        {960, 540, 0.3f, 0.5f},      {2400, 1080, 7.0f, 1.0f},  // match clamped to 1
    };
    CanvasScaler s;
    for (const Case& c : cases) {
        s.matchWidthOrHeight = c.match;
        EXPECT_NEAR(s.ComputeScaleFactor(c.w, c.h), c.want, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
    }
    // In this mode the screen size is ignored and the set factor is returned as it is.
    s.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    s.scaleFactor = 2;
    EXPECT_EQ(s.ComputeScaleFactor(1080, 2400), 2.0f);
}

TEST_F(UiTest, CanvasFollowsScreenSizeAtOnce) {
    RectTransform* root = GetRect(canvas);
    GameObject* bar = CreateUIObject("bar", canvas->transform());
    GetRect(bar)->SetAnchors({0, 1}, {1, 1});
    GetRect(bar)->SetPivot({0.5f, 1});
    GetRect(bar)->SetSizeDelta({0, 100});

    // The rects are read before any frame runs, so the new size must take effect on the next read
    // and not wait for an update. At scale 0.5625 the canvas is 2400 / 0.5625 = 4266.667 units
    // high, and the bar's 100 units become 56.25 pixels below the top edge at 2400.
    Screen::SetSize(1080, 2400);  // portrait, width matched: 0.5625
    ExpectRect(root->GetRect(), {-960, -2133.333f, 1920, 4266.667f}, "canvas units");
    ExpectRect(root->ScreenRect(), {0, 0, 1080, 2400}, "canvas on screen");
    ExpectRect(GetRect(bar)->ScreenRect(), {0, 2343.75f, 1080, 56.25f}, "bar keeps 100 units");
    Frames(1);
    EXPECT_NEAR(canvas->GetComponent<Canvas>()->ScaleFactor(), 0.5625f, 1e-6f);
}

TEST_F(UiTest, RotationAndScaleMoveTheCorners) {
    GameObject* go = CreateUIObject("r", canvas->transform());
    RectTransform* rt = GetRect(go);
    rt->SetSizeDelta({100, 50});
    // Turning the 100x50 rect about its centre (960, 540) swaps its sides, so its screen rectangle
    // is 50x100 from (935, 490). The lower-left corner, (-50, -25) from the pivot, turns to (25,
    // -50), which is (985, 490) on screen.
    rt->SetLocalEulerAngles({0, 0, 90});
    ExpectRect(rt->ScreenRect(), {935, 490, 50, 100}, "quarter turn");
    Vec3 c[4];
    rt->GetWorldCorners(c);  // lower-left corner of the rect now points down-right
    EXPECT_NEAR(c[0].x, 985, 1e-3f);
    EXPECT_NEAR(c[0].y, 490, 1e-3f);
    EXPECT_TRUE(rt->ContainsScreenPoint({960, 580}));
    EXPECT_FALSE(rt->ContainsScreenPoint({1000, 540}));  // inside the unturned rect only

    rt->SetLocalEulerAngles({0, 0, 0});
    // Scaling also works about the central pivot: 200 wide from 860, 25 high from 527.5.
    rt->SetLocalScale({2, 0.5f, 1});
    ExpectRect(rt->ScreenRect(), {860, 527.5f, 200, 25}, "scaled");
    // At scale 0 the rect has no area, so even the point at its pivot must miss.
    rt->SetLocalScale({0, 0, 0});
    EXPECT_FALSE(rt->ContainsScreenPoint({960, 540}));  // popped-in buttons start at scale 0
}

TEST_F(UiTest, AnchoredPositionSurvivesResizeAndHonoursDirectWrites) {
    GameObject* parent = CreateUIObject("parent", canvas->transform());
    Place(parent, {0, 0, 400, 400});
    GameObject* child = CreateUIObject("child", parent->transform());
    RectTransform* rt = GetRect(child);
    // The child hangs from the parent's upper-right corner, so its lower-left is 400 - 10 - 50 =
    // 340 on both axes.
    rt->SetAnchors({1, 1}, {1, 1});
    rt->SetPivot({1, 1});
    rt->SetSizeDelta({50, 50});
    rt->SetAnchoredPosition({-10, -10});
    ExpectRect(rt->ScreenRect(), {340, 340, 50, 50}, "top-right");

    GetRect(parent)->SetSizeDelta({600, 500});  // the child follows its anchor
    ExpectRect(rt->ScreenRect(), {540, 440, 50, 50}, "parent grew");
    EXPECT_EQ(rt->AnchoredPosition(), (Vec2{-10, -10}));

    // A panel puts its frame at local (0, 0): the parent's pivot (its lower-left corner).
    child->transform()->SetLocalPosition({0, 0, 0});
    ExpectRect(rt->ScreenRect(), {-50, -50, 50, 50}, "local write");
    // The anchor now lies at (600, 500) from the parent's pivot, so a pivot at local (0, 0) reads
    // back as that distance negated.
    EXPECT_EQ(rt->AnchoredPosition(), (Vec2{-600, -500}));

    // Re-parenting without keeping the world pose keeps the layout values.
    GameObject* other = CreateUIObject("other", canvas->transform());
    Place(other, {1000, 0, 100, 100});
    rt->SetAnchoredPosition({-10, -10});
    // With false, the anchored position is kept and the screen position changes: 1100 - 10 - 50 =
    // 1040 across and 100 - 10 - 50 = 40 up.
    child->transform()->SetParent(other->transform(), false);
    ExpectRect(rt->ScreenRect(), {1040, 40, 50, 50}, "re-parented");
}

TEST_F(UiTest, CanvasGroupAlphaMultipliesDownTheTree) {
    GameObject* a = CreateUIObject("a", canvas->transform());
    GameObject* b = CreateUIObject("b", a->transform());
    GameObject* c = CreateUIObject("c", b->transform());
    auto* ga = a->AddComponent<CanvasGroup>();
    auto* gb = b->AddComponent<CanvasGroup>();
    auto* gc = c->AddComponent<CanvasGroup>();
    auto* image = c->AddComponent<Image>();
    image->color = Color{1, 1, 1, 0.5f};
    struct Case {
        float a, b, c;
        bool cIgnoresParents, bDisabled;
        float want;
    };
    // Alphas multiply from the object up to the root: 0.5 * 0.5 * 0.8 = 0.2. Ignoring parents
    // stops the walk at c and leaves 0.8, while a disabled b is only left out, giving 0.5 * 0.8 =
    // 0.4.
    const Case cases[] = {
        {1, 1, 1, false, false, 1},       {0.5f, 0.5f, 1, false, false, 0.25f},
        {0.5f, 0.5f, 0.8f, false, false, 0.2f}, {0.5f, 0.5f, 0.8f, true, false, 0.8f},
        {0.5f, 0.5f, 0.8f, false, true, 0.4f},  {0, 1, 1, false, false, 0},
    };
    for (const Case& k : cases) {
        ga->alpha = k.a;
        gb->alpha = k.b;
        gc->alpha = k.c;
        gc->ignoreParentGroups = k.cIgnoresParents;
        gb->SetEnabled(!k.bDisabled);
        EXPECT_NEAR(CanvasGroup::EffectiveAlpha(c), k.want, 1e-6f);
        // The image's own alpha of 0.5 is multiplied in on top of the groups.
        EXPECT_NEAR(image->DrawColor().a, k.want * 0.5f, 1e-6f);
    }
    gb->SetEnabled(true);
    gc->ignoreParentGroups = false;
    // Interactable and blocksRaycasts follow the same chain as alpha. A parent's false reaches c
    // until c ignores its parents, after which only c's own flags count; b still answers for
    // itself.
    ga->interactable = false;
    EXPECT_FALSE(CanvasGroup::EffectiveInteractable(c));
    gc->ignoreParentGroups = true;
    EXPECT_TRUE(CanvasGroup::EffectiveInteractable(c));
    gb->blocksRaycasts = false;
    EXPECT_TRUE(CanvasGroup::EffectiveBlocksRaycasts(c));
    EXPECT_FALSE(CanvasGroup::EffectiveBlocksRaycasts(b));
}

TEST_F(UiTest, UiTweensDriveValuesAndStopWithTheirTarget) {
    GameObject* go = CreateUIObject("panel", canvas->transform());
    auto* group = go->AddComponent<CanvasGroup>();
    group->alpha = 0;
    TweenAlpha(group, 1, 0.5f).SetEase(Ease::Linear);
    TweenAnchorPos(GetRect(go), {100, -50}, 0.5f).SetEase(Ease::Linear);
    RunFor(0.25);
    // The tolerance is loose because time advances in whole frames and need not stop at exactly
    // 0.25.
    EXPECT_NEAR(group->alpha, 0.5f, 0.05f);
    // The total of 0.55 passes the 0.5 duration, so the values must land exactly on the target
    // without overshooting.
    RunFor(0.3);
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(GetRect(go)->AnchoredPosition(), (Vec2{100, -50}));

    // This tween lasts a full second, so being inactive after 0.2 can only come from the destroyed
    // target, not from running out.
    Tween t = TweenAlpha(group, 0, 1.0f);
    GameObject::Destroy(go);
    RunFor(0.2);
    EXPECT_FALSE(t.IsActive());
}

}  // namespace
}  // namespace lumo
