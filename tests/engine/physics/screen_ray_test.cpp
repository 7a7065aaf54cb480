// Picking: a screen point turned into a ray by a camera and cast into the physics world.
#include "engine/render/camera.h"
#include "tests/engine/physics/physics_fixture.h"

namespace lumo {
namespace {

class ScreenRayTest : public test::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Screen::SetSize(800, 600);
        Ground();
        Box("near", {-3, 2, 0}, {2, 4, 2});
        Box("far", {4, 1, 12}, {2, 2, 2});
        Box("behindNear", {-6, 1, 8}, {2, 2, 2});  // hidden behind "near" from the camera
    }
    static Camera* MakeCamera(Vec3 at, Vec3 lookAt) {
        auto* go = GameObject::Create("cam");
        go->transform()->SetPosition(at);
        go->transform()->LookAt(lookAt);
        return go->AddComponent<Camera>();
    }
    // The collider under a screen point, or "" for open sky.
    static std::string Picked(const Camera* cam, Vec2 screen, RaycastHit* hit = nullptr) {
        RaycastHit h;
        if (!Physics::Raycast(cam->ScreenPointToRay(screen), &h)) return "";
        if (hit) *hit = h;
        return h.collider->gameObject()->name();
    }
    static Vec2 OnScreen(const Camera* cam, Vec3 world) {
        Vec3 s = cam->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
};

TEST_F(ScreenRayTest, WideAngleOrthographicAndInsetCamerasPickWhatIsDrawnAtThePoint) {
    Camera* cam = MakeCamera({0, 4, -10}, {0, 1, 4});
    Camera* top = MakeCamera({0, 30, 4}, {0, 0, 4.01f});  // looking straight down
    top->orthographic = true;
    top->orthographicSize = 12;
    Camera* inset = MakeCamera({0, 4, -10}, {0, 1, 4});
    inset->rect = {0.5f, 0.5f, 0.5f, 0.5f};  // the top-right quarter of the screen
    struct Case {
        const char* what;
        Camera* cam;
        Vec3 aim;  // world point whose screen position is picked
        std::string expect;
    };
    const Case cases[] = {
        {"front face of the near box", cam, {-3, 1, -1}, "near"},
        {"far box across the ground", cam, {4, 1, 11}, "far"},
        {"the box in front wins over the one behind it", cam, {-6, 1, 8}, "near"},
        {"the ground between them", cam, {1, 0, 3}, "ground"},
        {"the sky above everything", cam, {0, 40, 200}, ""},
        {"orthographic: top of the far box", top, {4, 2, 12}, "far"},
        {"orthographic: top of the box hidden from the side", top, {-6, 2, 8}, "behindNear"},
        {"orthographic: open ground", top, {0, 0, 4}, "ground"},
        {"inset viewport: the near box", inset, {-3, 1, -1}, "near"},
        {"inset viewport: the far box", inset, {4, 1, 11}, "far"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vec2 point = OnScreen(c.cam, c.aim);
        ASSERT_TRUE(c.cam->PixelRect().Contains(point)) << point.x << "," << point.y;
        RaycastHit hit;
        EXPECT_EQ(Picked(c.cam, point, &hit), c.expect);
        if (c.expect != "near" || c.aim.z != -1) continue;
        // Hitting the face that was aimed at: the point is on it, facing the camera.
        EXPECT_NEAR(Vec3::Distance(hit.point, c.aim), 0, 1e-3f);
        EXPECT_NEAR(Vec3::Distance(hit.normal, {0, 0, -1}), 0, 1e-4f);
    }
    // Layers still filter picks: with the near box masked out, the ray reaches the one behind.
    GameObject::Find("near")->SetLayer(8);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay(OnScreen(cam, {-6, 1, 8})), &hit, Physics::kInfinity,
                                 LayerMask::kDefaultRaycastLayers & ~(1u << 8)));
    EXPECT_EQ(hit.collider->gameObject()->name(), "behindNear");
}

}  // namespace
}  // namespace lumo
