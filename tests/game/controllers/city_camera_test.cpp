// The city's camera: its views by name and by the C key, on a bare car and camera.
#include "game/controllers/city_camera.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/render/render.h"
#include "tests/support/engine_fixture.h"

namespace {

using lumo::GameObject;
using lumo::Vec3;
using View = CityCamera::View;

class CityCameraTest : public lumo::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        car = GameObject::Create("PlayerCar");
        car->transform()->SetPosition({10, 0, 20});
        GameObject* cam = GameObject::Create("CityCamera");
        cam->AddComponent<lumo::Camera>();
        camera = cam->AddComponent<CityCamera>();
        camera->car = car->transform();
        // The view message names a crossing by its short form, so "crossing D4" has to find the
        // object CrossingD4.
        GameObject::Create("CrossingD4")->transform()->SetPosition({100, 0, 50});
    }
    Vec3 Eye() { return camera->transform()->Position(); }
    // Positions are compared with a tolerance of 0.01, as the eye is the result of float
    // arithmetic.
    static bool Near(Vec3 a, Vec3 b) { return (a - b).Length() < 0.01f; }
    GameObject* car = nullptr;
    CityCamera* camera = nullptr;
};

// The cases share one camera and depend on their order: each wrong name is expected to leave the
// view and eye of the case before it. "crossing Q9" therefore keeps the D4 position, and
// "sideways" keeps the driver's seat.
TEST_F(CityCameraTest, TheMessagePicksAViewByNameAndAWrongNameChangesNothing) {
    struct Case { const char* name; View view; Vec3 eye; const char* warning; };
    // With the car at (10, 0, 20) facing +z, the driver's eye is 1.35 up and 2 ahead, giving z =
    // 22. The chase view is 3 up and 7.5 behind, giving z = 12.5.
    const Case cases[] = {
        {"map", View::Map, {40, 360, -390}, nullptr},
        {"crossing D4", View::Crossing, Vec3{100, 0, 50} + Vec3{-1.5f, 11.0f, -32}, nullptr},
        {"crossing Q9", View::Crossing, Vec3{100, 0, 50} + Vec3{-1.5f, 11.0f, -32}, "no crossing Q9"},
        {"driver", View::Driver, Vec3{10, 1.35f, 22}, nullptr},
        {"sideways", View::Driver, Vec3{10, 1.35f, 22}, "unknown view sideways"},
        {"chase", View::Chase, Vec3{10, 3.0f, 12.5f}, nullptr},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so a warning from an earlier one is not counted again.
        lumo::LogCapture log;
        camera->gameObject()->SendMessage("View", c.name);
        Frames(1);
        EXPECT_EQ(camera->CurrentView(), c.view) << c.name;
        EXPECT_TRUE(Near(Eye(), c.eye)) << c.name;
        if (c.warning) { EXPECT_EQ(log.Count(c.warning), 1) << c.name; }
    }
}

TEST_F(CityCameraTest, CCyclesBehindTheCarTheDriversSeatAndTheMap) {
    Frames(1);
    // The first press leads to the driver's seat, so the camera starts out in the chase view. The
    // fourth press shows that the cycle wraps round; the crossing view is not part of it.
    for (View next : {View::Driver, View::Map, View::Chase, View::Driver}) {
        lumo::Input::Key(lumo::KeyCode::C, true);
        Frames(1);
        // The release gets a frame of its own, so that the next press counts as a new one and not
        // as a key held down.
        lumo::Input::Key(lumo::KeyCode::C, false);
        Frames(1);
        EXPECT_EQ(camera->CurrentView(), next);
    }
}

}  // namespace
