/*
 * Checks ray, overlap, sphere check and sphere cast queries against distances and normals worked
 * out from the shapes' geometry. The fixture builds one fixed scene before each of its tests, and
 * the expected values depend on those positions, so moving a shape there means recalculating them.
 * Later tests move, disable, resize or reparent colliders and query again, often with no physics
 * step between, to show that a query picks up pending changes itself. The very large floor is
 * tested in a scene of its own.
 */
#include <cmath>

#include "tests/engine/physics/physics_fixture.h"

namespace lumo {
namespace {

// Shapes stand apart so that a ray or sphere in the tests meets just the ones it names. A shape
// added here can change the results of several tests at once.
class QueryTest : public test::PhysicsTest {
protected:
    static constexpr int kEnemyLayer = 8;
    // Height gained per metre along z, about 0.577. Both the mesh and the expected distances use
    // it, so they cannot drift apart.
    float slopeRise = std::tan(30 * kDeg2Rad);
    // The base set-up runs first, before the layer is named and the scene's objects are created.
    void SetUp() override {
        PhysicsTest::SetUp();
        LayerMask::SetLayerName(kEnemyLayer, "Enemys");
        Box("ground", {0, -0.5f, 0}, {40, 1, 40});                      // top at y 0
        Box("wall", {5, 1, 0}, {1, 2, 4});                              // faces at x 4.5 and 5.5
        // A pitch of -20 degrees raises the +z end, so the top face's normal leans towards -z.
        auto* ramp = Box("ramp", {-10, 0, 0}, {4, 1, 10});              // a box tilted 20 degrees
        ramp->transform()->SetRotation(Quat::Euler(-20, 0, 0));
        auto* slope = GameObject::Create("slope")->AddComponent<MeshCollider>();  // 30 degrees, from z 10
        float l = 10;
        // The winding gives normals that point up and towards -z. The surface height at a given z
        // is (z - 10) * slopeRise, for example 1.155 at z 12.
        slope->SetMesh({{-2, 0, 10}, {2, 0, 10}, {-2, l * slopeRise, 10 + l}, {2, l * slopeRise, 10 + l}},
                       {0, 2, 1, 1, 2, 3});
        Trigger("zone", {0, 1, -5}, {2, 2, 2});
        Box("enemy", {-5, 1, 0}, {1, 1, 1})->gameObject()->SetLayer(kEnemyLayer);
        auto* ball = GameObject::Create("ball");
        // Centre 5 m along z with radius 1, so a ray from z 0 at the same height meets it at 4.
        ball->transform()->SetPosition({0, 1, 5});
        ball->AddComponent<SphereCollider>()->SetRadius(1);
        auto* log = GameObject::Create("log");  // a capsule lying along x, from x -4.5 to -1.5
        log->transform()->SetPosition({-3, 0.5f, -12});
        auto* capsule = log->AddComponent<CapsuleCollider>();
        capsule->SetDirection(0);
        // The height includes both rounded ends: 3 in all with radius 0.5 puts the end centres at
        // x -4 and -2.
        capsule->SetHeight(3);
        capsule->SetRadius(0.5f);
    }
    // Joins names in the order the query returned them, so comparing the text checks the order as
    // well as the set.
    static std::string Names(const std::vector<Collider*>& cs) {
        std::string out;
        for (Collider* c : cs) out += (out.empty() ? "" : ",") + c->gameObject()->name();
        return out;
    }
};

// Runs one table of cases through three kinds of query. Cases that find nothing leave the distance
// and normal at their defaults, since these are not compared.
TEST_F(QueryTest, RaysAndSpheresAgainstBoxesSlopesTriggersAndLayers) {
    constexpr auto Ignore = QueryTriggerInteraction::Ignore;
    constexpr auto Global = QueryTriggerInteraction::UseGlobal;
    const uint32_t all = LayerMask::kDefaultRaycastLayers;
    const uint32_t noEnemies = all & ~(1u << kEnemyLayer);
    // Looks the layer up by the name given in SetUp, so this also checks that the name leads to
    // bit 8.
    const uint32_t enemies = LayerMask::GetMask({"Enemys"});
    const float c30 = std::cos(30 * kDeg2Rad), s30 = std::sin(30 * kDeg2Rad);
    const float c20 = std::cos(20 * kDeg2Rad), s20 = std::sin(20 * kDeg2Rad);
    enum Kind { kRay, kOverlap, kCheck };
    struct Case {
        const char* what;
        Kind kind;
        Vec3 origin;
        Vec3 dir;          // rays
        float range;       // ray max distance or sphere radius
        uint32_t mask;
        QueryTriggerInteraction triggers;
        std::string expect;  // collider names, "" for none
        float distance = 0;
        Vec3 normal{};
    };
    const float inf = Physics::kInfinity;
    // For the tilted box, half its thickness measured straight up is 0.5 / cos 20 = 0.532, so the
    // ray from y 10 travels 9.468. For the slope spheres, the gap is the height above the surface
    // times cos 30: 0.3 gives 0.26, inside the radius of 0.5, while 0.7 gives 0.61, outside it.
    const Case cases[] = {
        {"down onto the ground", kRay, {2, 10, -10}, {0, -1, 0}, inf, all, Global, "ground", 10, {0, 1, 0}},
        {"sideways into a wall", kRay, {0, 1, 0}, {1, 0, 0}, inf, all, Global, "wall", 4.5f, {-1, 0, 0}},
        {"unnormalised direction", kRay, {0, 1, 0}, {3, 0, 0}, inf, all, Global, "wall", 4.5f, {-1, 0, 0}},
        {"wall beyond max distance", kRay, {0, 1, 0}, {1, 0, 0}, 4.4f, all, Global, ""},
        {"down onto a 30 degree mesh slope", kRay, {0, 10, 12}, {0, -1, 0}, inf, all, Global, "slope",
         10 - 2 * slopeRise, {0, c30, -s30}},
        {"down onto a tilted box", kRay, {-10, 10, 0}, {0, -1, 0}, inf, all, Global, "ramp", 10 - 0.5f / c20,
         {0, c20, -s20}},
        {"trigger hit by default", kRay, {0, 10, -5}, {0, -1, 0}, inf, all, Global, "zone", 8, {0, 1, 0}},
        {"trigger ignored on request", kRay, {0, 10, -5}, {0, -1, 0}, inf, all, Ignore, "ground", 10, {0, 1, 0}},
        {"enemy layer in the mask", kRay, {0, 1, 0}, {-1, 0, 0}, inf, all, Global, "enemy", 4.5f, {1, 0, 0}},
        {"enemy layer masked out", kRay, {0, 1, 0}, {-1, 0, 0}, inf, noEnemies, Global, ""},
        {"enemy-only mask", kRay, {0, 0.8f, 0}, {-1, 0, 0}, inf, enemies, Global, "enemy", 4.5f, {1, 0, 0}},
        {"starting inside the wall", kRay, {5, 1, 0}, {1, 0, 0}, inf, all, Global, ""},
        {"towards a sphere", kRay, {0, 1, 0}, {0, 0, 1}, inf, all, Global, "ball", 4, {0, 0, -1}},
        {"down onto a lying capsule", kRay, {-2, 10, -12}, {0, -1, 0}, inf, all, Global, "log", 9, {0, 1, 0}},
        {"into the capsule's rounded end", kRay, {5, 0.5f, -12}, {-1, 0, 0}, inf, all, Global, "log", 6.5f, {1, 0, 0}},
        {"past the capsule's end", kRay, {-1.3f, 10, -12}, {0, -1, 0}, inf, all, Global, "ground", 10, {0, 1, 0}},
        {"sphere sunk into the ground", kOverlap, {0, 0.3f, 0}, {}, 0.5f, LayerMask::kAll, Global, "ground"},
        {"sphere touching the wall", kOverlap, {4.3f, 1, 0}, {}, 0.3f, LayerMask::kAll, Global, "wall"},
        {"sphere just short of the wall", kOverlap, {4.1f, 1, 0}, {}, 0.3f, LayerMask::kAll, Global, ""},
        {"sphere into the slope", kOverlap, {0, 2 * slopeRise + 0.3f, 12}, {}, 0.5f, LayerMask::kAll, Global, "slope"},
        {"sphere above the slope", kOverlap, {0, 2 * slopeRise + 0.7f, 12}, {}, 0.5f, LayerMask::kAll, Global, ""},
        {"sphere on enemies only", kOverlap, {-5, 1, 0}, {}, 1.2f, enemies, Global, "enemy"},
        {"sphere on every layer", kOverlap, {-5, 1, 0}, {}, 1.2f, LayerMask::kAll, Global, "ground,enemy"},
        {"check inside a trigger", kCheck, {0, 1, -5}, {}, 0.5f, all, Global, "yes"},
        {"check ignoring triggers", kCheck, {0, 1, -5}, {}, 0.5f, all, Ignore, ""},
        {"check in open air", kCheck, {0, 10, 0}, {}, 1, all, Global, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.kind == kRay) {
            RaycastHit hit;
            bool got = Physics::Raycast(Ray{c.origin, c.dir}, &hit, c.range, c.mask, c.triggers);
            // A mismatch ends the whole test here, because the hit must not be read when the ray
            // found nothing. The trace names the case that failed.
            ASSERT_EQ(got, !c.expect.empty());
            if (!got) continue;
            EXPECT_EQ(hit.collider->gameObject()->name(), c.expect);
            EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
            // Normalising here makes the distance count in metres even for the case with direction
            // {3, 0, 0}: the hit is 4.5 along x, not 1.5.
            EXPECT_NEAR(Vec3::Distance(hit.point, c.origin + c.dir.Normalized() * c.distance), 0, 2e-3f);
            EXPECT_NEAR(Vec3::Distance(hit.normal, c.normal), 0, 2e-3f);
        } else if (c.kind == kOverlap) {
            EXPECT_EQ(Names(Physics::OverlapSphere(c.origin, c.range, c.mask, c.triggers)), c.expect);
        } else {
            // The check returns just a bool, so any non-empty expected text, such as "yes", stands
            // for true.
            EXPECT_EQ(Physics::CheckSphere(c.origin, c.range, c.mask, c.triggers), !c.expect.empty());
        }
    }
}

// The downward ray crosses the trigger's top at y 2 and then the ground at y 0, giving 8 and 10.
// The upward ray meets the slope from underneath, so the mesh must be hit from that side too.
TEST_F(QueryTest, RaycastAllListsEachColliderOnceNearestFirst) {
    auto hits = Physics::RaycastAll(Ray{{0, 10, -5}, {0, -1, 0}});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->gameObject()->name(), "zone");
    EXPECT_NEAR(hits[0].distance, 8, 1e-3f);
    EXPECT_EQ(hits[1].collider->gameObject()->name(), "ground");
    // A ray that starts inside the ground does not report the ground.
    auto up = Physics::RaycastAll(Ray{{0, -0.2f, 12}, {0, 1, 0}});
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].collider->gameObject()->name(), "slope");
}

// No step is taken anywhere in this test, so each change has to reach the query by itself.
TEST_F(QueryTest, QueriesSeeMovedAndDisabledCollidersWithoutAStep) {
    auto* wall = GameObject::Find("wall");
    wall->transform()->SetPosition({8, 1, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 1, 0}, {1, 0, 0}}, &hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    wall->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 1, 0}, {1, 0, 0}}, &hit));
    wall->SetActive(true);
    // The size grows about the centre at x 8, so the near face moves from 7.5 to 6.5.
    wall->GetComponent<BoxCollider>()->SetSize({3, 2, 4});  // faces now at 6.5 and 9.5
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 1, 0}, {1, 0, 0}}, &hit));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
    // The Ignore Raycast layer is outside the default mask.
    wall->SetLayer(LayerMask::kIgnoreRaycastLayer);
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 1, 0}, {1, 0, 0}}, &hit));
    EXPECT_TRUE(Physics::Raycast(Ray{{0, 1, 0}, {1, 0, 0}}, &hit, Physics::kInfinity, LayerMask::kAll));
}

// Queries in a row share one sync while nothing moves; each move in between (a Transform,
// a kinematic body's MovePosition, a collider added) is still seen by the next query.
TEST_F(QueryTest, QueriesInARowSeeEveryMoveBetweenThem) {
    const Ray ray{{0, 1, 0}, {1, 0, 0}};
    RaycastHit hit;
    auto* wall = GameObject::Find("wall");
    wall->transform()->SetPosition({8, 1, 0});
    // The second pass repeats the query with nothing changed, and must give the same answer as the
    // first.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(Physics::Raycast(ray, &hit));
        EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    }
    wall->transform()->SetPosition({6, 1, 0});
    ASSERT_TRUE(Physics::Raycast(ray, &hit));
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);

    // Starts at z 20, well off the ray, so the wall is still the nearest hit until the body is
    // moved.
    Rigidbody* mover = Body("mover", {0, 1, 20});
    mover->SetIsKinematic(true);
    ASSERT_TRUE(Physics::Raycast(ray, &hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "wall");
    // The target must count for the next query at once, although no step has carried the body
    // there.
    mover->MovePosition({3, 1, 0});  // faces at 2.5 and 3.5, in front of the wall
    ASSERT_TRUE(Physics::Raycast(ray, &hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "mover");
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);

    // Spans x 1.5 to 2.5, so it lies in front of the mover and must take over as the nearest hit.
    Box("near", {2, 1, 0}, {1, 1, 1});
    ASSERT_TRUE(Physics::Raycast(ray, &hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "near");
}

// The kiosk is 1 m wide and the ray starts at x -20, so the distance is the kiosk's x plus 19.5.
// Each expected value therefore tells where the kiosk is: 24.5 means x 5.
TEST_F(QueryTest, StaticCollidersFollowEveryAncestorAndANewParent) {
    // Static geometry is read again only when its Transform or an ancestor changed.
    auto* block = GameObject::Create("block");
    auto* street = GameObject::Create("street", block->transform());
    auto* kiosk = Box("kiosk", {0, 1, 20}, {1, 2, 1}, street->transform());
    // A miss gives -1, which no expected distance can match, so a lost collider fails the
    // comparison.
    auto hitDistance = [] {
        RaycastHit hit;
        return Physics::Raycast(Ray{{-20, 1, 20}, {1, 0, 0}}, &hit, 100, LayerMask::kAll) ? hit.distance : -1.0f;
    };
    EXPECT_NEAR(hitDistance(), 19.5f, 1e-3f);
    block->transform()->SetPosition({5, 0, 0});  // the grandparent moves
    EXPECT_NEAR(hitDistance(), 24.5f, 1e-3f);
    Steps(2);
    EXPECT_NEAR(hitDistance(), 24.5f, 1e-3f);
    auto* other = GameObject::Create("other");
    other->transform()->SetPosition({-5, 0, 0});
    // Passing false keeps the local x of 0, so the kiosk jumps to the new parent's x of -5.
    kiosk->transform()->SetParent(other->transform(), false);  // same local values, new parent
    EXPECT_NEAR(hitDistance(), 14.5f, 1e-3f);
    // Out to the top level and back under a parent, each move after quiet steps.
    Steps(2);
    kiosk->transform()->SetParent(nullptr);  // stays at x -5
    EXPECT_NEAR(hitDistance(), 14.5f, 1e-3f);
    Steps(2);
    kiosk->transform()->SetPosition({2, 1, 20});
    Steps(2);
    EXPECT_NEAR(hitDistance(), 21.5f, 1e-3f);
    kiosk->transform()->SetParent(block->transform());  // stays at x 2, 3 m short of the block
    Steps(2);
    // The kiosk kept its world place when attached, so its local x is 2 - 5 = -3. With the block
    // at 8 it ends up at x 5.
    block->transform()->SetPosition({8, 0, 0});
    Steps(1);
    EXPECT_NEAR(hitDistance(), 24.5f, 1e-3f);
}

// Uses no fixture, so it resets the engine itself, before building the floor and again at the end
// to leave nothing behind.
TEST(HugeBoxTest, RaysFindTheTopOfAVeryLargeFloorFarFromItsMiddle) {
    Engine::Reset();
    auto* floor = GameObject::Create("floor");
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({3000, 1, 3000});
    for (float z : {0.0f, 150.0f, 600.0f, 1200.0f}) {
        SCOPED_TRACE(z);
        RaycastHit hit;
        // The ray starts 0.3 above the floor and reaches 0.64. The tolerance is tight so that lost
        // precision far from the centre shows up.
        ASSERT_TRUE(Physics::Raycast(Ray{{7, 0.3f, z}, {0, -1, 0}}, &hit, 0.64f));
        EXPECT_NEAR(hit.distance, 0.3f, 1e-4f);
    }
    Engine::Reset();
}

TEST_F(QueryTest, RaysAlongAnAxisAndAslantAgreeOnWhichOfCoincidingWallsTheyHit) {
    // Eight walls in one place, among crates: every ray meets all eight at the same
    // fraction, so the first wall the broadphase offers wins. A ray straight along z and
    // slanting ones (which the broadphase walks differently) must find the same wall.
    for (int i = 0; i < 8; ++i) {
        Box("wall" + std::to_string(i), {100, 1, 0.5f}, {4, 2, 1});
        Box("crate" + std::to_string(i), {96 + float(i), 0.5f, 6 + float(i % 3)}, {1, 1, 1});
    }
    // Gravity is off because the ground ends at x 20: the barrel would otherwise start to fall
    // during the step.
    Body("barrel", {94, 3, 4})->SetUseGravity(false);
    Steps(1);
    // A point on the walls' shared front face at z 0, with the crates behind it.
    Vec3 spot{100.5f, 1, 0};
    RaycastHit straight;
    ASSERT_TRUE(Physics::Raycast(Ray{spot - Vec3{0, 0, 10}, {0, 0, 1}}, &straight));
    // Each ray starts 10 m back from the same spot along its own direction, so all of them should
    // hit at distance 10. The test does not say which wall wins, just that the slanting rays agree
    // with the straight one.
    for (Vec3 dir : {Vec3{0.15f, 0, 1}, Vec3{1, 0, 1}, Vec3{-1, 0.2f, 1}, Vec3{0.5f, -0.4f, 1}}) {
        Vec3 d = dir.Normalized();
        RaycastHit slant;
        ASSERT_TRUE(Physics::Raycast(Ray{spot - d * 10, d}, &slant));
        EXPECT_EQ(slant.collider->gameObject()->name(), straight.collider->gameObject()->name()) << dir.x << "," << dir.y;
        EXPECT_NEAR(slant.distance, 10, 1e-3f);
    }
}

// The distance is how far the sphere's centre travels, while the point lies on the surface it
// touches. With radius 0.5 and the wall's face at x 4.5, the centre stops at 4.0.
TEST_F(QueryTest, SphereCastStopsWhereTheSphereFirstTouches) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(Ray{{0, 1, 0}, {1, 0, 0}}, 0.5f, &hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "wall");
    EXPECT_NEAR(hit.distance, 4.0f, 5e-3f);
    EXPECT_NEAR(hit.point.x, 4.5f, 5e-3f);
}

}  // namespace
}  // namespace lumo
