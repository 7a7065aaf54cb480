// The capsule mover: a sweep-and-slide loop over Bullet's convex sweeps, in three passes
// like the usual engines' movers: up (the step offset and any upward motion), sideways
// (sliding along what it meets), down (the step offset back and any downward motion).
// The sweeps use the capsule grown by the skin width and stop just short of contact, so
// the real capsule keeps that much air and any downward move touches the ground at once.
#include <algorithm>
#include <cmath>

#include "engine/physics/world.h"

namespace lumo {

using namespace physics_detail;

namespace {

constexpr float kContactGap = 0.001f;  // how far short of contact a sweep stops
constexpr int kSlideIterations = 4;

// What stops the mover (sweeps and recovery alike): any solid but its own, on a layer that
// collides with the mover's.
bool Blocks(const btBroadphaseProxy* proxy, const btCollisionObject* self, int layer) {
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (obj == self) return false;
    auto* tag = static_cast<const ObjTag*>(obj->getUserPointer());
    if (!tag || tag->kind == ObjKind::Trigger) return false;
    return !GlobalSettings().Ignored(layer, World::LayerOf(tag));
}

struct SweepResult {
    bool hit = false;
    float fraction = 1;
    Vec3 normal;
};

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    const btCollisionObject* self;
    int layer;
    btVector3 dir;
    SweepCallback(const btVector3& from, const btVector3& to, const btCollisionObject* s, int l)
        : ClosestConvexResultCallback(from, to), self(s), layer(l), dir((to - from).normalized()) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Blocks(proxy, self, layer); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Surfaces we slide along or move away from do not stop us (a sweep that starts
        // in contact reports them at fraction 0).
        if (n.dot(dir) > -1e-3f) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
};

struct Mover {
    World& w;
    ColliderState* s;
    const btConvexShape* shape;
    int layer;
    float cosSlope;
    uint32_t flags = kCollisionNone;

    SweepResult Sweep(Vec3 from, Vec3 to) const {
        SweepResult out;
        if ((to - from).SqrLength() < 1e-12f) return out;
        btVector3 a = ToBt(from), b = ToBt(to);
        SweepCallback cb(a, b, s->object.get(), layer);
        w.world.convexSweepTest(shape, btTransform(btQuaternion::getIdentity(), a),
                                btTransform(btQuaternion::getIdentity(), b), cb);
        if (cb.hasHit()) {
            out.hit = true;
            out.fraction = cb.m_closestHitFraction;
            out.normal = FromBt(cb.m_hitNormalWorld).Normalized();
        }
        return out;
    }

    void Classify(Vec3 n) {
        if (n.y >= cosSlope - 1e-4f) flags |= kCollisionBelow;
        else if (n.y < -0.7f) flags |= kCollisionAbove;
        else flags |= kCollisionSides;
    }

    // Moves c by d, sliding along what it meets. Returns the distance actually travelled.
    float Slide(Vec3& c, Vec3 d, bool sideways) {
        float travelled = 0;
        for (int i = 0; i < kSlideIterations; ++i) {
            float len = d.Length();
            if (len < 1e-6f) break;
            Vec3 dir = d / len;
            SweepResult h = Sweep(c, c + d);
            if (!h.hit) {
                c += d;
                travelled += len;
                break;
            }
            float facing = std::max(-Vec3::Dot(dir, h.normal), 0.2f);
            float go = std::max(0.0f, h.fraction * len - kContactGap / facing);
            c += dir * go;
            travelled += go;
            Classify(h.normal);
            Vec3 rest = d - dir * go;
            bool walkable = h.normal.y >= cosSlope - 1e-4f;
            if (sideways) {
                // Walls and too-steep slopes are slid along horizontally, never climbed.
                Vec3 n = h.normal;
                if (!walkable) {
                    Vec3 flat{n.x, 0, n.z};
                    if (flat.SqrLength() > 1e-8f) n = flat.Normalized();
                }
                rest -= n * Vec3::Dot(rest, n);
            } else {
                if (walkable) break;  // landed
                rest -= h.normal * Vec3::Dot(rest, h.normal);  // slide down the steep face
            }
            d = rest;
        }
        return travelled;
    }

    // Pushes c out of anything it has sunk into (spawned inside, or something moved in).
    void Recover(Vec3& c) {
        btCollisionObject probe;
        probe.setCollisionShape(const_cast<btConvexShape*>(shape));
        for (int iter = 0; iter < 4; ++iter) {
            probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(c)));
            struct Cb : btCollisionWorld::ContactResultCallback {
                const btCollisionObject* probe;
                const btCollisionObject* self;
                int layer;
                Vec3 push;
                float deepest = 0;
                bool needsCollision(btBroadphaseProxy* proxy) const override { return Blocks(proxy, self, layer); }
                btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                         const btCollisionObjectWrapper*, int, int) override {
                    float d = cp.getDistance();
                    if (d >= -2 * kContactGap || d >= deepest) return 0;
                    deepest = d;
                    // The normal points from the second object towards the first.
                    Vec3 n = FromBt(cp.m_normalWorldOnB);
                    push = w0->getCollisionObject() == probe ? n : -n;
                    return 0;
                }
            } cb;
            cb.probe = &probe;
            cb.self = s->object.get();
            cb.layer = layer;
            w.world.contactTest(&probe, cb);
            if (cb.deepest >= 0) break;
            c += cb.push * (-cb.deepest - kContactGap);
        }
    }
};

}  // namespace

uint32_t CharacterController::Move(Vec3 motion) {
    ColliderState* s = state_;
    Transform* tr = transform();
    if (!s || !s->object) {
        Log::Warning("CharacterController.Move called on an inactive controller '" + gameObject()->name() + "'");
        return kCollisionNone;
    }
    World& w = W();
    if (motion.SqrLength() < minMoveDistance_ * minMoveDistance_) {
        // Too small to move, but still tell whether the ground is under the feet.
        motion = {};
    }
    // Scale or size changes since the last move rebuild the capsule first.
    Pose pose = ReadPose(tr);
    if (!(pose.s == s->pose.s)) w.RebuildCollider(this);
    s = state_;
    w.PlaceOwnObject(s, pose);

    Mover m{w, s, static_cast<const btConvexShape*>(s->sweepShape.get()), gameObject()->layer(),
            std::cos(slopeLimit_ * kDeg2Rad)};
    Vec3 offset = pose.r * Vec3::Scale(Center(), pose.s);
    Vec3 c = pose.p + offset;
    Vec3 start = c;
    m.Recover(c);

    bool wasGrounded = IsGrounded();
    Vec3 side{motion.x, 0, motion.z};
    float up = std::max(motion.y, 0.0f);
    float down = std::max(-motion.y, 0.0f);
    float step = (wasGrounded && side.SqrLength() > 1e-12f) ? stepOffset_ : 0.0f;

    // Up: the step offset (to climb ledges) plus any upward motion.
    float rose = 0;
    if (step + up > 0) {
        SweepResult h = m.Sweep(c, c + Vec3{0, step + up, 0});
        float want = step + up;
        rose = h.hit ? std::max(0.0f, h.fraction * want - kContactGap) : want;
        c.y += rose;
        if (h.hit && up > 0) m.flags |= kCollisionAbove;
    }
    // Sideways, sliding along walls and up walkable slopes.
    m.Slide(c, side, true);
    // Down: give back the step offset and apply any downward motion.
    float stepBack = std::min(rose, step);
    float fall = stepBack + down;
    if (fall > 0) {
        m.Slide(c, {0, -fall, 0}, false);
    }
    if (!(m.flags & kCollisionBelow)) {
        // Standing still (or rising) on the ground: probe so IsGrounded stays true.
        if (fall <= 0 || motion.y >= 0) {
            SweepResult h = m.Sweep(c, c - Vec3{0, 4 * kContactGap, 0});
            if (h.hit && h.normal.y >= m.cosSlope - 1e-4f && motion.y <= 0) m.flags |= kCollisionBelow;
        }
    }

    if (!(c == start)) {
        tr->SetPosition(tr->Position() + (c - start));
        w.PlaceOwnObject(s, ReadPose(tr));
    }
    flags_ = m.flags;
    return flags_;
}

}  // namespace lumo
