/*
 * Checks that key presses reach a car's inputs through the source function given to
 * SetInputSource, and that a car whose source is null stays still while W is held.
 */
#include "engine/input/input.h"
#include "game/input/vehicle_keyboard.h"
#include "tests/game/drive_fixture.h"

namespace game_test {
namespace {

using lumo::Input;
using lumo::KeyCode;
using lumo::VehicleInput;

using VehicleKeyboardTest = DriveTest;

TEST_F(VehicleKeyboardTest, TheKeyMapDrivesACarThatTakesIt) {
    Ground(1000);
    MakeCar();
    car->SetInputSource(KeyboardVehicleInput);
    struct Case {
        std::vector<KeyCode> keys;
        VehicleInput expect;
    };
    for (const Case& c : {Case{{KeyCode::W}, {1, 0, 0, 0}}, Case{{KeyCode::DownArrow}, {0, 1, 0, 0}},
                          Case{{KeyCode::A, KeyCode::J}, {0, 0, 1, -1}}, Case{{KeyCode::D, KeyCode::Space}, {0, 0, 1, 1}},
                          Case{{}, {0, 0, 0, 0}}}) {
        for (KeyCode k : c.keys) Input::Key(k, true);
        // The source is read while the simulation steps, so the key change shows in car->Input()
        // only after them.
        Steps(2);
        const VehicleInput& got = car->Input();
        EXPECT_EQ(got.throttle, c.expect.throttle);
        EXPECT_EQ(got.brake, c.expect.brake);
        EXPECT_EQ(got.handbrake, c.expect.handbrake);
        EXPECT_EQ(got.steer, c.expect.steer);
        // Releasing the keys keeps one case out of the next; the last case, with no keys, then
        // expects four zeros.
        for (KeyCode k : c.keys) Input::Key(k, false);
    }
}

TEST_F(VehicleKeyboardTest, ACarWithoutASourceIgnoresTheKeyboard) {
    Ground(1000);
    MakeCar();
    car->SetInputSource(nullptr);
    Input::Key(KeyCode::W, true);
    Drive(1);
    EXPECT_EQ(car->Input().throttle, 0);
    EXPECT_LT(car->SpeedKmh(), 0.5f);
    Input::Key(KeyCode::W, false);
}

}  // namespace
}  // namespace game_test
