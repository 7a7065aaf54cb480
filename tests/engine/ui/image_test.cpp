/*
 * Checks the triangles an Image builds by measuring the mesh instead of listing expected vertices.
 * One test sums triangle areas and finds the lowest x and y for several fill methods, so it sees
 * both how much is covered and on which side. The other reads the height and texture range of a
 * sprite's quad.
 */
#include "tests/engine/ui/ui_fixture.h"

namespace lumo {
namespace {

using test::UiTest;

// Takes vertices three at a time as separate triangles. The absolute value makes winding
// irrelevant, and overlapping triangles are counted twice, so double coverage shows up as too
// large a sum.
float Area(const std::vector<UiVertex>& v) {
    float a = 0;
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        Vec2 p = v[i].position, q = v[i + 1].position, r = v[i + 2].position;
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
}

TEST_F(UiTest, FilledImagesCoverTheirFillAmount) {
    GameObject* go = Box("gauge", {0, 0, 200, 200});
    auto* image = go->GetComponent<Image>();
    image->type = Image::Type::Filled;
    struct Case {
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float fill;
        float minX, minY;  // lower-left of the covered part (rect-local, pivot lower-left)
    };
    using M = Image::FillMethod;
    // Horizontal origin 1 at 0.3 covers the right 60 of 200 units, so minX is 140. Radial origin 2
    // at 0.25 clockwise covers the upper-right quadrant, whose corner is (100, 100).
    const Case cases[] = {
        {M::Horizontal, 0, true, 0.3f, 0, 0},      {M::Horizontal, 1, true, 0.3f, 140, 0},
        {M::Vertical, 0, true, 0.5f, 0, 0},        {M::Vertical, 1, true, 0.25f, 0, 150},
        {M::Radial360, 0, true, 0.25f, 0, 0},      {M::Radial360, 2, true, 0.25f, 100, 100},
        {M::Radial360, 0, false, 0.25f, 100, 0},   {M::Radial360, 1, true, 0.5f, 0, 0},
        {M::Radial360, 0, true, 0.125f, 0, 0},     {M::Radial360, 3, true, 1.0f, 0, 0},
        {M::Radial360, 0, true, 0.0f, 0, 0},
    };
    std::vector<UiVertex> mesh;
    for (const Case& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->SetFillAmount(c.fill);
        // The vector is reused across cases, so triangles left from the previous case would
        // inflate the area.
        image->BuildMesh(mesh);
        std::string what = "method " + std::to_string(int(c.method)) + " origin " + std::to_string(c.origin) +
                           " fill " + std::to_string(c.fill);
        EXPECT_NEAR(Area(mesh), 40000 * c.fill, 1e-1f) << what;
        // Without vertices, x0 and y0 would stay at 1e9.
        if (mesh.empty()) continue;
        float x0 = 1e9f, y0 = 1e9f;
        for (auto& v : mesh) { x0 = std::min(x0, v.position.x); y0 = std::min(y0, v.position.y); }
        EXPECT_NEAR(x0, c.minX, 1e-3f) << what;
        EXPECT_NEAR(y0, c.minY, 1e-3f) << what;
    }
    // An amount above 1 is clamped.
    image->SetFillAmount(7);
    EXPECT_EQ(image->fillAmount, 1.0f);
}

TEST_F(UiTest, ImageMeshMapsTheSpriteAndKeepsItsAspect) {
    auto tex = Texture::Solid(256, 128, Color::White());
    // The region spans texels 64 to 192 of 256, hence u from 0.25 to 0.75 below.
    auto sprite = Sprite::Create(tex, {64, 0, 128, 64}, {0.5f, 0.5f});
    GameObject* go = Box("icon", {0, 0, 400, 400});
    auto* image = go->GetComponent<Image>();
    image->sprite = sprite;
    image->SetNativeSize();
    EXPECT_EQ(GetRect(go)->SizeDelta(), (Vec2{128, 64}));
    GetRect(go)->SetSizeDelta({400, 400});
    image->preserveAspect = true;
    std::vector<UiVertex> mesh;
    image->BuildMesh(mesh);
    ASSERT_EQ(mesh.size(), 6u);
    float y0 = 1e9f, y1 = -1e9f, u0 = 1e9f, u1 = -1e9f;
    for (auto& v : mesh) {
        y0 = std::min(y0, v.position.y); y1 = std::max(y1, v.position.y);
        u0 = std::min(u0, v.uv.x); u1 = std::max(u1, v.uv.x);
    }
    EXPECT_NEAR(y1 - y0, 200, 1e-3f);  // 2:1 sprite in a square: half the height
    EXPECT_NEAR(u0, 0.25f, 1e-6f);
    EXPECT_NEAR(u1, 0.75f, 1e-6f);
}

}  // namespace
}  // namespace lumo
