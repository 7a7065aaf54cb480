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
// A turn back at the start of a route: about what the manoeuvre costs in metres.
constexpr float kTurnBackCost = 25;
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
        if (d < best.distance) best = {int(i), t, q, d};
    }
    return best;
}

std::vector<Vec2> RoadGraph::Route(Vec2 from, Vec2 heading, Vec2 to, std::vector<int>* nodeIds) const {
    std::vector<Vec2> out;
    if (nodeIds) nodeIds->clear();
    if (edges_.empty()) return out;
    Place start = Nearest(from), goal = Nearest(to);
    std::vector<Vec2> centre;  // the route along the roads' middles
    std::vector<int> centreNodes;
    std::vector<float> lane;   // per centre point: the lane offset of the way out of it
    if (start.edge == goal.edge) {
        centre = {start.point, goal.point};
        centreNodes = {-1, -1};
        lane = {edges_[size_t(start.edge)].laneWidth * 0.5f, edges_[size_t(start.edge)].laneWidth * 0.5f};
    } else {
        // Dijkstra over the crossings, seeded with the two ends of the car's road.
        size_t n = nodes_.size();
        std::vector<float> cost(n, std::numeric_limits<float>::max());
        std::vector<int> prev(n, -1);
        using Item = std::pair<float, int>;
        std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
        const Edge& se = edges_[size_t(start.edge)];
        for (int node : {se.a, se.b}) {
            Vec2 d{nodes_[size_t(node)].x - from.x, nodes_[size_t(node)].y - from.y};
            float c = Dist(start.point, nodes_[size_t(node)]);
            if (d.x * heading.x + d.y * heading.y < 0) c += kTurnBackCost;
            if (c < cost[size_t(node)]) {
                cost[size_t(node)] = c;
                open.push({c, node});
            }
        }
        while (!open.empty()) {
            auto [c, node] = open.top();
            open.pop();
            if (c > cost[size_t(node)]) continue;
            for (int e : adjacent_[size_t(node)]) {
                int other = edges_[size_t(e)].a == node ? edges_[size_t(e)].b : edges_[size_t(e)].a;
                float nc = c + Dist(nodes_[size_t(node)], nodes_[size_t(other)]);
                if (nc < cost[size_t(other)]) {
                    cost[size_t(other)] = nc;
                    prev[size_t(other)] = node;
                    open.push({nc, other});
                }
            }
        }
        const Edge& ge = edges_[size_t(goal.edge)];
        int last = -1;
        float best = std::numeric_limits<float>::max();
        for (int node : {ge.a, ge.b}) {
            float c = cost[size_t(node)] + Dist(nodes_[size_t(node)], goal.point);
            if (c < best) best = c, last = node;
        }
        if (last < 0 || best == std::numeric_limits<float>::max()) return out;
        std::vector<int> nodes;
        for (int v = last; v >= 0; v = prev[size_t(v)]) nodes.push_back(v);
        std::reverse(nodes.begin(), nodes.end());
        centre.push_back(start.point);
        centreNodes.push_back(-1);
        lane.push_back(edges_[size_t(start.edge)].laneWidth * 0.5f);
        for (int v : nodes) {
            centre.push_back(nodes_[size_t(v)]);
            centreNodes.push_back(v);
            lane.push_back(lane.back());
        }
        centre.push_back(goal.point);
        centreNodes.push_back(-1);
        lane.push_back(edges_[size_t(goal.edge)].laneWidth * 0.5f);
    }
    // Keep right: each point moves right of the way it is driven (at a crossing, of the
    // mean of the ways in and out), so the corners stay inside the lanes.
    out.push_back(from);
    if (nodeIds) nodeIds->push_back(-1);
    for (size_t i = 0; i < centre.size(); ++i) {
        float keepRight = lane[i];
        Vec2 in = i > 0 ? Unit({centre[i].x - centre[i - 1].x, centre[i].y - centre[i - 1].y}) : Vec2{0, 0};
        Vec2 outDir = i + 1 < centre.size() ? Unit({centre[i + 1].x - centre[i].x, centre[i + 1].y - centre[i].y}) : in;
        if (i == 0) in = outDir;
        Vec2 r = Right(Unit({in.x + outDir.x, in.y + outDir.y}));
        float cosHalf = std::max(0.5f, Right(in).x * r.x + Right(in).y * r.y);
        bool last = i + 1 == centre.size();
        float k = last ? 0 : keepRight / cosHalf;
        Vec2 p{centre[i].x + r.x * k, centre[i].y + r.y * k};
        if (Dist(p, out.back()) > 0.5f) {
            out.push_back(p);
            if (nodeIds) nodeIds->push_back(centreNodes[i]);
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
