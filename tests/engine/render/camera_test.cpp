/*
 * Checks the mapping between world points, screen pixels and rays for perspective and orthographic
 * cameras, and which camera counts as the main one. Each test fixes the screen size first, because
 * the expected pixels are worked out from it. Screen points have their origin at the bottom left,
 * and their z is the distance along the camera's forward axis.
 */
#include <gtest/gtest.h>

#include "engine/render/render.h"
#include "tests/support/engine_fixture.h"

namespace lumo {
namespace {

class CameraTest : public test::EngineTest {
protected:
    Camera* MakeCamera(const char* name, Vec3 pos, Vec3 euler) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        go->transform()->SetEulerAngles(euler);
        return go->AddComponent<Camera>();
    }
};

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(CameraTest, PerspectiveProjectsCentreAndEdgesAndRoundTrips) {
    Screen::SetSize(800, 600);
    Camera* cam = MakeCamera("Cam", {1, 2, 3}, {0, 90, 0});  // looking along +x
    cam->fieldOfView = 90;
    // Straight ahead lands in the middle of the screen, z = distance.
    ExpectNear(cam->WorldToScreenPoint({11, 2, 3}), {400, 300, 10});
    // 45 degrees up with a 90 degree vertical field of view: the top edge.
    ExpectNear(cam->WorldToScreenPoint({11, 12, 3}), {400, 600, 10});
    // Camera right is world -z when looking along +x.
    EXPECT_GT(cam->WorldToScreenPoint({11, 2, 1}).x, 400);
    // All three points have x above the camera's 1, so they lie in front of it. The way back needs
    // the z that WorldToScreenPoint returned, since a pixel alone gives only a direction.
    for (Vec3 p : {Vec3{5, 1, 4}, Vec3{20, -3, -2}, Vec3{2, 2.5f, 3.2f}}) {
        Vec3 s = cam->WorldToScreenPoint(p);
        ExpectNear(cam->ScreenToWorldPoint(s), p);
    }
}

TEST_F(CameraTest, ScreenPointToRayPassesThroughThePoint) {
    Screen::SetSize(1280, 720);
    Camera* cam = MakeCamera("Cam", {0, 10, -10}, {45, 0, 0});
    Vec3 target{3, 0, 2};
    Vec3 s = cam->WorldToScreenPoint(target);
    // Only the pixel is passed on; the depth in s.z is dropped, so the ray has to find the target
    // by direction alone.
    Ray ray = cam->ScreenPointToRay({s.x, s.y});
    EXPECT_NEAR(ray.direction.Length(), 1.0f, 1e-4f);
    // Measured from the ray's own origin, not from the camera. At about 16 units a small error in
    // direction grows, hence the wider tolerance below.
    float d = Vec3::Distance(ray.origin, target);
    ExpectNear(ray.GetPoint(d), target, 2e-2f);
    // The ray starts on the near plane.
    EXPECT_NEAR(Vec3::Dot(ray.origin - cam->transform()->Position(), cam->transform()->Forward()), cam->nearClipPlane, 1e-3f);
}

TEST_F(CameraTest, OrthographicUsesSizeAndParallelRays) {
    Screen::SetSize(400, 200);
    Camera* cam = MakeCamera("Map", {0, 50, 0}, {90, 0, 0});  // looking down
    cam->orthographic = true;
    cam->orthographicSize = 10;
    // Half height 10 units, half width 20 (aspect 2); +z is screen up when looking down.
    ExpectNear(cam->WorldToScreenPoint({20, 0, 10}), {400, 200, 50});
    // The two opposite corners of the screen must give the same direction; only the origins
    // differ.
    Ray a = cam->ScreenPointToRay({0, 0}), b = cam->ScreenPointToRay({400, 200});
    ExpectNear(a.direction, {0, -1, 0});
    ExpectNear(b.direction, {0, -1, 0});
    // The bottom left pixel is half a width (20) and half a height (10) from the centre, and the
    // origin lies one near distance below the camera.
    ExpectNear(a.origin, {-20, 50 - cam->nearClipPlane, -10});
}

TEST_F(CameraTest, ViewportRectMapsIntoItsPartOfTheScreen) {
    Screen::SetSize(1000, 500);
    Camera* cam = MakeCamera("Corner", {0, 0, 0}, {0, 0, 0});
    // Fractions of the screen: x is 0.75 x 1000 = 750, y is 0.5 x 500 = 250, and both sides come
    // to 250 pixels. The centre is then 750 + 125 = 875 and 250 + 125 = 375.
    cam->rect = {0.75f, 0.5f, 0.25f, 0.5f};
    EXPECT_EQ(cam->PixelRect(), (Rect{750, 250, 250, 250}));
    ExpectNear(cam->WorldToScreenPoint({0, 0, 5}), {875, 375, 5});
    // Taken from the camera's own 250 x 250 pixels, not from the screen, which would give 2.
    EXPECT_FLOAT_EQ(cam->Aspect(), 1.0f);
}

TEST_F(CameraTest, MainPrefersTheTaggedCameraAndSkipsInactiveOnes) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* first = MakeCamera("First", {}, {});
    Camera* tagged = MakeCamera("Tagged", {}, {});
    EXPECT_EQ(Camera::Main(), first);
    tagged->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), tagged);
    tagged->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), first);
    first->SetEnabled(false);
    // One camera sits on an inactive object and the other is itself disabled; either is enough to
    // be passed over.
    EXPECT_EQ(Camera::Main(), nullptr);

    tagged->gameObject()->SetActive(true);
    first->SetEnabled(true);
    // Puts First behind Tagged in the list although it was created earlier, so the order goes by
    // depth.
    first->depth = 5;
    auto all = Camera::AllCameras();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], tagged);
    GameObject::Destroy(tagged->gameObject());
    // Lets a frame pass so the destroy has taken effect before the main camera is looked up again.
    Frames(1);
    EXPECT_EQ(Camera::Main(), first);
}

}  // namespace
}  // namespace lumo
