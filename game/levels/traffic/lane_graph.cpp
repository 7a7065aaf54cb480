/*
 * Turns a road network into one array of directed segments: first the lanes, then the connectors
 * that join them at crossings. Build makes two passes, because a connector can only be chosen once
 * all lanes are known. Segments refer to each other by index into that array, so indices held from
 * before a rebuild no longer apply. The queries only read the array: PointAt places something
 * along a segment, and the reachability walks follow the links Build made.
 */
#include "game/levels/traffic/lane_graph.h"

#include <algorithm>
#include <cmath>

namespace traffic {

using lumo::Vec2;

namespace {

// Negative when b points to the right of a: north (0, 1) against east (1, 0) gives -1. The right
// or left choice in Build rests on this sign.
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
// The right-hand side of a heading, seen from above (x east, z north).
Vec2 RightOf(Vec2 d) { return {d.y, -d.x}; }

void Measure(Segment& s) {
    s.distance.assign(s.points.size(), 0.0f);
    for (size_t i = 1; i < s.points.size(); ++i)
        s.distance[i] = s.distance[i - 1] + Vec2::Distance(s.points[i - 1], s.points[i]);
    // The floor keeps length above zero even when the points coincide; the entries in distance
    // keep their true values.
    s.length = std::max(0.01f, s.distance.back());
}

struct LaneEnds {
    int segment;
    int road;
    int lane;
    int startNode, endNode;
    Vec2 start, end, dir;
};

}  // namespace

void LaneGraph::Build(const RoadNetwork& net) {
    segments_.clear();
    const size_t nodeCount = net.nodes.size();
    // Stop lines sit outside the widest road of the crossing, plus the crosswalk.
    std::vector<float> setback(nodeCount, 0.0f);
    // Counts the road ends at each node; a count of 1 marks a dead end, the one place where
    // U-turns are made.
    std::vector<int> degree(nodeCount, 0);
    for (const Road& r : net.roads)
        for (int n : {r.from, r.to}) {
            // Lanes lie on both sides of the centre line, so lanes times width is the road's half
            // width: two lanes of 3.5 reach 7 out.
            setback[size_t(n)] = std::max(setback[size_t(n)], float(r.lanes) * r.laneWidth);
            ++degree[size_t(n)];
        }
    for (size_t n = 0; n < nodeCount; ++n) setback[n] += net.crossingMargin;

    std::vector<LaneEnds> lanes;
    for (size_t ri = 0; ri < net.roads.size(); ++ri) {
        const Road& r = net.roads[ri];
        Vec2 a = net.nodes[size_t(r.from)].pos, b = net.nodes[size_t(r.to)].pos;
        for (int dirSign : {1, -1}) {
            int startNode = dirSign > 0 ? r.from : r.to, endNode = dirSign > 0 ? r.to : r.from;
            Vec2 p0 = dirSign > 0 ? a : b, p1 = dirSign > 0 ? b : a;
            Vec2 d = (p1 - p0).Normalized();
            for (int k = 0; k < r.lanes; ++k) {
                // The offset is to the lane's middle: at a width of 3.5, lane 0 runs 1.75 right of
                // the centre line and lane 1 runs 5.25.
                Vec2 off = RightOf(d) * ((float(k) + 0.5f) * r.laneWidth);
                Segment s;
                s.kind = SegmentKind::Lane;
                s.points = {p0 + d * setback[size_t(startNode)] + off, p1 - d * setback[size_t(endNode)] + off};
                s.speed = r.speed;
                s.road = int(ri);
                s.lane = k;
                s.node = endNode;
                s.group = std::fabs(d.y) >= std::fabs(d.x) ? 0 : 1;
                Measure(s);
                // Recorded before the move below, which takes the points out of s; the current
                // size is the index this lane is about to get.
                lanes.push_back({int(segments_.size()), int(ri), k, startNode, endNode, s.points.front(), s.points.back(), d});
                segments_.push_back(std::move(s));
            }
        }
    }

    // Iterates over the separate lane records, since segments_ grows inside the loop and
    // references into it could dangle.
    for (const LaneEnds& in : lanes) {
        const Road& rin = net.roads[size_t(in.road)];
        int node = in.endNode;
        // Both headings point into the node, so a dot product below -0.7 means the lanes face each
        // other to within about 45 degrees.
        for (const LaneEnds& o : lanes)
            if (o.endNode == node && o.road != in.road && Vec2::Dot(o.dir, in.dir) < -0.7f)
                segments_[size_t(in.segment)].oncoming.push_back(o.segment);
        for (const LaneEnds& out : lanes) {
            if (out.startNode != node) continue;
            const Road& rout = net.roads[size_t(out.road)];
            Turn turn;
            float dot = Vec2::Dot(in.dir, out.dir), cross = Cross(in.dir, out.dir);
            if (out.road == in.road) {
                // Going back along the same road needs a dead end, and keeps the lane number so
                // that the U-turns do not cross over each other's lanes.
                if (degree[size_t(node)] != 1 || out.lane != in.lane) continue;
                turn = Turn::UTurn;
            } else if (dot > 0.7f) {
                turn = Turn::Straight;
            } else if (dot < -0.7f) {
                // A road that doubles back by more than about 134 degrees gets no connector.
                continue;
            } else {
                turn = cross < 0 ? Turn::Right : Turn::Left;
            }
            int nIn = rin.lanes, nOut = rout.lanes;
            bool ok = false;
            switch (turn) {
                // Surplus lanes are shared at the outer edge. From 2 lanes into 3, lane 0 keeps to
                // 0 and lane 1 may take 1 or 2; from 3 into 2, lanes 1 and 2 both end in 1.
                case Turn::Straight:
                    if (nIn == nOut) ok = out.lane == in.lane;
                    else if (nOut > nIn) ok = in.lane == nIn - 1 ? out.lane >= in.lane : out.lane == in.lane;
                    else ok = out.lane == std::min(in.lane, nOut - 1);
                    break;
                case Turn::Right: ok = in.lane == nIn - 1; break;
                case Turn::Left: ok = in.lane == 0; break;
                case Turn::UTurn: ok = true; break;
            }
            if (!ok) continue;

            Segment c;
            c.kind = SegmentKind::Connector;
            c.road = in.road;
            c.lane = in.lane;
            c.node = node;
            c.from = in.segment;
            c.turn = turn;
            Vec2 p0 = in.end, p3 = out.start;
            if (turn == Turn::Straight) {
                c.points = {p0, p3};
            } else if (turn == Turn::UTurn) {
                // A cubic curve whose control points both lie beyond the road's end, so it leaves
                // along in.dir and arrives along out.dir without a kink. Ends 3.5 apart give a
                // reach of 2.45.
                float reach = std::max(1.5f, Vec2::Distance(p0, p3) * 0.7f);
                Vec2 c1 = p0 + in.dir * reach, c2 = p3 - out.dir * reach;
                for (int i = 0; i <= 10; ++i) {
                    float t = float(i) / 10.0f, u = 1 - t;
                    c.points.push_back(p0 * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + p3 * (t * t * t));
                }
            } else {
                // Quadratic curve through the corner where the two lane lines meet.
                Vec2 rhs = p3 - p0;
                float det = Cross(in.dir, out.dir);
                Vec2 corner = (p0 + p3) * 0.5f;
                // Solves for the distance along in.dir to the other lane's line. From (0, 0)
                // heading north to (4, 5) heading east, it is -5 / -1 = 5, so the corner is (0,
                // 5). Near-parallel lines keep the midpoint, as the division would blow up.
                if (std::fabs(det) > 1e-4f) corner = p0 + in.dir * (Cross(rhs, out.dir) / det);
                for (int i = 0; i <= 10; ++i) {
                    float t = float(i) / 10.0f, u = 1 - t;
                    c.points.push_back(p0 * (u * u) + corner * (2 * u * t) + p3 * (t * t));
                }
            }
            Measure(c);
            float limit = std::min(rin.speed, rout.speed);
            if (turn != Turn::Straight) {
                // Sideways acceleration of about 2.5 m/s^2 on the turn's radius.
                float angle = turn == Turn::UTurn ? lumo::kPi : std::acos(std::clamp(dot, -1.0f, 1.0f));
                // Arc length over angle gives the radius: a quarter turn 15.7 long has a radius of
                // about 10, hence sqrt(2.5 * 10) = 5 m/s, if the roads' limits allow it.
                float radius = c.length / std::max(0.3f, angle);
                limit = std::clamp(std::sqrt(2.5f * radius), 3.5f, limit);
            }
            c.speed = limit;
            int id = int(segments_.size());
            segments_.push_back(std::move(c));
            // Linked by index after the push, because push_back may move the array. The path is
            // always lane, connector, lane.
            segments_[size_t(in.segment)].next.push_back(id);
            segments_[size_t(id)].next.push_back(out.segment);
        }
    }
}

SegmentPoint LaneGraph::PointAt(int segment, float s) const {
    const Segment& seg = segments_[size_t(segment)];
    s = std::clamp(s, 0.0f, seg.length);
    // Starts at 1 so that i - 1 is valid, and stops at the last point. With distances 0, 4, 10 and
    // s = 7, i becomes 2 and t is 3 / 6 = 0.5.
    size_t i = 1;
    while (i + 1 < seg.points.size() && seg.distance[i] < s) ++i;
    Vec2 a = seg.points[i - 1], b = seg.points[i];
    float span = seg.distance[i] - seg.distance[i - 1];
    float t = span > 1e-6f ? (s - seg.distance[i - 1]) / span : 0.0f;
    Vec2 d = (b - a).Normalized();
    // Coincident points give no direction, so north stands in to keep the result a unit vector.
    if (d.x == 0 && d.y == 0) d = {0, 1};
    return {Vec2::Lerp(a, b, std::clamp(t, 0.0f, 1.0f)), d};
}

std::vector<bool> LaneGraph::ReachableFrom(int start) const {
    std::vector<bool> seen(segments_.size(), false);
    if (start < 0 || start >= Count()) return seen;
    std::vector<int> stack{start};
    // Marked when pushed, not when popped, so loops in the graph end and no segment is stacked
    // twice.
    seen[size_t(start)] = true;
    while (!stack.empty()) {
        int s = stack.back();
        stack.pop_back();
        for (int n : segments_[size_t(s)].next)
            if (!seen[size_t(n)]) {
                seen[size_t(n)] = true;
                stack.push_back(n);
            }
    }
    return seen;
}

// Two walks are enough: if every segment reaches 0 and 0 reaches every segment, any pair is joined
// by way of 0. An empty graph counts as not connected.
bool LaneGraph::IsStronglyConnected() const {
    if (segments_.empty()) return false;
    // Everything reachable from segment 0, and segment 0 reachable from everything.
    std::vector<bool> fwd = ReachableFrom(0);
    if (std::find(fwd.begin(), fwd.end(), false) != fwd.end()) return false;
    // Reversed links, so that one walk from 0 finds all the segments that can lead to it.
    std::vector<std::vector<int>> back(segments_.size());
    for (size_t i = 0; i < segments_.size(); ++i)
        for (int n : segments_[i].next) back[size_t(n)].push_back(int(i));
    std::vector<bool> seen(segments_.size(), false);
    std::vector<int> stack{0};
    seen[0] = true;
    while (!stack.empty()) {
        int s = stack.back();
        stack.pop_back();
        for (int p : back[size_t(s)])
            if (!seen[size_t(p)]) {
                seen[size_t(p)] = true;
                stack.push_back(p);
            }
    }
    return std::find(seen.begin(), seen.end(), false) == seen.end();
}

std::vector<int> LaneGraph::LanesInto(int road, int toNode) const {
    std::vector<int> out;
    for (size_t i = 0; i < segments_.size(); ++i) {
        const Segment& s = segments_[i];
        // The kind check matters because connectors carry the road and node of their incoming lane
        // and would match too.
        if (s.kind == SegmentKind::Lane && s.road == road && s.node == toNode) out.push_back(int(i));
    }
    std::sort(out.begin(), out.end(), [&](int a, int b) { return segments_[size_t(a)].lane < segments_[size_t(b)].lane; });
    return out;
}

}  // namespace traffic
