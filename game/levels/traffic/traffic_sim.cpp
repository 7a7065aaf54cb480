#include "game/levels/traffic/traffic_sim.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace traffic {

using lumo::Vec2;

namespace {
constexpr float kNoGap = std::numeric_limits<float>::infinity();
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
}  // namespace

void TrafficSim::Setup(const RoadNetwork& net, const TrafficSettings& settings, uint64_t seed) {
    settings_ = settings;
    graph_.Build(net);
    lights_.clear();
    lightOfNode_.assign(net.nodes.size(), -1);
    for (size_t n = 0; n < net.nodes.size(); ++n)
        if (net.nodes[n].signal) {
            lightOfNode_[n] = int(lights_.size());
            lights_.emplace_back(int(n), net.nodes[n].signalOffset, settings.timing);
        }
    laneSegments_.clear();
    connectorOf_.assign(size_t(graph_.Count()), {});
    for (int i = 0; i < graph_.Count(); ++i) {
        const Segment& seg = graph_.At(i);
        if (seg.kind == SegmentKind::Lane && !seg.next.empty()) laneSegments_.push_back(i);
        connectorOf_[size_t(i)] = {seg.kind == SegmentKind::Connector, seg.from};
    }
    // InFront's corridor lies within this of the car along both axes (its direction is
    // unit to a float's rounding; the hundredth is to spare). A connector never comes from
    // kNotAConnector.
    inFrontReach_ = (settings.carLength + 4.0f + settings.carWidth * 1.1f) * 1.01f;
    cars_.clear();
    // splitmix64 needs a state that is not all zero bits to start well; any seed works.
    rng_ = seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull;
    SetClock(0);
}

uint32_t TrafficSim::NextRandom() {
    uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return uint32_t((z ^ (z >> 31)) >> 32);
}

int TrafficSim::PickNext(int segment) {
    const std::vector<int>& next = graph_.At(segment).next;
    if (next.empty()) return segment;
    return next[NextRandom() % next.size()];
}

void TrafficSim::SetRoute(TrafficCar& car, int segment) {
    car.route[0] = segment;
    car.route[1] = PickNext(segment);
    car.route[2] = PickNext(car.route[1]);
}

void TrafficSim::SetClock(double seconds) {
    clock_ = seconds;
    changed_.clear();
    for (size_t i = 0; i < lights_.size(); ++i)
        if (lights_[i].Advance(clock_)) changed_.push_back(int(i));
}

const TrafficLight* TrafficSim::LightAt(int node) const {
    if (node < 0 || node >= int(lightOfNode_.size()) || lightOfNode_[size_t(node)] < 0) return nullptr;
    return &lights_[size_t(lightOfNode_[size_t(node)])];
}

void TrafficSim::UpdatePose(TrafficCar& car) const {
    SegmentPoint p = graph_.PointAt(car.route[0], car.s);
    car.pos = p.pos;
    // Heading from the centre to a point ahead (on the next segment near the end), so the
    // car turns smoothly through the polyline's corners.
    const float ahead = 1.6f;
    float len = SegmentLength(car.route[0]);
    Vec2 front = car.s + ahead <= len ? graph_.PointAt(car.route[0], car.s + ahead).pos
                                      : graph_.PointAt(car.route[1], car.s + ahead - len).pos;
    Vec2 d = (front - car.pos).Normalized();
    car.dir = (d.x == 0 && d.y == 0) ? p.dir : d;
}

int TrafficSim::AddCar(int segment, float s, float speed) {
    TrafficCar car;
    SetRoute(car, segment);
    car.s = std::clamp(s, 0.0f, SegmentLength(segment));
    car.speed = speed;
    car.temper = 0.85f + 0.2f * float(NextRandom() % 1000) / 1000.0f;
    UpdatePose(car);
    cars_.push_back(car);
    return int(cars_.size()) - 1;
}

void TrafficSim::SpawnAll() {
    if (laneSegments_.empty()) return;
    for (int k = 0; k < settings_.cars; ++k) {
        for (int attempt = 0; attempt < 200; ++attempt) {
            int seg = laneSegments_[NextRandom() % laneSegments_.size()];
            float len = SegmentLength(seg);
            if (len < 12) continue;
            float s = 6 + (len - 12) * float(NextRandom() % 1000) / 1000.0f;
            Vec2 p = graph_.PointAt(seg, s).pos;
            bool clear = true;
            for (const TrafficCar& c : cars_)
                if (Vec2::Distance(c.pos, p) < 12) clear = false;
            if (!clear) continue;
            AddCar(seg, s, std::min(graph_.At(seg).speed * 0.6f, 6.0f));
            break;
        }
    }
}

void TrafficSim::Release(int car) {
    cars_[size_t(car)].driving = false;
    cars_[size_t(car)].speed = 0;
}

void TrafficSim::Place(int car, int segment, float s) {
    TrafficCar& c = cars_[size_t(car)];
    SetRoute(c, segment);
    c.s = std::clamp(s, 0.0f, SegmentLength(segment));
    c.speed = 0;
    c.stoppedFor = 0;
    c.driving = true;
    UpdatePose(c);
}

bool TrafficSim::FindFreeSpot(const std::function<bool(Vec2)>& accept, float clearance, int* segment, float* s) {
    if (laneSegments_.empty()) return false;
    size_t start = NextRandom() % laneSegments_.size();
    for (size_t k = 0; k < laneSegments_.size(); ++k) {
        int seg = laneSegments_[(start + k) % laneSegments_.size()];
        float len = SegmentLength(seg);
        if (len < 10) continue;
        float at = len * 0.5f;
        Vec2 p = graph_.PointAt(seg, at).pos;
        bool clear = true;
        for (const TrafficCar& c : cars_)
            if (c.driving && Vec2::Distance(c.pos, p) < clearance) clear = false;
        if (!clear || (accept && !accept(p))) continue;
        *segment = seg;
        *s = at;
        return true;
    }
    return false;
}

Vec2 TrafficSim::RoutePoint(const TrafficCar& car, float ahead) const {
    float s = car.s + ahead;
    for (int k = 0; k < 2; ++k) {
        float len = SegmentLength(car.route[k]);
        if (s <= len) return graph_.PointAt(car.route[k], s).pos;
        s -= len;
    }
    return graph_.PointAt(car.route[2], std::min(s, SegmentLength(car.route[2]))).pos;
}

bool TrafficSim::InFront(const TrafficCar& car, Vec2 rel) const {
    float ahead = Vec2::Dot(rel, car.dir);
    return ahead > 0 && ahead < settings_.carLength + 4.0f && std::fabs(Cross(car.dir, rel)) < settings_.carWidth * 1.1f;
}

bool TrafficSim::OncomingTraffic(const TrafficCar& me) const {
    const Segment& lane = graph_.At(me.route[0]);
    for (const TrafficCar& o : cars_) {
        if (!o.driving || &o == &me) continue;
        // A lane counts by itself, a turn by the lane it comes out of.
        const ConnectorOf& oc = connectorOf_[size_t(o.route[0])];
        int comesFrom = oc.connector ? oc.from : o.route[0];
        bool fromOncoming = false;
        for (int k : lane.oncoming)
            if (comesFrom == k) fromOncoming = true;
        if (!fromOncoming) continue;
        const Segment& os = graph_.At(o.route[0]);
        if (os.kind == SegmentKind::Connector) {
            // Crossing our way right now; one that has stood there a while is held itself
            // (by someone on the crosswalk, a car in its way) and waiting for it could be
            // for ever: the left turn goes, watching what stands right in front.
            if (os.turn != Turn::Left && !(o.speed < 0.1f && o.stoppedFor > 5.0f)) return true;
            continue;
        }
        // Turning left as well: the two pass each other.
        if (graph_.At(o.route[1]).turn == Turn::Left) continue;
        float toLine = os.length - o.s;
        if (o.speed > 1.0f && toLine < 10.0f + o.speed * 3.5f) return true;
    }
    return false;
}

void TrafficSim::Step(float dt, const std::vector<Obstacle>& obstacles) {
    if (dt <= 0) return;
    SetClock(clock_ + dt);
    const TrafficSettings& k = settings_;
    const float halfLen = k.carLength * 0.5f;
    probes_.Resize(cars_.size());
    for (size_t j = 0; j < cars_.size(); ++j) Probe(j);
    candidates_.reserve(cars_.size());
    for (size_t i = 0; i < cars_.size(); ++i) {
        TrafficCar& me = cars_[i];
        if (!me.driving) continue;
        const Segment& seg0 = graph_.At(me.route[0]);
        const Segment& seg1 = graph_.At(me.route[1]);
        float len0 = seg0.length, len1 = seg1.length;
        float toEnd = len0 - me.s;

        // Nearest thing ahead: (gap to its rear, its speed along our way).
        float gap = kNoGap, leadSpeed = 0;
        auto consider = [&](float g, float v) {
            if (g < gap) { gap = g; leadSpeed = std::max(0.0f, v); }
        };
        const int r0 = me.route[0], r1 = me.route[1], r2 = me.route[2];
        const bool onConnector = seg0.kind == SegmentKind::Connector;
        // The cars that can be ahead of this one: on its route or a turn out of its lane, or
        // near enough to be in front of its bonnet; the rest would change nothing below.
        // Taken in index order, as the choice among equal gaps depends on it.
        {
            const size_t n = cars_.size();
            const float mx = me.pos.x, my = me.pos.y, reach = inFrontReach_;
            const int sameTurnFrom = onConnector ? seg0.from : kNotAConnector + 1;  // none of the froms
            const float* px = probes_.x.data();
            const float* py = probes_.y.data();
            const int* seg = probes_.segment.data();
            const int* cf = probes_.connectorFrom.data();
            const uint32_t* drives = probes_.driving.data();
            uint32_t* pick = probes_.pick.data();
            for (size_t j = 0; j < n; ++j) {
                uint32_t onRoute = uint32_t(seg[j] == r0) | uint32_t(seg[j] == r1) | uint32_t(seg[j] == r2) |
                                   uint32_t(cf[j] == r0) | uint32_t(cf[j] == sameTurnFrom);
                uint32_t near = uint32_t(std::fabs(px[j] - mx) <= reach) & uint32_t(std::fabs(py[j] - my) <= reach);
                pick[j] = drives[j] & (onRoute | near);
            }
            pick[i] = 0;
            candidates_.clear();
            for (size_t j = 0; j < n; ++j)
                if (pick[j]) candidates_.push_back(j);
        }
        for (size_t j : candidates_) {
            const TrafficCar& o = cars_[j];
            int os = o.route[0];
            float along = kNoGap;
            if (os == r0) {
                if (o.s > me.s) along = o.s - me.s;
            } else if (os == r1) {
                along = toEnd + o.s;
            } else if (os == r2) {
                along = toEnd + len1 + o.s;
            } else {
                const ConnectorOf& oc = connectorOf_[size_t(os)];
                // A car on another turn out of the same lane shares the road with us at first.
                if (oc.connector) {
                    if (oc.from == r0) along = toEnd + o.s;
                    else if (onConnector && oc.from == seg0.from && o.s > me.s) along = o.s - me.s;
                }
            }
            if (along < kNoGap) {
                consider(along - k.carLength, o.speed);
                continue;
            }
            // Anything else right in front of the bonnet (merging and crossing paths). When
            // each is in front of the other, the lower index goes first, so two cars that
            // meet in a crossing never wait for each other for ever.
            Vec2 rel = o.pos - me.pos;
            if (InFront(me, rel) && !(j < i && InFront(o, -rel)))
                consider(Vec2::Dot(rel, me.dir) - k.carLength, o.speed * Vec2::Dot(o.dir, me.dir));
        }
        for (const Obstacle& ob : obstacles) {
            Vec2 rel = ob.pos - me.pos;
            if (ob.person) {
                // A person is watched for along the car's own way, turns included: one
                // stepping onto the crosswalk of the road it turns into is seen in time.
                // One who stands for this car (beside it) is passed.
                if (ob.yieldsTo == int(i) || Vec2::Dot(rel, rel) > k.lookAhead * k.lookAhead || Vec2::Dot(rel, me.dir) < -halfLen)
                    continue;
                for (float d = 0; d <= k.lookAhead; d += 1.0f)
                    if (Vec2::Distance(RoutePoint(me, d), ob.pos) < k.carWidth * 0.5f + ob.halfWidth + 0.4f) {
                        consider(d - halfLen - ob.halfLength, 0);
                        break;
                    }
                continue;
            }
            float ahead = Vec2::Dot(rel, me.dir);
            if (ahead > 0 && ahead < k.lookAhead && std::fabs(Cross(me.dir, rel)) < k.carWidth * 0.5f + ob.halfWidth + 0.4f)
                consider(ahead - halfLen - ob.halfLength, Vec2::Dot(ob.vel, me.dir));
        }

        // The stop line: red always stops; amber stops a car that can still do so gently.
        me.heldByLight = false;
        if (seg0.kind == SegmentKind::Lane) {
            if (const TrafficLight* light = LightAt(seg0.node)) {
                Signal sig = light->StateOf(seg0.group);
                float toLine = toEnd - halfLen;
                bool stop = sig == Signal::Red ||
                            (sig == Signal::Amber && toLine > me.speed * me.speed / (2.0f * k.comfortDecel));
                if (stop && toLine > -0.5f) {
                    // Stand half a metre short of the line: the model keeps minGap to a wall.
                    consider(toLine - 0.5f + k.minGap, 0);
                    me.heldByLight = true;
                }
            }
        }

        // A left turn waits at the line for a gap in the oncoming traffic.
        me.yielding = false;
        if (seg0.kind == SegmentKind::Lane && seg1.turn == Turn::Left && !seg0.oncoming.empty() &&
            toEnd - halfLen < 12.0f && toEnd - halfLen > -0.5f && OncomingTraffic(me)) {
            consider(toEnd - halfLen - 0.5f + k.minGap, 0);
            me.yielding = true;
        }

        // Desired speed: the segment's limit, and the next segment's, braked for in time.
        float limit = seg0.speed * me.temper;
        if (seg1.speed * me.temper < limit)
            limit = std::min(limit, std::sqrt(seg1.speed * me.temper * seg1.speed * me.temper +
                                              2.0f * k.comfortDecel * 0.6f * std::max(0.0f, toEnd - halfLen)));
        limit = std::max(limit, 0.5f);

        float v = me.speed;
        float free = 1.0f - std::pow(v / limit, 4.0f);
        float interaction = 0;
        if (gap < kNoGap) {
            float sStar = k.minGap + std::max(0.0f, v * k.headway + v * (v - leadSpeed) / (2.0f * std::sqrt(k.maxAccel * k.comfortDecel)));
            float g = std::max(gap, 0.05f);
            interaction = (sStar / g) * (sStar / g);
        }
        float acc = std::clamp(k.maxAccel * (free - interaction), -9.0f, k.maxAccel);
        float vNew = std::max(0.0f, v + acc * dt);
        float ds = vNew * dt;
        if (gap < kNoGap) ds = std::min(ds, std::max(0.0f, gap - 0.3f));
        if (gap < 0.3f || (gap < k.minGap + 0.25f && vNew < 0.3f)) vNew = 0;  // no endless creeping
        me.speed = vNew;
        me.stoppedFor = vNew < 0.1f ? me.stoppedFor + dt : 0.0f;

        me.s += ds;
        while (me.s > SegmentLength(me.route[0])) {
            me.s -= SegmentLength(me.route[0]);
            me.route[0] = me.route[1];
            me.route[1] = me.route[2];
            me.route[2] = PickNext(me.route[1]);
        }
        UpdatePose(me);
        Probe(i);
    }
}

void TrafficSim::Probe(size_t car) {
    const TrafficCar& c = cars_[car];
    const ConnectorOf& con = connectorOf_[size_t(c.route[0])];
    probes_.x[car] = c.pos.x;
    probes_.y[car] = c.pos.y;
    probes_.segment[car] = c.route[0];
    probes_.connectorFrom[car] = con.connector ? con.from : kNotAConnector;
    probes_.driving[car] = c.driving ? 1u : 0u;
}

}  // namespace traffic
