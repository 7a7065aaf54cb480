// The car's dust plays while it moves faster than a walk, however it is moved.
#include "game/controllers/dust_while_driving.h"

#include <gtest/gtest.h>

#include "engine/render/render.h"
#include "tests/support/engine_fixture.h"

namespace {

using lumo::GameObject;

class DustTest : public lumo::test::EngineTest {};

// The car has no rigid body here and is moved by its transform alone, so its speed has to come
// from the change of position.
TEST_F(DustTest, PlaysAboveAWalkAndStopsBelowIt) {
    GameObject* car = GameObject::Create("car");
    auto* dust = GameObject::Create("dust", car->transform())->AddComponent<lumo::ParticleSystem>();
    car->AddComponent<DustWhileDriving>()->dust = dust;
    Frames(1);
    struct Step { float metresPerSecond; bool plays; };
    // The factors 1.1 and 0.9 lie close on either side of the threshold, and the last step checks
    // that the dust starts again after a standstill.
    for (Step s : {Step{10, true}, Step{DustWhileDriving::kWalkSpeed * 1.1f, true}, Step{DustWhileDriving::kWalkSpeed * 0.9f, false},
                   Step{0, false}, Step{6, true}}) {
        for (int i = 0; i < 3; ++i) {
            // Speed times frame length is the distance for one frame.
            car->transform()->SetPosition(car->transform()->Position() + lumo::Vec3{0, 0, s.metresPerSecond * float(kFrame)});
            Frames(1);
        }
        EXPECT_EQ(dust->IsPlaying(), s.plays) << s.metresPerSecond;
    }
}

}  // namespace
