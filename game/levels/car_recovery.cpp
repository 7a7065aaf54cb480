/*
 * Times three kinds of trouble in the physics step and, once one has lasted long enough, moves the
 * car to a free spot on a lane. FixedUpdate keeps the timers and picks the reason; Recover builds
 * the test for a free spot, has NearestLaneSpot rank the lanes and search along them, then sets
 * the pose and stops the body. Ground positions are Vec2 with world z in y.
 */
#include "game/levels/car_recovery.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/physics.h"
#include "engine/time/time.h"
#include "game/bridge/toast.h"
#include "game/levels/traffic/traffic_system.h"
#include "game/shell/language_manager.h"

using lumo::Vec2;
using lumo::Vec3;

namespace {

// Nearest point of a lane's polyline to p: distance along it and the distance to it.
void Project(const traffic::Segment& seg, Vec2 p, float& along, float& dist) {
    // A lane with fewer than two points leaves the distance at the maximum, so it ranks behind
    // every real one.
    dist = std::numeric_limits<float>::max();
    along = 0;
    for (size_t i = 0; i + 1 < seg.points.size(); ++i) {
        Vec2 a = seg.points[i], b = seg.points[i + 1];
        Vec2 ab = b - a;
        float len2 = Vec2::Dot(ab, ab);
        // Clamping keeps the nearest point between a and b; two coinciding points would divide by
        // zero, so they count as a itself.
        float t = len2 > 0 ? std::clamp(Vec2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        float d = Vec2::Distance(p, a + ab * t);
        if (d < dist) dist = d, along = seg.distance[i] + (seg.distance[i + 1] - seg.distance[i]) * t;
    }
}

}  // namespace

CarRecovery::Spot CarRecovery::NearestLaneSpot(const traffic::RoadGraph& graph, Vec2 pos, Vec2 heading,
                                               const std::function<bool(Vec2)>& isFree) {
    struct Candidate {
        int segment;
        float along, score;
    };
    std::vector<Candidate> lanes;
    for (int i = 0; i < graph.Count(); ++i) {
        const traffic::Segment& seg = graph.At(i);
        // A lane shorter than 24 m has no room for both margins; skipping it also keeps lo at or
        // below hi in the clamp further down.
        if (seg.kind != traffic::SegmentKind::Lane || seg.length < kEndRoom + kRoomAhead) continue;
        float along, dist;
        Project(seg, pos, along, dist);
        // Facing the other way costs a lane change and a turn: a lane that way is taken only
        // when it is well nearer.
        Vec2 dir = graph.PointAt(i, along).dir;
        // An opposing lane 3 m away scores 15 and loses to a lane 14 m away that faces the car's
        // way.
        float score = dist + (Vec2::Dot(dir, heading) < 0 ? 12.0f : 0.0f);
        lanes.push_back({i, along, score});
    }
    std::sort(lanes.begin(), lanes.end(), [](const Candidate& a, const Candidate& b) {
        // Equal scores fall back to the lane index, so the order does not depend on how the sort
        // treats ties.
        return a.score != b.score ? a.score < b.score : a.segment < b.segment;
    });
    for (const Candidate& c : lanes) {
        const traffic::Segment& seg = graph.At(c.segment);
        float lo = kEndRoom, hi = seg.length - kRoomAhead;
        float s0 = std::clamp(c.along, lo, hi);
        // Out along the lane from the nearest point, ahead first, until a stretch is free.
        for (float step = 0; step <= seg.length; step += 6) {
            // From s0 = 30 the order is 30, 36, 24, 42, 18 and so on; at step 0 both values are
            // the same, so the second is skipped.
            for (float s : {s0 + step, s0 - step}) {
                if (s < lo || s > hi) continue;
                traffic::SegmentPoint p = graph.PointAt(c.segment, s);
                if (!isFree || isFree(p.pos)) return {true, p.pos, p.dir};
                if (step == 0) break;
            }
        }
    }
    return {};
}

std::string CarRecovery::Message(Reason reason, bool chinese) {
    switch (reason) {
        case Reason::OffTheStreets: return chinese ? "已回到街道上" : "Back on the streets";
        case Reason::UpsideDown: return chinese ? "车已翻正，回到路上" : "Back on your wheels";
        case Reason::Stuck: return chinese ? "车被卡住，已回到路上" : "Stuck: back on the road";
        case Reason::None: break;
    }
    return "";
}

void CarRecovery::FixedUpdate() {
    auto* body = GetComponent<lumo::Rigidbody>();
    auto* vehicle = GetComponent<lumo::Vehicle>();
    if (!body || body->IsKinematic() || (vehicle && !vehicle->CanControl())) {
        // Time without driver control never counts: each timer starts again from zero afterwards.
        offFor_ = upsideDownFor_ = stuckFor_ = 0;
        return;
    }
    if (!traffic) traffic = lumo::FindObjectOfType<traffic::TrafficSystem>();
    traffic::TrafficSystem* system = traffic.Get();
    // The bounds below start from node 0, so an empty graph has to stop here.
    if (!system || system->Sim().Graph().Empty()) return;
    const traffic::RoadGraph& graph = system->Sim().Graph();
    const float dt = lumo::Time::FixedDeltaTime();

    Vec3 p = body->Position();
    lumo::Quat q = body->Rotation();
    Vec3 forward = q * Vec3{0, 0, 1};
    Vec2 heading = Vec2{forward.x, forward.z};
    // With the nose pointing straight up or down nothing is left on the ground plane to normalise,
    // so a fixed direction stands in.
    heading = heading.Length() > 1e-3f ? heading.Normalized() : Vec2{0, 1};

    float minX = graph.NodePos(0).x, maxX = minX, minZ = graph.NodePos(0).y, maxZ = minZ;
    for (int n = 1; n < graph.NodeCount(); ++n) {
        Vec2 c = graph.NodePos(n);
        minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
        minZ = std::min(minZ, c.y), maxZ = std::max(maxZ, c.y);
    }
    bool outside = p.x < minX - kEdgeMargin || p.x > maxX + kEdgeMargin || p.z < minZ - kEdgeMargin ||
                   p.z > maxZ + kEdgeMargin;
    // Each timer needs an unbroken spell; a single step without its condition sets it back to
    // zero.
    offFor_ = outside || p.y < -kFallDepth ? offFor_ + dt : 0;
    // The car's up axis has a height below 0.3 once it tilts more than about 72 degrees.
    upsideDownFor_ = (q * Vec3{0, 1, 0}).y < 0.3f ? upsideDownFor_ + dt : 0;
    bool pressing = vehicle && (vehicle->Input().throttle > 0.5f || vehicle->Input().brake > 0.5f);
    stuckFor_ = pressing && body->Velocity().Length() < 0.3f ? stuckFor_ + dt : 0;

    // One recovery at most per step, in this order. The stuck timer grows only with a vehicle
    // present, so the last branch can read its input.
    if (offFor_ >= kOffSeconds) Recover(Reason::OffTheStreets, heading);
    else if (upsideDownFor_ >= kUpsideDownSeconds) Recover(Reason::UpsideDown, heading);
    // A wedged car comes back facing away from what held it.
    else if (stuckFor_ >= kStuckSeconds) Recover(Reason::Stuck, vehicle->Input().throttle > 0.5f ? -heading : heading);
}

void CarRecovery::Recover(Reason reason, Vec2 heading) {
    // Cleared before the search, so an attempt that finds no spot waits out the full time again
    // before the next.
    offFor_ = upsideDownFor_ = stuckFor_ = 0;
    traffic::TrafficSystem* system = traffic.Get();
    auto* body = GetComponent<lumo::Rigidbody>();
    Vec3 p = body->Position();
    // A stuck car is wedged on the lane it is nearest to: it goes on from a stretch ahead.
    auto isFree = [&](Vec2 at) {
        if (reason == Reason::Stuck && Vec2::Distance(at, {p.x, p.z}) < 6) return false;
        for (size_t i = 0; i < system->Sim().Cars().size(); ++i)
            if (lumo::GameObject* car = system->CarObject(int(i))) {
                Vec3 c = car->transform()->Position();
                if (Vec2::Distance(at, {c.x, c.z}) < kClearOfTraffic) return false;
            }
        return true;
    };
    Spot spot = NearestLaneSpot(system->Sim().Graph(), {p.x, p.z}, heading, isFree);
    if (!spot.ok) return;
    lumo::Transform* t = transform();
    t->SetPosition({spot.pos.x, 0.3f, spot.pos.y});
    // Yaw is measured from +z towards +x: a lane direction of (1, 0) gives 90 degrees.
    t->SetEulerAngles({0, std::atan2(spot.dir.x, spot.dir.y) * lumo::kRad2Deg, 0});
    // Without this the car would carry its old speed and spin into the new pose.
    body->SetVelocity({});
    body->SetAngularVelocity({});
    ++recoveries_;
    last_ = reason;
    lumo::Log::Info("car recovery: " + gameObject()->name() + " back on the road at " +
                    std::to_string(int(std::lround(spot.pos.x))) + " " + std::to_string(int(std::lround(spot.pos.y))));
    Toast::Show(Message(reason, LanguageManager::IsChinese()));
}
