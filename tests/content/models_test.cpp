/*
 * Builds a car and a tower and checks, from the world bounds of their renderers, that both rest on
 * the ground at height zero.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "content/models/models.h"
#include "engine/render/render.h"
#include "tests/support/engine_fixture.h"

namespace content {
namespace {

using namespace lumo;
using ModelsTest = test::EngineTest;

TEST_F(ModelsTest, BuiltCarHasNamedPartsOnTheGround) {
    GameObject* car = BuildCar("Car");
    car->transform()->SetPosition({10, 0, 5});
    auto* body = car->transform()->Find("Body");
    ASSERT_NE(body, nullptr);
    EXPECT_NE(body->gameObject()->GetComponent<MeshRenderer>(), nullptr);
    // Starts far above any tyre, so the first wheel replaces it. The car was moved in x and z but
    // not in y, so its lowest tyre must still be at 0.
    float lowest = 1e9f;
    for (const char* w : {"Wheel0", "Wheel1", "Wheel2", "Wheel3"}) {
        Transform* t = car->transform()->Find(w);
        ASSERT_NE(t, nullptr) << w;
        lowest = std::min(lowest, t->Find("Tyre")->gameObject()->GetComponent<MeshRenderer>()->WorldBounds().Min().y);
    }
    EXPECT_NEAR(lowest, 0.0f, 1e-3f);
    Bounds b = BuildBuilding("Tower", {{6, 20, 6}})->transform()->Find("Walls")->gameObject()->GetComponent<MeshRenderer>()->WorldBounds();
    EXPECT_NEAR(b.Min().y, 0.0f, 1e-4f);
    EXPECT_NEAR(b.Max().y, 20.0f, 1e-4f);
}

}  // namespace
}  // namespace content
