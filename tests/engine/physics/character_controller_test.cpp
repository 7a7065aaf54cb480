#include <cmath>

#include "tests/engine/physics/physics_fixture.h"

namespace lumo {
namespace {

class MoverTest : public test::PhysicsTest {
protected:
    static constexpr float kDt = 0.02f;
    static constexpr float kGravity = 9.8f;
    CharacterController* cc = nullptr;
    float fallSpeed = 0;

    CharacterController* Walker(Vec3 feet) {
        auto* go = GameObject::Create("walker");
        go->transform()->SetPosition(feet);
        cc = go->AddComponent<CharacterController>();
        cc->SetCenter({0, 1, 0});  // origin at the feet, as the runner's rig has it
        return cc;
    }
    // The caller drives the fall, as the runner does: speed resets on the ground.
    uint32_t Walk(Vec3 velocity) {
        if (cc->IsGrounded()) fallSpeed = 0;
        else fallSpeed -= kGravity * kDt;
        return cc->Move({velocity.x * kDt, fallSpeed * kDt, velocity.z * kDt});
    }
    float Feet() const { return cc->transform()->Position().y; }
    float Z() const { return cc->transform()->Position().z; }

    static MeshCollider* Slope(float degrees, float fromZ, float length) {
        float rise = length * std::tan(degrees * kDeg2Rad);
        auto* m = GameObject::Create("slope")->AddComponent<MeshCollider>();
        m->SetMesh({{-3, 0, fromZ}, {3, 0, fromZ}, {-3, rise, fromZ + length}, {3, rise, fromZ + length}}, {0, 2, 1, 1, 2, 3});
        return m;
    }
};

TEST_F(MoverTest, WalksUpASlopeAcrossThePlateauAndFallsOffTheLedgeUnderGravity) {
    Ground();
    float rise = 10 * std::tan(30 * kDeg2Rad);  // 5.77 at z 12
    Slope(30, 2, 10);
    Box("plateau", {0, rise / 2, 14}, {6, rise, 4});  // top at the slope's end, ledge at z 16
    Walker({0, 0.1f, -2});
    bool checkedSlope = false, checkedPlateau = false;
    std::vector<float> airborne;  // feet heights of steps that touched nothing
    for (int i = 0; i < 400 && Z() < 30; ++i) {
        uint32_t flags = Walk({0, 0, 3});
        float z = Z();
        if (!checkedSlope && z > 7) {
            // On the slope the feet follow its surface, a skin width above it.
            EXPECT_NEAR(Feet(), (z - 2) * std::tan(30 * kDeg2Rad), 0.25f);
            EXPECT_TRUE(cc->IsGrounded());
            checkedSlope = true;
        }
        if (!checkedPlateau && z > 13.5f) {
            EXPECT_NEAR(Feet(), rise + cc->SkinWidth(), 0.02f);
            checkedPlateau = true;
        }
        if (z > 16.7f && flags == kCollisionNone) airborne.push_back(Feet());
    }
    ASSERT_TRUE(checkedSlope && checkedPlateau);
    // Off the ledge the mover falls exactly as the displacement says: each step's change
    // of fall speed is 9.8 m/s^2 times the step.
    ASSERT_GT(airborne.size(), 20u);
    for (size_t i = 2; i < airborne.size(); ++i) {
        float accel = (airborne[i] - 2 * airborne[i - 1] + airborne[i - 2]) / (kDt * kDt);
        EXPECT_NEAR(accel, -kGravity, 0.05f) << "step " << i;
    }
    // And it lands on the ground, grounded again, a skin width up.
    for (int i = 0; i < 100; ++i) Walk({0, 0, 0});
    EXPECT_TRUE(cc->IsGrounded());
    EXPECT_NEAR(Feet(), cc->SkinWidth(), 0.02f);
}

TEST_F(MoverTest, StepOffsetAndSlopeLimitDecideWhatCanBeClimbed) {
    struct Case {
        const char* what;
        float stepHeight;   // a box step, or 0 for a slope
        float slopeDegrees;
        bool climbs;
    };
    for (Case c : {Case{"step under the offset", 0.2f, 0, true}, Case{"step over the offset", 0.6f, 0, false},
                   Case{"walkable slope", 0, 30, true}, Case{"slope past the limit", 0, 60, false}}) {
        SCOPED_TRACE(c.what);
        Engine::Reset();
        fallSpeed = 0;
        Ground();
        if (c.stepHeight > 0) Box("step", {0, c.stepHeight / 2, 6}, {6, c.stepHeight, 8});  // front face at z 2
        else Slope(c.slopeDegrees, 2, 8);
        Walker({0, 0.1f, 0});
        for (int i = 0; i < 100; ++i) Walk({0, 0, 3});
        if (c.climbs) {
            EXPECT_GT(Z(), 5);
            EXPECT_GT(Feet(), 0.15f);
        } else {
            EXPECT_LT(Z(), 2.5f);  // held at the foot
            EXPECT_LT(Feet(), 0.5f);
        }
    }
}

TEST_F(MoverTest, SlidesAlongAWallAndReportsSideHits) {
    Ground();
    Box("wall", {0, 1, 3}, {20, 2, 1});  // face at z 2.5
    Walker({0, 0.1f, 0});
    uint32_t flags = 0;
    for (int i = 0; i < 50; ++i) flags |= Walk({3, 0, 3});  // diagonally into the wall
    EXPECT_TRUE(flags & kCollisionSides);
    // Pressed against the wall (radius 0.5 + skin short of it), still moving along x.
    EXPECT_NEAR(Z(), 2.5f - 0.5f - cc->SkinWidth(), 0.02f);
    EXPECT_GT(cc->transform()->Position().x, 2.5f);
    EXPECT_TRUE(cc->IsGrounded());
}

TEST_F(MoverTest, JumpingIntoACeilingReportsAbove) {
    Ground();
    Box("ceiling", {0, 3, 0}, {6, 1, 6});  // underside at 2.5
    Walker({0, 0.1f, 0});
    uint32_t flags = cc->Move({0, 1.0f, 0});
    EXPECT_TRUE(flags & kCollisionAbove);
    EXPECT_NEAR(Feet() + 2, 2.5f - cc->SkinWidth(), 0.02f);
}

}  // namespace
}  // namespace lumo
