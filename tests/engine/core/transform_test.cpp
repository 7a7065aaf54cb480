// Transforms (hierarchy maths, Euler helpers, look-at, sibling order), lookups by name,
// tag and type with active flags, and the seeded random source.
#include <gtest/gtest.h>

#include <set>

#include "tests/support/engine_fixture.h"

namespace lumo {
namespace {

// Compares each component with an absolute tolerance and lets the test run on after a mismatch. A
// failure is reported at these lines and not at the caller, so the table loops below add a trace
// that names the case.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public test::EngineTest {};

TEST_F(TransformTest, HierarchyMapsPointsDirectionsAndPositionsBothWays) {
    Transform* parent = GameObject::Create("parent")->transform();
    parent->SetPosition({1, 2, 3});
    parent->SetEulerAngles({0, 90, 0});  // yaw right: local +x points to world -z
    parent->SetLocalScale({2, 2, 2});
    Transform* child = GameObject::Create("child", parent)->transform();
    child->SetLocalPosition({1, 0, 0});

    // Local values are scaled, then rotated, then moved: (1,0,0) doubles to (2,0,0), the yaw turns
    // it to (0,0,-2), and adding (1,2,3) gives (1,2,1).
    ExpectNear(child->Position(), {1, 2, 1});
    ExpectNear(parent->TransformPoint({0, 0, 1}), {3, 2, 3});
    ExpectNear(parent->InverseTransformPoint({3, 2, 3}), {0, 0, 1});
    ExpectNear(parent->TransformDirection({0, 0, 1}), {1, 0, 0});  // no scale in directions
    ExpectNear(parent->InverseTransformDirection({1, 0, 0}), {0, 0, 1});
    // A vector takes scale and rotation but no translation, so the result has length 2 where the
    // direction above kept length 1.
    ExpectNear(parent->TransformVector({0, 0, 1}), {2, 0, 0});
    ExpectNear(child->LossyScale(), {2, 2, 2});

    // The setter undoes the parent's steps in reverse: (5,2,3) less (1,2,3) is (4,0,0), the
    // inverse yaw makes it (0,0,4), and dividing by the scale 2 leaves (0,0,2).
    child->SetPosition({5, 2, 3});  // world in, local out
    ExpectNear(child->LocalPosition(), {0, 0, 2});
    // A world yaw of 180 under a parent yawed by 90 leaves 90 as the local yaw.
    child->SetRotation(Quat::Euler(0, 180, 0));
    ExpectNear(child->LocalEulerAngles(), {0, 90, 0});
    ExpectNear(child->Forward(), {0, 0, -1});

    // Reparenting keeps the world pose unless told to keep the local values.
    Transform* other = GameObject::Create("other")->transform();
    other->SetPosition({-4, 0, 0});
    // To hold the world position still, the local position has to become 5 - (-4) = 9 along x,
    // that is (9,2,3). The last check of this test relies on that value.
    child->SetParent(other);
    ExpectNear(child->Position(), {5, 2, 3});
    ExpectNear(child->Forward(), {0, 0, -1});
    ExpectNear(child->LossyScale(), {2, 2, 2});
    // With false the local (9,2,3) is carried over as it is, so this time the world pose changes.
    child->SetParent(parent, false);
    ExpectNear(child->LocalPosition(), {9, 2, 3});
}

TEST_F(TransformTest, EulerHelpersRoundTripThroughTheQuaternion) {
    struct Case { Vec3 euler; Vec3 forward; };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}},
        {{0, 90, 0}, {1, 0, 0}},
        {{90, 0, 0}, {0, -1, 0}},  // pitch down
        {{0, 0, 90}, {0, 0, 1}},   // roll leaves forward alone
        {{30, 45, 60}, {0.612372f, -0.5f, 0.612372f}},
        {{-30, 200, 10}, {-0.296198f, 0.5f, -0.813798f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        Quat q = Quat::Euler(c.euler);
        // Forward comes out as (sin y cos x, -sin x, cos y cos x), with roll dropping out. For 30,
        // 45, 60 that is 0.7071 * 0.8660 = 0.612372 for x and z, and -0.5 for y.
        ExpectNear(q * Vec3::Forward(), c.forward);
        // The angles that come back need not be the ones put in: -30 has to return inside 0 to
        // 360, and at a pitch of 90 yaw and roll turn about the same axis. The last check
        // therefore compares rotations and not angle triples.
        Vec3 back = q.EulerAngles();
        for (float a : {back.x, back.y, back.z}) {
            EXPECT_GE(a, 0);
            EXPECT_LT(a, 360);
        }
        EXPECT_LT(Quat::Angle(Quat::Euler(back), q), 0.05f);
    }
    // z, then x, then y: the order matters once two angles are set.
    ExpectNear(Quat::Euler(90, 90, 0) * Vec3::Right(), {0, 0, -1});
    // Pitch first tips up onto +z, then yaw carries +z to +x. With yaw applied first, up would end
    // at (0,0,1) instead.
    ExpectNear(Quat::Euler(90, 90, 0) * Vec3::Up(), {1, 0, 0});
}

TEST_F(TransformTest, LookAtTurnsForwardToTheTargetKeepingUpUpright) {
    Transform* t = GameObject::Create("eye")->transform();
    t->SetPosition({1, 1, 1});
    struct Case { Vec3 target; Vec3 forward; };
    const Case cases[] = {
        {{1, 1, -4}, {0, 0, -1}},
        {{4, 1, 1}, {1, 0, 0}},
        {{1, 1 + 3, 1 + 3}, {0, 0.707107f, 0.707107f}},
        {{1, 9, 1}, {0, 1, 0}},  // straight up: forward still right, no NaN
    };
    // One transform serves all the cases, so each look starts from the rotation the previous one
    // left. The third target is (0,3,3) away from the eye, which normalises to 0.707107 on y and
    // z.
    for (const Case& c : cases) {
        t->LookAt(c.target);
        ExpectNear(t->Forward(), c.forward);
        // Only the right axis must stay level; the object's own up axis may tilt when it looks up
        // or down.
        EXPECT_NEAR(Vec3::Dot(t->Right(), Vec3::Up()), 0, 1e-4);  // no roll
    }
    Quat before = t->Rotation();
    t->LookAt(t->Position());  // nothing to look at: unchanged
    // Exact equality, because the rotation must be left alone and not recomputed to something
    // close.
    EXPECT_EQ(t->Rotation(), before);
}

TEST_F(TransformTest, ChildrenKeepSiblingOrder) {
    Transform* p = GameObject::Create("p")->transform();
    for (const char* n : {"a", "b", "c"}) GameObject::Create(n, p);
    // Reads the child list afresh on each call, so a single lambda shows the order after every
    // move.
    auto order = [p] {
        std::string s;
        for (Transform* c : p->Children()) s += c->gameObject()->name();
        return s;
    };
    EXPECT_EQ(order(), "abc");
    p->GetChild(0)->SetAsLastSibling();
    EXPECT_EQ(order(), "bca");
    // Index 2 holds "a" after the previous move; putting it at 1 pushes "c" to the end.
    p->GetChild(2)->SetSiblingIndex(1);
    EXPECT_EQ(order(), "bac");
    p->GetChild(2)->SetAsFirstSibling();
    EXPECT_EQ(order(), "cba");
    EXPECT_EQ(p->Find("b")->GetSiblingIndex(), 1);
    // Capture starts just before the bad index, so the one expected line is the one logged for
    // GetChild(3) on a parent with three children.
    LogCapture cap;
    EXPECT_EQ(p->GetChild(3), nullptr);
    EXPECT_EQ(cap.Lines().size(), 1u);

    Transform* c = p->Find("c");
    c->SetParent(nullptr);
    EXPECT_EQ(order(), "ba");
    EXPECT_EQ(c->Parent(), nullptr);
    p->SetParent(c->Find("nothing"));  // null: becomes (stays) a root
    // A child that is attached again joins at the end, so "c" does not get its old first place
    // back.
    c->SetParent(p);
    EXPECT_EQ(order(), "bac");
    // Accepting this would close a loop, as c is already a child of p. The refusal must leave p a
    // root.
    p->SetParent(c);  // under its own child: refused
    EXPECT_EQ(p->Parent(), nullptr);
}

TEST_F(TransformTest, LookupsByNameTagAndTypeSkipInactiveUnlessAsked) {
    // The type is local to this test, so the type lookups below can match only the one component
    // added to "hidden".
    struct Marker : Component {};
    auto* root = GameObject::Create("root");
    auto* hidden = GameObject::Create("hidden", root->transform());
    hidden->SetTag("Player");
    hidden->AddComponent<Marker>();
    auto* shown = GameObject::Create("shown");
    shown->SetTag("Player");
    shown->SetLayer(5);

    // Switching off the root leaves the child's own flag on, but the child no longer counts as
    // active in the hierarchy.
    root->SetActive(false);
    EXPECT_TRUE(hidden->ActiveSelf());
    EXPECT_FALSE(hidden->ActiveInHierarchy());
    EXPECT_EQ(GameObject::Find("hidden"), nullptr);
    EXPECT_EQ(GameObject::Find("hidden", true), hidden);
    EXPECT_EQ(GameObject::FindWithTag("Player"), shown);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 1u);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player", true).size(), 2u);
    EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);
    EXPECT_NE(FindObjectOfType<Marker>(true), nullptr);
    // FindPath includes inactive objects by default, unlike Find, and takes false to skip them.
    EXPECT_EQ(GameObject::FindPath("root/hidden"), hidden);
    EXPECT_EQ(GameObject::FindPath("root/hidden", false), nullptr);

    root->SetActive(true);
    EXPECT_TRUE(hidden->ActiveInHierarchy());
    EXPECT_EQ(FindObjectsOfType<Marker>().size(), 1u);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 2u);
    GameObject::Destroy(root);  // dying objects are not found any more
    // No frame runs after Destroy, so the lookups must leave out the object and its children at
    // once.
    EXPECT_EQ(GameObject::Find("hidden"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Player"), shown);
    EXPECT_EQ(shown->layer(), 5);
}

TEST(RandomTest, SeededRangesAreReproducibleAndHalfOpen) {
    Random::Seed(42);
    std::vector<uint32_t> first;
    for (int i = 0; i < 8; ++i) first.push_back(Random::Next());
    // Seeding again with the same value must restart the sequence from its first number.
    Random::Seed(42);
    for (uint32_t v : first) EXPECT_EQ(Random::Next(), v);
    Random::Seed(43);
    EXPECT_NE(Random::Next(), first[0]);

    std::set<int> seen;
    // Integer and float draws alternate on the generator seeded with 43, so the run is the same
    // every time. The float check allows the upper bound itself, while the integer check does not.
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);  // max is exclusive
        seen.insert(v);
        float f = Random::Range(0.5f, 1.5f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LE(f, 1.5f);
    }
    EXPECT_EQ(seen.size(), 5u);  // every value of the range turns up
    EXPECT_EQ(Random::Range(7, 7), 7);
    // A reversed range returns its first argument, just as the empty range above does.
    EXPECT_EQ(Random::Range(7, 3), 7);
    EXPECT_EQ(Random::Range(1.0f, 1.0f), 1.0f);
}

}  // namespace
}  // namespace lumo
