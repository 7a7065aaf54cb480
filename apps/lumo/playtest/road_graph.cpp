#include "apps/lumo/playtest/road_graph.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

namespace playtest {

using lumo::Vec2;

namespace {
float Dist(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
Vec2 Right(Vec2 dir) { return {dir.y, -dir.x}; }  // x east, y north: right of north is east
Vec2 Unit(Vec2 v) {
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
}  // namespace

int RoadGraph::AddNode(Vec2 pos) {
    nodes_.push_back(pos);
    adjacent_.emplace_back();
    return int(nodes_.size()) - 1;
}

void RoadGraph::AddEdge(int a, int b, float halfWidth, float laneWidth) {
    edges_.push_back({a, b, halfWidth, laneWidth});
    adjacent_[size_t(a)].push_back(int(edges_.size()) - 1);
    adjacent_[size_t(b)].push_back(int(edges_.size()) - 1);
}

RoadGraph::Place RoadGraph::Nearest(Vec2 p) const {
    Place best;
    best.distance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < edges_.size(); ++i) {
        Vec2 a = nodes_[size_t(edges_[i].a)], b = nodes_[size_t(edges_[i].b)];
        Vec2 ab{b.x - a.x, b.y - a.y};
        float len2 = ab.x * ab.x + ab.y * ab.y;
        float t = len2 > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.0f, 1.0f) : 0;
        Vec2 q{a.x + ab.x * t, a.y + ab.y * t};
        float d = Dist(p, q);
        if (d < best.distance) best = {int(i), t, q, d, edges_[i].halfWidth, Unit(ab)};
    }
    return best;
}

std::vector<Vec2> RoadGraph::Route(Vec2 from, Vec2 heading, Vec2 to, std::vector<int>* nodeIds, Vec2 way) const {
    std::vector<Vec2> out;
    if (nodeIds) nodeIds->clear();
    if (edges_.empty()) return out;
    Place start = Nearest(from), goal = Nearest(to);
    std::vector<Vec2> centre;  // the route along the roads' middles
    std::vector<int> centreNodes;
    std::vector<float> lane;   // per centre point: the lane offset of the way out of it
    // Shortest way over directed roads (state: a road driven towards one of its ends), with
    // no turning back at a crossing unless it is a dead end: a car cannot turn on a street.
    // The start may face either way; driving off backwards costs a turn.
    const Edge& se = edges_[size_t(start.edge)];
    const Edge& ge = edges_[size_t(goal.edge)];
    bool directed = way.x != 0 || way.y != 0;
    bool goalTowardsB = goal.dir.x * way.x + goal.dir.y * way.y > 0;
    int entry = goalTowardsB ? ge.a : ge.b;  // the crossing behind the goal, the way it is driven
    auto arrive = [&](int st) { const Edge& e = edges_[size_t(st / 2)]; return st % 2 == 0 ? e.b : e.a; };
    auto behind = [&](Vec2 target) {
        Vec2 d{target.x - from.x, target.y - from.y};
        return d.x * heading.x + d.y * heading.y < 0;
    };
    size_t states = edges_.size() * 2;
    const float kNone = std::numeric_limits<float>::max();
    std::vector<float> cost(states, kNone);
    std::vector<int> prev(states, -1);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    float bestDirect = kNone;
    for (int dir = 0; dir < 2; ++dir) {
        int st = start.edge * 2 + dir;
        Vec2 end = nodes_[size_t(arrive(st))];
        float c = Dist(start.point, end) + (behind(end) ? kTurnBackCost : 0);
        cost[size_t(st)] = c;
        open.push({c, st});
        // The goal on the start's own road, on the way in this direction (and, with a way
        // to arrive, that way and with room to settle into the goal's lane).
        if (start.edge == goal.edge) {
            bool towardsB = dir == 0;
            bool ahead = towardsB ? goal.t >= start.t : goal.t <= start.t;
            if (directed) ahead = ahead && towardsB == goalTowardsB && Dist(start.point, goal.point) >= kSettle;
            if (ahead) bestDirect = std::min(bestDirect, Dist(start.point, goal.point) + (behind(goal.point) ? kTurnBackCost : 0));
        }
    }
    while (!open.empty()) {
        auto [c, st] = open.top();
        open.pop();
        if (c > cost[size_t(st)]) continue;
        int node = arrive(st);
        bool deadEnd = adjacent_[size_t(node)].size() <= 1;
        for (int e : adjacent_[size_t(node)]) {
            if (e == st / 2 && !deadEnd) continue;
            int next = e * 2 + (edges_[size_t(e)].a == node ? 0 : 1);
            float nc = c + Dist(nodes_[size_t(edges_[size_t(e)].a)], nodes_[size_t(edges_[size_t(e)].b)]);
            if (nc < cost[size_t(next)]) {
                cost[size_t(next)] = nc;
                prev[size_t(next)] = st;
                open.push({nc, next});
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
        if (int(st) / 2 == goal.edge && !deadEnd) continue;
        float c = cost[st] + Dist(nodes_[size_t(node)], goal.point);
        if (c < best) best = c, lastState = int(st);
    }
    (void)se;
    if (best == kNone) return out;
    centre.push_back(start.point);
    centreNodes.push_back(-1);
    lane.push_back(edges_[size_t(start.edge)].laneWidth * 0.5f);
    if (lastState >= 0) {
        std::vector<int> chain;
        for (int st = lastState; st >= 0; st = prev[size_t(st)]) chain.push_back(st);
        std::reverse(chain.begin(), chain.end());
        for (int st : chain) {
            int node = arrive(st);
            centre.push_back(nodes_[size_t(node)]);
            centreNodes.push_back(node);
            lane.push_back(edges_[size_t(st / 2)].laneWidth * 0.5f);
        }
    }
    centre.push_back(goal.point);
    centreNodes.push_back(-1);
    lane.push_back(edges_[size_t(goal.edge)].laneWidth * 0.5f);

    // Keep right: each point moves right of the way it is driven (at a crossing, of the
    // mean of the ways in and out), so the corners stay inside the lanes.
    out.push_back(from);
    if (nodeIds) nodeIds->push_back(-1);
    for (size_t i = 0; i < centre.size(); ++i) {
        if (directed && i + 1 == centre.size()) break;  // the lane's last metres follow
        float keepRight = lane[i];
        Vec2 in = i > 0 ? Unit({centre[i].x - centre[i - 1].x, centre[i].y - centre[i - 1].y}) : Vec2{0, 0};
        Vec2 outDir = i + 1 < centre.size() ? Unit({centre[i + 1].x - centre[i].x, centre[i + 1].y - centre[i].y}) : in;
        if (i == 0) in = outDir;
        Vec2 r = Right(Unit({in.x + outDir.x, in.y + outDir.y}));
        float cosHalf = std::max(0.5f, Right(in).x * r.x + Right(in).y * r.y);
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
            Vec2 ri = Right(in);
            Vec2 before{centre[i].x + ri.x * keepRight - in.x * kSwingLength, centre[i].y + ri.y * keepRight - in.y * kSwingLength};
            if (Dist(before, out.back()) > 0.5f) {
                out.push_back(before);
                if (nodeIds) nodeIds->push_back(-1);
            }
        }
        if (Dist(p, out.back()) > 0.5f) {
            out.push_back(p);
            if (nodeIds) nodeIds->push_back(centreNodes[i]);
        }
        if (rightTurn && !last && i + 1 < centre.size() && Dist(centre[i], centre[i + 1]) > 2 * kSwingLength) {
            Vec2 ro = Right(outDir);
            out.push_back({centre[i].x + ro.x * keepRight + outDir.x * kSwingLength, centre[i].y + ro.y * keepRight + outDir.y * kSwingLength});
            if (nodeIds) nodeIds->push_back(-1);
        }
    }
    if (directed) {
        // Into the goal's lane a few metres before it, straight along the road.
        size_t n = centre.size();
        Vec2 prevCentre = centre[n - 2];
        Vec2 travel = Unit({goal.point.x - prevCentre.x, goal.point.y - prevCentre.y});
        if (travel.x == 0 && travel.y == 0) travel = goalTowardsB ? goal.dir : Vec2{-goal.dir.x, -goal.dir.y};
        Vec2 r = Right(travel);
        float lat = r.x * (to.x - goal.point.x) + r.y * (to.y - goal.point.y);
        float back = std::clamp(Dist(prevCentre, goal.point) - 6.0f, 0.0f, 12.0f);
        Vec2 p{goal.point.x - travel.x * back + r.x * lat, goal.point.y - travel.y * back + r.y * lat};
        if (back > 0.5f && Dist(p, out.back()) > 0.5f) {
            out.push_back(p);
            if (nodeIds) nodeIds->push_back(-1);
        }
    }
    if (Dist(to, out.back()) > 0.3f) {
        out.push_back(to);
        if (nodeIds) nodeIds->push_back(-1);
    }
    return out;
}

RoadGraph RoadGraph::FromRoadNetwork(const traffic::RoadNetwork& net) {
    RoadGraph r;
    for (const traffic::RoadNode& n : net.nodes) r.AddNode(n.pos);
    for (const traffic::Road& road : net.roads)
        r.AddEdge(road.from, road.to, float(road.lanes) * road.laneWidth, road.laneWidth);
    return r;
}

}  // namespace playtest
