#include "game/levels/traffic/road_graph.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

namespace traffic {

using lumo::Vec2;

namespace {

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
// The right-hand side of a heading, seen from above (x east, z north).
Vec2 RightOf(Vec2 d) { return {d.y, -d.x}; }

float Dist(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
Vec2 UnitOrZero(Vec2 v) {
    float l = std::hypot(v.x, v.y);
    return l > 1e-6f ? Vec2{v.x / l, v.y / l} : Vec2{0, 0};
}
// Turning back at the start of a route, in metres: a street is too narrow to turn on, so
// any way round the blocks is better; only a car with no other way turns.
constexpr float kTurnBackCost = 1000;
// Metres of the goal's road a route that must arrive one way needs before the goal, to
// settle into its lane.
constexpr float kSettle = 8;
// Metres before and after a crossing over which a right turn swings out and back.
constexpr float kSwingLength = 12;

void Measure(Segment& s) {
    s.distance.assign(s.points.size(), 0.0f);
    for (size_t i = 1; i < s.points.size(); ++i)
        s.distance[i] = s.distance[i - 1] + Vec2::Distance(s.points[i - 1], s.points[i]);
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

void RoadGraph::Build(const RoadNetwork& net) {
    nodes_.clear();
    roads_.clear();
    adjacent_.assign(net.nodes.size(), {});
    crossingHalf_.assign(net.nodes.size(), 0.0f);
    crossingMargin_ = net.crossingMargin;
    for (const RoadNode& n : net.nodes) nodes_.push_back(n.pos);
    for (const Road& r : net.roads) {
        roads_.push_back({r.from, r.to, float(r.lanes) * r.laneWidth, r.laneWidth});
        for (int n : {r.from, r.to}) {
            adjacent_[size_t(n)].push_back(int(roads_.size()) - 1);
            crossingHalf_[size_t(n)] = std::max(crossingHalf_[size_t(n)], float(r.lanes) * r.laneWidth);
        }
    }
    BuildLanes(net);
    // The route search's lists at their full size (a state per road and way; the heap holds
    // each state once per crossing road that reached it, and a road has two ends), so no
    // search allocates.
    size_t states = roads_.size() * 2;
    scratch_.cost.reserve(states);
    scratch_.prev.reserve(states);
    scratch_.chain.reserve(states);
    scratch_.open.reserve(states * 4 + 8);
    scratch_.line.points.reserve(states + 2);
    scratch_.line.nodes.reserve(states + 2);
    scratch_.line.lane.reserve(states + 2);
}

void RoadGraph::BuildLanes(const RoadNetwork& net) {
    segments_.clear();
    const size_t nodeCount = net.nodes.size();
    // Stop lines sit outside the widest road of the crossing, plus the crosswalk.
    std::vector<float> setback(nodeCount, 0.0f);
    std::vector<int> degree(nodeCount, 0);
    for (size_t n = 0; n < nodeCount; ++n) {
        setback[n] = crossingHalf_[n] + net.crossingMargin;
        degree[n] = int(adjacent_[n].size());
    }

    std::vector<LaneEnds> lanes;
    for (size_t ri = 0; ri < net.roads.size(); ++ri) {
        const Road& r = net.roads[ri];
        Vec2 a = net.nodes[size_t(r.from)].pos, b = net.nodes[size_t(r.to)].pos;
        for (int dirSign : {1, -1}) {
            int startNode = dirSign > 0 ? r.from : r.to, endNode = dirSign > 0 ? r.to : r.from;
            Vec2 p0 = dirSign > 0 ? a : b, p1 = dirSign > 0 ? b : a;
            Vec2 d = (p1 - p0).Normalized();
            for (int k = 0; k < r.lanes; ++k) {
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
                lanes.push_back({int(segments_.size()), int(ri), k, startNode, endNode, s.points.front(), s.points.back(), d});
                segments_.push_back(std::move(s));
            }
        }
    }

    for (const LaneEnds& in : lanes) {
        const Road& rin = net.roads[size_t(in.road)];
        int node = in.endNode;
        for (const LaneEnds& o : lanes)
            if (o.endNode == node && o.road != in.road && Vec2::Dot(o.dir, in.dir) < -0.7f)
                segments_[size_t(in.segment)].oncoming.push_back(o.segment);
        for (const LaneEnds& out : lanes) {
            if (out.startNode != node) continue;
            const Road& rout = net.roads[size_t(out.road)];
            Turn turn;
            float dot = Vec2::Dot(in.dir, out.dir), cross = Cross(in.dir, out.dir);
            if (out.road == in.road) {
                if (degree[size_t(node)] != 1 || out.lane != in.lane) continue;
                turn = Turn::UTurn;
            } else if (dot > 0.7f) {
                turn = Turn::Straight;
            } else if (dot < -0.7f) {
                continue;
            } else {
                turn = cross < 0 ? Turn::Right : Turn::Left;
            }
            int nIn = rin.lanes, nOut = rout.lanes;
            bool ok = false;
            switch (turn) {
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
                float radius = c.length / std::max(0.3f, angle);
                limit = std::clamp(std::sqrt(2.5f * radius), 3.5f, limit);
            }
            c.speed = limit;
            int id = int(segments_.size());
            segments_.push_back(std::move(c));
            segments_[size_t(in.segment)].next.push_back(id);
            segments_[size_t(id)].next.push_back(out.segment);
        }
    }
}

SegmentPoint RoadGraph::PointAt(int segment, float s) const {
    const Segment& seg = segments_[size_t(segment)];
    s = std::clamp(s, 0.0f, seg.length);
    size_t i = 1;
    while (i + 1 < seg.points.size() && seg.distance[i] < s) ++i;
    Vec2 a = seg.points[i - 1], b = seg.points[i];
    float span = seg.distance[i] - seg.distance[i - 1];
    float t = span > 1e-6f ? (s - seg.distance[i - 1]) / span : 0.0f;
    Vec2 d = (b - a).Normalized();
    if (d.x == 0 && d.y == 0) d = {0, 1};
    return {Vec2::Lerp(a, b, std::clamp(t, 0.0f, 1.0f)), d};
}

std::vector<bool> RoadGraph::ReachableFrom(int start) const {
    std::vector<bool> seen(segments_.size(), false);
    if (start < 0 || start >= Count()) return seen;
    std::vector<int> stack{start};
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

bool RoadGraph::IsStronglyConnected() const {
    if (segments_.empty()) return false;
    // Everything reachable from segment 0, and segment 0 reachable from everything.
    std::vector<bool> fwd = ReachableFrom(0);
    if (std::find(fwd.begin(), fwd.end(), false) != fwd.end()) return false;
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

std::vector<int> RoadGraph::LanesInto(int road, int toNode) const {
    std::vector<int> out;
    for (size_t i = 0; i < segments_.size(); ++i) {
        const Segment& s = segments_[i];
        if (s.kind == SegmentKind::Lane && s.road == road && s.node == toNode) out.push_back(int(i));
    }
    std::sort(out.begin(), out.end(), [&](int a, int b) { return segments_[size_t(a)].lane < segments_[size_t(b)].lane; });
    return out;
}

RoadGraph::RoadPoint RoadGraph::Nearest(Vec2 p) const {
    RoadPoint best;
    best.distance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < roads_.size(); ++i) {
        Vec2 a = nodes_[size_t(roads_[i].a)], b = nodes_[size_t(roads_[i].b)];
        Vec2 ab{b.x - a.x, b.y - a.y};
        float len2 = ab.x * ab.x + ab.y * ab.y;
        float t = len2 > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.0f, 1.0f) : 0;
        Vec2 q{a.x + ab.x * t, a.y + ab.y * t};
        float d = Dist(p, q);
        if (d < best.distance) best = {int(i), t, q, d, roads_[i].halfWidth, UnitOrZero(ab)};
    }
    return best;
}

// Shortest way over directed roads (state: a road driven towards one of its ends, 0 for its
// to end, 1 for its from end), with no turning back at a crossing unless it is a dead end: a
// car cannot turn on a street. The start may face either way; driving off backwards costs a
// turn. With a way to arrive (`way`, unit) the goal's road is come onto from the crossing
// behind the goal, as it is driven.
bool RoadGraph::ShortestWay(const RoadPoint& start, Vec2 from, Vec2 heading, const RoadPoint& goal, Vec2 way,
                            CentreLine& line) const {
    const RoadEdge& ge = roads_[size_t(goal.road)];
    bool directed = way.x != 0 || way.y != 0;
    bool goalTowardsB = goal.dir.x * way.x + goal.dir.y * way.y > 0;
    int entry = goalTowardsB ? ge.a : ge.b;  // the crossing behind the goal, the way it is driven
    auto arrive = [&](int st) { const RoadEdge& e = roads_[size_t(st / 2)]; return st % 2 == 0 ? e.b : e.a; };
    auto behind = [&](Vec2 target) {
        Vec2 d{target.x - from.x, target.y - from.y};
        return d.x * heading.x + d.y * heading.y < 0;
    };
    size_t states = roads_.size() * 2;
    const float kNone = std::numeric_limits<float>::max();
    std::vector<float>& cost = scratch_.cost;
    std::vector<int>& prev = scratch_.prev;
    cost.assign(states, kNone);
    prev.assign(states, -1);
    // A binary heap on a kept list, smallest first (as a priority queue with greater<>).
    using Item = std::pair<float, int>;
    std::vector<Item>& open = scratch_.open;
    open.clear();
    auto push = [&open](Item item) {
        open.push_back(item);
        std::push_heap(open.begin(), open.end(), std::greater<Item>());
    };
    float bestDirect = kNone;
    for (int dir = 0; dir < 2; ++dir) {
        int st = start.road * 2 + dir;
        Vec2 end = nodes_[size_t(arrive(st))];
        float c = Dist(start.point, end) + (behind(end) ? kTurnBackCost : 0);
        cost[size_t(st)] = c;
        push({c, st});
        // The goal on the start's own road, on the way in this direction (and, with a way
        // to arrive, that way and with room to settle into the goal's lane).
        if (start.road == goal.road) {
            bool towardsB = dir == 0;
            bool ahead = towardsB ? goal.t >= start.t : goal.t <= start.t;
            if (directed) ahead = ahead && towardsB == goalTowardsB && Dist(start.point, goal.point) >= kSettle;
            if (ahead) bestDirect = std::min(bestDirect, Dist(start.point, goal.point) + (behind(goal.point) ? kTurnBackCost : 0));
        }
    }
    while (!open.empty()) {
        std::pop_heap(open.begin(), open.end(), std::greater<Item>());
        auto [c, st] = open.back();
        open.pop_back();
        if (c > cost[size_t(st)]) continue;
        int node = arrive(st);
        bool deadEnd = adjacent_[size_t(node)].size() <= 1;
        for (int e : adjacent_[size_t(node)]) {
            if (e == st / 2 && !deadEnd) continue;
            int next = e * 2 + (roads_[size_t(e)].a == node ? 0 : 1);
            float nc = c + Dist(nodes_[size_t(roads_[size_t(e)].a)], nodes_[size_t(roads_[size_t(e)].b)]);
            if (nc < cost[size_t(next)]) {
                cost[size_t(next)] = nc;
                prev[size_t(next)] = st;
                push({nc, next});
            }
        }
    }
    // Onto the goal's road from either end, coming from another road (or a dead end).
    int lastState = -1;
    float best = bestDirect;
    for (size_t st = 0; st < states; ++st) {
        if (cost[st] == kNone) continue;
        int node = arrive(int(st));
        if (directed ? node != entry : node != ge.a && node != ge.b) continue;
        bool deadEnd = adjacent_[size_t(node)].size() <= 1;
        if (int(st) / 2 == goal.road && !deadEnd) continue;
        float c = cost[st] + Dist(nodes_[size_t(node)], goal.point);
        if (c < best) best = c, lastState = int(st);
    }
    if (best == kNone) return false;
    line.points.clear();
    line.nodes.clear();
    line.lane.clear();
    line.points.push_back(start.point);
    line.nodes.push_back(-1);
    line.lane.push_back(roads_[size_t(start.road)].laneWidth * 0.5f);
    if (lastState >= 0) {
        std::vector<int>& chain = scratch_.chain;
        chain.clear();
        for (int st = lastState; st >= 0; st = prev[size_t(st)]) chain.push_back(st);
        std::reverse(chain.begin(), chain.end());
        for (int st : chain) {
            int node = arrive(st);
            line.points.push_back(nodes_[size_t(node)]);
            line.nodes.push_back(node);
            line.lane.push_back(roads_[size_t(st / 2)].laneWidth * 0.5f);
        }
    }
    line.points.push_back(goal.point);
    line.nodes.push_back(-1);
    line.lane.push_back(roads_[size_t(goal.road)].laneWidth * 0.5f);
    return true;
}

namespace {

void AddWaypoint(std::vector<Vec2>& out, std::vector<int>* nodeIds, Vec2 p, int node) {
    out.push_back(p);
    if (nodeIds) nodeIds->push_back(node);
}

}  // namespace

// Keep right: each point of the centre line moves right of the way it is driven (at a
// crossing, of the mean of the ways in and out), so the corners stay inside the lanes.
// `directed` leaves out the goal's own point: the lane's last metres follow.
void RoadGraph::KeepRight(const CentreLine& line, bool directed, std::vector<Vec2>& out, std::vector<int>* nodeIds) {
    const std::vector<Vec2>& centre = line.points;
    for (size_t i = 0; i < centre.size(); ++i) {
        if (directed && i + 1 == centre.size()) break;
        float keepRight = line.lane[i];
        Vec2 in = i > 0 ? UnitOrZero({centre[i].x - centre[i - 1].x, centre[i].y - centre[i - 1].y}) : Vec2{0, 0};
        Vec2 outDir = i + 1 < centre.size() ? UnitOrZero({centre[i + 1].x - centre[i].x, centre[i + 1].y - centre[i].y}) : in;
        if (i == 0) in = outDir;
        Vec2 r = RightOf(UnitOrZero({in.x + outDir.x, in.y + outDir.y}));
        float cosHalf = std::max(0.5f, RightOf(in).x * r.x + RightOf(in).y * r.y);
        bool last = i + 1 == centre.size();
        // A right turn swings out towards the road's middle: the corner of the kerb is
        // inside it, and a car cannot turn on the spot.
        bool rightTurn = in.x * outDir.y - in.y * outDir.x < -0.7f;
        float k = last ? 0 : keepRight / cosHalf * (rightTurn ? 0.35f : 1.0f);
        Vec2 p{centre[i].x + r.x * k, centre[i].y + r.y * k};
        // The swing out stays within the last and first metres of the roads either side:
        // along the rest the car keeps to its lane.
        bool swing = rightTurn && !last && i > 0 && Dist(centre[i - 1], centre[i]) > 2 * kSwingLength;
        if (swing) {
            Vec2 ri = RightOf(in);
            Vec2 before{centre[i].x + ri.x * keepRight - in.x * kSwingLength, centre[i].y + ri.y * keepRight - in.y * kSwingLength};
            if (Dist(before, out.back()) > 0.5f) AddWaypoint(out, nodeIds, before, -1);
        }
        if (Dist(p, out.back()) > 0.5f) AddWaypoint(out, nodeIds, p, line.nodes[i]);
        if (rightTurn && !last && i + 1 < centre.size() && Dist(centre[i], centre[i + 1]) > 2 * kSwingLength) {
            Vec2 ro = RightOf(outDir);
            AddWaypoint(out, nodeIds,
                        {centre[i].x + ro.x * keepRight + outDir.x * kSwingLength, centre[i].y + ro.y * keepRight + outDir.y * kSwingLength},
                        -1);
        }
    }
}

std::vector<Vec2> RoadGraph::Route(Vec2 from, Vec2 heading, Vec2 to, std::vector<int>* nodeIds, Vec2 way) const {
    std::vector<Vec2> out;
    Route(from, heading, to, out, nodeIds, way);
    return out;
}

void RoadGraph::Route(Vec2 from, Vec2 heading, Vec2 to, std::vector<Vec2>& out, std::vector<int>* nodeIds, Vec2 way) const {
    out.clear();
    if (nodeIds) nodeIds->clear();
    if (roads_.empty()) return;
    RoadPoint start = Nearest(from), goal = Nearest(to);
    CentreLine& line = scratch_.line;
    if (!ShortestWay(start, from, heading, goal, way, line)) return;
    bool directed = way.x != 0 || way.y != 0;
    AddWaypoint(out, nodeIds, from, -1);
    KeepRight(line, directed, out, nodeIds);
    if (directed) {
        // Into the goal's lane a few metres before it, straight along the road.
        bool goalTowardsB = goal.dir.x * way.x + goal.dir.y * way.y > 0;
        Vec2 prevCentre = line.points[line.points.size() - 2];
        Vec2 travel = UnitOrZero({goal.point.x - prevCentre.x, goal.point.y - prevCentre.y});
        if (travel.x == 0 && travel.y == 0) travel = goalTowardsB ? goal.dir : Vec2{-goal.dir.x, -goal.dir.y};
        Vec2 r = RightOf(travel);
        float lat = r.x * (to.x - goal.point.x) + r.y * (to.y - goal.point.y);
        float back = std::clamp(Dist(prevCentre, goal.point) - 6.0f, 0.0f, 12.0f);
        Vec2 p{goal.point.x - travel.x * back + r.x * lat, goal.point.y - travel.y * back + r.y * lat};
        if (back > 0.5f && Dist(p, out.back()) > 0.5f) AddWaypoint(out, nodeIds, p, -1);
    }
    if (Dist(to, out.back()) > 0.3f) AddWaypoint(out, nodeIds, to, -1);
}

}  // namespace traffic
