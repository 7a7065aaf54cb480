/*
 * Checks the chase camera on a driven car: the pose it settles into, and that it rests while time
 * is stopped. DriveTest supplies the ground, the car and the pedals that Drive reads. SetCar has
 * to be called before driving, as it tells the rig which transform to follow.
 */
#include "game/controllers/car_follow_camera.h"
#include "tests/game/drive_fixture.h"

namespace game_test {
namespace {

using lumo::GameObject;
using lumo::Vec3;

using CarFollowCameraTest = DriveTest;

TEST_F(CarFollowCameraTest, SitsBehindAndAboveTheCarLookingAtIt) {
    Ground(1000);
    MakeCar();
    auto* camera = GameObject::Create("camera");
    auto* rig = camera->AddComponent<CarFollowCamera>();
    rig->SetCar(car->transform());
    // Four seconds of turning swing the car away from its first heading, and three straight ones
    // let the rig settle behind the new one.
    pedals.throttle = 1;
    pedals.steer = 0.3f;
    Drive(4);
    pedals.steer = 0;
    Drive(3);
    Vec3 toCar = Pos() - camera->transform()->Position();
    Vec3 carFwd = car->transform()->Forward();
    // A dot product of unit vectors is the cosine of the angle between them: 0.7 allows about 45
    // degrees, and 0.95 below about 18.
    EXPECT_GT(Vec3::Dot(toCar.Normalized(), carFwd), 0.7f);       // behind
    EXPECT_GT(camera->transform()->Position().y, Pos().y + 1.5f);  // above
    EXPECT_GT(Vec3::Dot(camera->transform()->Forward(), toCar.Normalized()), 0.95f);
    // The height is left out, so only the distance along the ground is compared with the setting.
    float d = Vec3{toCar.x, 0, toCar.z}.Length();
    EXPECT_NEAR(d, rig->Settings().distance, 1.5f);
}

TEST_F(CarFollowCameraTest, StandsStillWhileTimeIsStopped) {
    Ground(1000);
    MakeCar();
    auto* rig = GameObject::Create("camera")->AddComponent<CarFollowCamera>();
    rig->SetCar(car->transform());
    pedals.throttle = 1;
    Drive(2);
    Vec3 before = rig->transform()->Position();
    lumo::Time::SetTimeScale(0);
    // The car jumps 20 units aside at time scale 0, so a rig that still followed would visibly
    // move.
    car->transform()->SetPosition(Pos() + Vec3{20, 0, 0});
    Drive(1);
    EXPECT_EQ(rig->transform()->Position(), before);
    lumo::Time::SetTimeScale(1);
}

}  // namespace
}  // namespace game_test
