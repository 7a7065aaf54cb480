/*
 * Turns a CityData description into a scene: merged static geometry, box colliders, trigger
 * places, traffic with signals, and walking people. BuildCity creates the root objects and runs
 * one Builder, whose Build method calls the steps in a fixed order. Ground and Blocks record the
 * raised sidewalks and the walking loops, which Props, Places and Pedestrians read later, so they
 * must come first. Still geometry goes through kit_ into batcher_, which is turned into objects
 * once at the end, while parts that move get renderers of their own. Looks are drawn from seeded
 * Dice, so the order of the draws is part of the result.
 */
#include "content/city/city_builder.h"

#include <algorithm>
#include <cmath>

#include "content/city/city_models.h"
#include "content/models/parts.h"
#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/levels/traffic/pedestrians.h"
#include "game/levels/traffic/traffic_system.h"

namespace content::city {

using lumo::GameObject;
using lumo::Quat;
using lumo::Transform;
using lumo::Vec2;
using lumo::Vec3;

namespace {

// An axis-aligned rectangle on the ground. Where it hands out a Vec2, as in Centre, the y member
// holds world z.
struct Rect {
    float x0, z0, x1, z1;
    float W() const { return x1 - x0; }
    float D() const { return z1 - z0; }
    Vec2 Centre() const { return {(x0 + x1) * 0.5f, (z0 + z1) * 0.5f}; }
    // A negative margin grows the rectangle: {0, 0, 10, 10} with -2 becomes {-2, -2, 12, 12}.
    // Nothing is clamped, so a margin above half the width gives a negative W(); callers that may
    // shrink too far test for that themselves.
    Rect Inset(float m) const { return {x0 + m, z0 + m, x1 - m, z1 - m}; }
    bool Contains(float x, float z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
};

// Small deterministic generator for the look of a block (not the game's random source:
// the city must look the same on every run).
struct Dice {
    uint32_t s;
    // Seed 0 starts from state 12345. A state of zero would stay zero through the three shifts of
    // Next, hence the added constant.
    explicit Dice(uint32_t seed) : s(seed * 2654435761u + 12345u) {}
    // Each draw changes the state, so adding, removing or reordering a draw changes the look of
    // what is built after it from the same Dice.
    uint32_t Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    // Both ends are included: Range(3, 6) takes Next() % 4, which is 0 to 3, and returns 3 to 6.
    // When hi is not above lo it returns lo without drawing, so a block with one fixed floor count
    // uses up fewer numbers.
    int Range(int lo, int hi) { return hi <= lo ? lo : lo + int(Next() % uint32_t(hi - lo + 1)); }
    // Runs from 0 to 0.9999 in steps of one ten-thousandth and does not reach 1, so a test such as
    // Unit() < 0.3f passes for 3,000 of the 10,000 values.
    float Unit() { return float(Next() % 10000) / 10000.0f; }
};

// A place's own frame: local x right, z forward (its yaw).
struct Frame {
    Vec3 origin;
    float yaw;
    // Turns the local point about the vertical axis first and moves it afterwards. With yaw 90 the
    // local point {0, 0, 2} ends up 2 m along world +x from the origin.
    Vec3 W(Vec3 local) const { return origin + Quat::AngleAxis(yaw, {0, 1, 0}) * local; }
};

// Does the work of one BuildCity call. It keeps references to the data, the options and the
// palette, so these must outlive it; what it leaves behind is the objects it created under city_
// and colliders_.
class Builder {
public:
    Builder(const CityData& d, const CityOptions& o, GameObject* city, GameObject* colliders)
        : d_(d), o_(o), p_(GetPalette()), batcher_(240.0f), kit_(batcher_, colliders), city_(city), colliders_(colliders) {}

    void Build();

private:
    // Lanes are counted per direction, so this is the distance from the centre line to the road's
    // edge. Two lanes of 3.5 m give 7 m, and the whole road is 14 m wide.
    float HalfWidth(const Road& r) const { return float(r.lanes) * d_.layout.laneWidth; }
    float NodeHalf(int node) const;
    // How far from a node's centre the road's own markings stop. The strip between NodeHalf and
    // this distance is where Markings puts the crosswalk and the stop line.
    float Setback(int node) const { return NodeHalf(node) + d_.layout.crossingMargin; }
    int NodeAt(float x, float z) const;
    const Road* RoadBetween(int a, int b) const;
    float SurfaceAt(float x, float z) const;

    void Ground();
    void Edge(Rect outer);
    void Markings();
    void Blocks();
    void BlockBuildings(const Block& b, Rect in, float y);
    void Building(BuildingStyle style, Rect fp, int floors, float y, Dice& dice);
    void BlockPark(Rect in, float y, Dice& dice);
    void BlockPlaza(Rect in, float y);
    void BlockParking(Rect in, float y, Dice& dice);
    void BlockConstruction(Rect in, float y);
    void BlockDirt(const Block& b, Rect slab, Rect in, float y, Dice& dice);
    void BandProps(Rect slab, const Road* roads[4]);
    void Props();
    void Places();
    void Traffic();
    void Pedestrians();
    void Water(const Place& w);

    GameObject* PlaceObject(const Place& p);
    void LocalSolid(GameObject* obj, Vec3 centre, Vec3 size);
    GameObject* Spot(GameObject* parent, const std::string& name, Vec3 local, float yaw = 0);

    const CityData& d_;
    const CityOptions& o_;
    const Palette& p_;
    // Must stay declared above kit_: members are constructed in the order of declaration, and kit_
    // takes a reference to this one.
    lumo::StaticBatcher batcher_;
    Kit kit_;
    GameObject* city_;
    GameObject* colliders_;
    GameObject* places_ = nullptr;
    // Filled by Ground and Blocks and searched by SurfaceAt. Asking for a surface before both have
    // run would put things at road level inside a sidewalk.
    std::vector<Rect> raised_;  // tops at kerb height (sidewalks, quays)
    std::vector<Rect> walks_;   // kerbed blocks' sidewalks, walked round by the people
    // Null until Traffic() has run, which is why Pedestrians() comes after it.
    traffic::TrafficSystem* traffic_ = nullptr;  // the people cross where its lights let them
    // The bounds of the nodes, not of the roads' edges; edgeHalf_ is the road half width that
    // Ground adds outside them.
    float minX_ = 0, maxX_ = 0, minZ_ = 0, maxZ_ = 0, edgeHalf_ = 0;
};

// The widest road at the node decides, so a crossing of a one-lane and a two-lane road with 3.5 m
// lanes gets 7 m. A node without roads gets 0.
float Builder::NodeHalf(int node) const {
    float h = 0;
    for (const Road& r : d_.roads)
        if (r.from == node || r.to == node) h = std::max(h, HalfWidth(r));
    return h;
}

// Matches within half a metre on both axes, so corner positions worked out from other nodes need
// not be exact. The first match wins, and -1 means that no node is there.
int Builder::NodeAt(float x, float z) const {
    for (size_t i = 0; i < d_.nodes.size(); ++i)
        if (std::fabs(d_.nodes[i].x - x) < 0.5f && std::fabs(d_.nodes[i].z - z) < 0.5f) return int(i);
    return -1;
}

// Takes the -1 of NodeAt and answers null, so callers can pass its results straight on. The
// direction of the road does not matter, but it must join the two nodes directly. The pointer
// leads into the city data.
const Road* Builder::RoadBetween(int a, int b) const {
    if (a < 0 || b < 0) return nullptr;
    for (const Road& r : d_.roads)
        if ((r.from == a && r.to == b) || (r.from == b && r.to == a)) return &r;
    return nullptr;
}

// Gives the kerb height on a recorded slab or strip, edges included, and 0 elsewhere. Open blocks
// are not recorded, so props and places on a parking lot stand at 0.
float Builder::SurfaceAt(float x, float z) const {
    for (const Rect& r : raised_)
        if (r.Contains(x, z)) return d_.layout.kerbHeight;
    return 0;
}

// Runs the whole build once. The data must hold at least one node, because the bounds start from
// the first.
void Builder::Build() {
    minX_ = maxX_ = d_.nodes[0].x;
    minZ_ = maxZ_ = d_.nodes[0].z;
    for (const Node& n : d_.nodes) {
        minX_ = std::min(minX_, n.x);
        maxX_ = std::max(maxX_, n.x);
        minZ_ = std::min(minZ_, n.z);
        maxZ_ = std::max(maxZ_, n.z);
    }
    // The streets on the rim are taken as one lane each way: the grid's outline, and with it the
    // outer sidewalks, starts one lane width beyond the outermost nodes.
    edgeHalf_ = d_.layout.laneWidth;
    places_ = GameObject::Create("Places", city_->transform());
    // The order matters from here on: Ground and Blocks fill raised_ and walks_ for Props, Places
    // and Pedestrians, and Traffic sets traffic_ for Pedestrians. The batches follow last because
    // each of these steps may still add geometry through kit_.
    Ground();
    Blocks();
    Markings();
    Props();
    Places();
    Traffic();
    Pedestrians();
    GameObject* batches = GameObject::Create("Batches", city_->transform());
    batcher_.Build(batches->transform(), "City");
    lumo::VisitHierarchy(batches, [](GameObject* o) {
        o->SetLayer(kCityLayer);
        return false;
    });
}

// Lays the land, the road surfaces and the sidewalks round the grid. Asphalt lies at height 0,
// grass 5 cm below it and sidewalk tops at kerb height, and the separate levels keep the layers
// from flickering through each other.
void Builder::Ground() {
    const float kerb = d_.layout.kerbHeight, walk = d_.layout.sidewalk;
    Rect land{d_.groundX0, d_.groundZ0, d_.groundX1, d_.groundZ1};
    Vec2 c = land.Centre();
    // The slab is 1 m thick and centred at -0.5, so its top is exactly at 0, the height of the
    // asphalt.
    kit_.Solid({c.x, -0.5f, c.y}, {land.W(), 1.0f, land.D()});
    // Grass round the street grid only: nothing is drawn twice where the city stands.
    Rect grid{minX_ - edgeHalf_, minZ_ - edgeHalf_, maxX_ + edgeHalf_, maxZ_ + edgeHalf_};
    Rect outer = grid.Inset(-walk);
    // The north and south pieces take the full width of the land, and the west and east pieces
    // fill just the gap between them, so no two pieces overlap. A piece comes out empty or
    // negative where the land ends at the sidewalk, and the loop below skips it.
    Rect grass[4] = {{land.x0, outer.z1, land.x1, land.z1}, {land.x0, land.z0, land.x1, outer.z0},
                     {land.x0, outer.z0, outer.x0, outer.z1}, {outer.x1, outer.z0, land.x1, outer.z1}};
    for (const Rect& r : grass)
        if (r.W() > 0 && r.D() > 0) kit_.Flat({r.Centre().x, -0.05f, r.Centre().y}, {r.W(), r.D()}, p_.grass);
    // Asphalt where the roads and crossings are; blocks and sidewalks cover the rest.
    for (const Road& r : d_.roads) {
        const Node& a = d_.nodes[size_t(r.from)];
        const Node& b = d_.nodes[size_t(r.to)];
        Vec2 pa{a.x, a.z}, pb{b.x, b.z};
        Vec2 m = (pa + pb) * 0.5f, dir = (pb - pa).Normalized();
        // The yaw comes from atan2(x, z) because yaw 0 looks along z: a road towards +x has dir
        // {1, 0} and gets 90 degrees. The extra 0.4 m of width slips 0.2 m under the kerb on
        // either side.
        kit_.Flat({m.x, 0, m.y}, {HalfWidth(r) * 2 + 0.4f, Vec2::Distance(pa, pb)}, p_.asphalt,
                 std::atan2(dir.x, dir.y) * lumo::kRad2Deg);
    }
    // The road strips end at the node centres, which leaves the outer corners of a crossing bare.
    // A square as wide as the widest road there, plus the same 0.2 m, fills them.
    for (size_t n = 0; n < d_.nodes.size(); ++n) {
        float h = NodeHalf(int(n)) + 0.2f;
        kit_.Flat({d_.nodes[n].x, 0, d_.nodes[n].z}, {h * 2, h * 2}, p_.asphalt);
    }
    // Sidewalks round the outside of the grid; on the water side they widen into the quay.
    Rect strips[4] = {
        {grid.x0 - walk, grid.z1, grid.x1 + walk, grid.z1 + walk},
        {grid.x0 - walk, grid.z0 - walk, grid.x0, grid.z1},
        {grid.x1, grid.z0 - walk, grid.x1 + walk, grid.z1},
        {grid.x0 - walk, std::min(grid.z0 - walk, std::max(d_.groundZ0, grid.z0 - walk)), grid.x1 + walk, grid.z0},
    };
    // The quay reaches from the south sidewalk to the water's edge when the water is near.
    for (const Place& w : d_.places)
        if (w.kind == PlaceKind::Water && w.z + w.d * 0.5f <= grid.z0 && w.z + w.d * 0.5f > grid.z0 - 40)
            strips[3].z0 = w.z + w.d * 0.5f, strips[3].x0 = d_.groundX0, strips[3].x1 = d_.groundX1;
    // Strip 3 is the south side and gets the quay material. The boxes are centred at half the kerb
    // height, so they stand on 0 and end at the kerb, the height SurfaceAt reports for them.
    for (int i = 0; i < 4; ++i) {
        const Rect& r = strips[i];
        Vec2 m = r.Centre();
        kit_.Box({m.x, kerb * 0.5f, m.y}, {r.W(), kerb, r.D()}, i == 3 ? p_.quay : p_.sidewalk);
        kit_.Solid({m.x, kerb * 0.5f, m.y}, {r.W(), kerb, r.D()});
        raised_.push_back(r);
    }
    // Lamps along the outer sidewalks, facing the road.
    auto lampsAlong = [&](float x0, float z0, float x1, float z1, Vec2 toward) {
        float len = std::hypot(x1 - x0, z1 - z0);
        // Lamps stand 30 m apart, the first at 15 m and the last short of the final 10 m. On a 100
        // m side they come at 15, 45 and 75; on a side of 25 m or less there are none.
        for (float s = 15; s < len - 10; s += 30) {
            float t = s / len;
            kit_.Lamp(x0 + (x1 - x0) * t, z0 + (z1 - z0) * t, toward, kerb);
        }
    };
    lampsAlong(grid.x0, grid.z1 + 0.7f, grid.x1, grid.z1 + 0.7f, {0, -1});
    lampsAlong(grid.x0 - 0.7f, grid.z0, grid.x0 - 0.7f, grid.z1, {1, 0});
    lampsAlong(grid.x1 + 0.7f, grid.z0, grid.x1 + 0.7f, grid.z1, {-1, 0});
    lampsAlong(grid.x0, grid.z0 - 0.7f, grid.x1, grid.z0 - 0.7f, {0, 1});
    Edge(outer);
}

// The city ends at a stone wall a verge beyond its outer sidewalks, with wooded hills
// rising behind it; on the harbour side the quay and the water are the edge. The wall's
// solid stands well above its stones, so no car that comes off a kerb flies over it.
void Builder::Edge(Rect outer) {
    const float kVerge = 10, kHeight = 1.2f, kThick = 0.6f, kSolidHeight = 4;
    Rect land{d_.groundX0, d_.groundZ0, d_.groundX1, d_.groundZ1};
    Rect wall = outer.Inset(-kVerge);
    // The wall is kept at least 1 m inside the land, so that it has ground under it even where the
    // land reaches less than a verge beyond the sidewalks.
    wall = {std::max(wall.x0, land.x0 + 1), std::max(wall.z0, land.z0 + 1), std::min(wall.x1, land.x1 - 1),
            std::min(wall.z1, land.z1 - 1)};
    // Water counts as a harbour when its north edge lies no more than 1 m inside the outer
    // sidewalk's south edge and less than 40 m beyond it. Then the south wall is left out.
    bool harbour = false;
    for (const Place& w : d_.places)
        if (w.kind == PlaceKind::Water && w.z + w.d * 0.5f <= outer.z0 + 1 && w.z + w.d * 0.5f > outer.z0 - 40) harbour = true;
    // Along the harbour the side walls run down to the water's edge.
    if (harbour) wall.z0 = land.z0;
    // Builds one straight wall from a to b, with the hills on the side that out points to. It
    // chooses between two box shapes rather than turning one, so a and b must lie along x or z.
    auto run = [&](Vec2 a, Vec2 b, Vec2 out) {
        Vec2 m = (a + b) * 0.5f;
        // Two walls meet at a shared corner point. The added thickness lets each run 0.3 m past
        // it, which closes the notch at the corner.
        float len = Vec2::Distance(a, b) + kThick;
        bool alongX = std::fabs(b.x - a.x) > std::fabs(b.y - a.y);
        Vec3 size = alongX ? Vec3{len, kHeight, kThick} : Vec3{kThick, kHeight, len};
        kit_.Box({m.x, kHeight * 0.5f, m.y}, size, p_.concrete);
        kit_.Box({m.x, kHeight + 0.06f, m.y}, {size.x + 0.1f, 0.12f, size.z + 0.1f}, p_.parapet);
        Vec3 solid = alongX ? Vec3{len, kSolidHeight, 1.0f} : Vec3{1.0f, kSolidHeight, len};
        kit_.Solid({m.x, kSolidHeight * 0.5f, m.y}, solid);
        // Hills behind the wall, with a few trees on their flanks.
        float step = 44;
        // A hill every 44 m, the first at 22: a wall 200.6 m long gets them at 22, 66, 110, 154
        // and 198.
        for (float s = step * 0.5f; s < len; s += step) {
            Vec2 at = a + (b - a).Normalized() * s;
            // A value from 0 to 1 taken from the position alone. It varies the hills without a
            // Dice, so they stay put when draws elsewhere change.
            float k = std::fabs(std::sin(at.x * 0.37f + at.y * 0.71f));
            Vec2 hill = at + out * (26 + 8 * k);
            // Along the wall a hill measures 52 to 66, more than the 44 m step, so neighbours run
            // into each other and leave no gap in the skyline.
            float wide = 52 + 14 * k, high = 16 + 10 * k;
            kit_.Ball({hill.x, -3.0f, hill.y}, alongX ? Vec3{wide, high, 40} : Vec3{40, high, wide}, p_.grass);
            Vec2 tree = at + out * 7 + (b - a).Normalized() * (9 * k - 4);
            kit_.Tree(tree.x, tree.y, 0, 1.2f);
        }
    };
    run({wall.x0, wall.z1}, {wall.x1, wall.z1}, {0, 1});
    run({wall.x0, wall.z0}, {wall.x0, wall.z1}, {-1, 0});
    run({wall.x1, wall.z0}, {wall.x1, wall.z1}, {1, 0});
    if (!harbour) run({wall.x0, wall.z0}, {wall.x1, wall.z0}, {0, -1});
}

// Paints each road in its own coordinates: metres along it from the `from` node, and metres to the
// right of its centre line. Paint lies at 0.02, just above the asphalt at 0.
void Builder::Markings() {
    const float w = d_.layout.laneWidth;
    for (const Road& r : d_.roads) {
        const Node& a = d_.nodes[size_t(r.from)];
        const Node& b = d_.nodes[size_t(r.to)];
        Vec2 pa{a.x, a.z}, pb{b.x, b.z};
        Vec2 dir = (pb - pa).Normalized();
        // A quarter turn to the right: heading north, {0, 1}, gives {1, 0}, which is east.
        Vec2 right{dir.y, -dir.x};
        float yaw = std::atan2(dir.x, dir.y) * lumo::kRad2Deg;
        // Lines stop short of both crossings. A 100 m road with a setback of 9 m at either end is
        // marked from 9 to 91.
        float s0 = Setback(r.from), s1 = Vec2::Distance(pa, pb) - Setback(r.to);
        auto line = [&](float offset, float from, float to, const MaterialPtr& m, float width) {
            Vec2 c = pa + dir * ((from + to) * 0.5f) + right * offset;
            kit_.Flat({c.x, 0.02f, c.y}, {width, to - from}, m, yaw);
        };
        // Dashes are 3 m long with 3 m between them, and a dash that would not fit whole is left
        // out. Between 9 and 91 they start at 10.5, and the last runs from 82.5 to 85.5.
        auto dashed = [&](float offset) {
            for (float s = s0 + 1.5f; s + 3 <= s1; s += 6) line(offset, s, s + 3, p_.paint, 0.14f);
        };
        if (r.lanes == 1) {
            dashed(0);
        } else {
            // With more than one lane each way, a double yellow line parts the directions and
            // dashes part the lanes of one direction. Three lanes give dashes at one and two lane
            // widths on either side.
            line(-0.14f, s0, s1, p_.yellowPaint, 0.12f);
            line(0.14f, s0, s1, p_.yellowPaint, 0.12f);
            for (int k = 1; k < r.lanes; ++k) {
                dashed(float(k) * w);
                dashed(-float(k) * w);
            }
        }
        // Stop lines and crosswalks where lights are.
        for (int end = 0; end < 2; ++end) {
            int node = end == 0 ? r.from : r.to;
            if (!d_.nodes[size_t(node)].signal) continue;
            Vec2 n{d_.nodes[size_t(node)].x, d_.nodes[size_t(node)].z};
            Vec2 out = end == 0 ? dir : -dir;  // away from the crossing
            Vec2 outRight{out.y, -out.x};
            float outYaw = std::atan2(out.x, out.y) * lumo::kRad2Deg;
            float half = HalfWidth(r);
            // Incoming traffic drives on the left of `out` (its own right).
            Vec2 stop = n + out * (Setback(node) - 0.25f) - outRight * (half * 0.5f);
            // The line is as wide as half the road and centred a quarter of the road's width from
            // the middle, so it covers the incoming half and ends at the centre line.
            kit_.Flat({stop.x, 0.02f, stop.y}, {half, 0.45f}, p_.paint, outYaw);
            // The crosswalk is the crossing margin less 1.2 m deep, so the margin must be larger
            // than that: 4 m leaves stripes of 2.8 m. It ends about 0.2 m before the stop line
            // begins.
            float from = NodeHalf(node) + 0.5f, to = Setback(node) - 0.7f;
            Vec2 mid = n + out * ((from + to) * 0.5f);
            // Stripes are 0.6 m wide with gaps of the same size. For a half width of 3.5 m they
            // sit at -2.9, -1.7, -0.5, 0.7 and 1.9.
            for (float x = -half + 0.6f; x <= half - 0.5f; x += 1.2f) {
                Vec2 c = mid + outRight * x;
                kit_.Flat({c.x, 0.02f, c.y}, {0.6f, to - from}, p_.paint, outYaw);
            }
        }
    }
}

// Fits a slab between the roads round each block, lays its sidewalk and ground, and hands the
// inner area to the method for its kind. Kerbed blocks are also recorded for SurfaceAt and the
// pedestrians.
void Builder::Blocks() {
    const float kerb = d_.layout.kerbHeight;
    for (size_t bi = 0; bi < d_.blocks.size(); ++bi) {
        const Block& b = d_.blocks[bi];
        const Node& A = d_.nodes[size_t(b.from)];
        const Node& B = d_.nodes[size_t(b.to)];
        float x0 = std::min(A.x, B.x), x1 = std::max(A.x, B.x), z0 = std::min(A.z, B.z), z1 = std::max(A.z, B.z);
        // West, east, south and north, the order in which the slab is cut below and in which
        // BandProps names its sides. An entry is null where a corner has no node or no road joins
        // two corners; such a side then counts as one lane wide.
        const Road* sides[4] = {RoadBetween(NodeAt(x0, z0), NodeAt(x0, z1)), RoadBetween(NodeAt(x1, z0), NodeAt(x1, z1)),
                                RoadBetween(NodeAt(x0, z0), NodeAt(x1, z0)), RoadBetween(NodeAt(x0, z1), NodeAt(x1, z1))};
        auto half = [&](int i) { return sides[i] ? HalfWidth(*sides[i]) : d_.layout.laneWidth; };
        Rect slab{x0 + half(0), z0 + half(2), x1 - half(1), z1 - half(3)};
        Rect in = slab.Inset(d_.layout.sidewalk);
        bool open = b.kind == BlockKind::Parking || b.kind == BlockKind::Construction || b.kind == BlockKind::Dirt ||
                    b.kind == BlockKind::Service;
        Vec2 sc = slab.Centre(), ic = in.Centre();
        // The block's index is mixed in, so two blocks with the same seed still differ.
        // BlockBuildings makes a Dice of its own from the bare seed instead.
        Dice dice(b.seed + uint32_t(bi) * 977u);
        float y;
        if (open) {
            // Drive-in ground: a painted sidewalk flush with the road.
            kit_.Flat({sc.x, 0.02f, sc.y}, {slab.W(), slab.D()}, p_.sidewalk);
            // A centimetre above the flat sidewalk at 0.02, so the inner ground covers it. Open
            // blocks get no collider here, because the land slab already carries them.
            y = 0.03f;
        } else {
            kit_.Box({sc.x, kerb * 0.5f, sc.y}, {slab.W(), kerb, slab.D()}, p_.sidewalk);
            kit_.Solid({sc.x, kerb * 0.5f, sc.y}, {slab.W(), kerb, slab.D()});
            raised_.push_back(slab);
            // On the sidewalk's house side, clear of the lamps and trees by the kerb.
            walks_.push_back(slab.Inset(d_.layout.sidewalk * 0.72f));
            y = kerb + 0.02f;
        }
        // Points into the palette, so choosing the ground copies no material handle. A plaza has
        // no case of its own and keeps the paving.
        const MaterialPtr* ground = &p_.paving;
        switch (b.kind) {
            case BlockKind::Park: ground = &p_.lawn; break;
            case BlockKind::Parking:
            case BlockKind::Service: ground = &p_.lotAsphalt; break;
            case BlockKind::Construction: ground = &p_.dirt; break;
            case BlockKind::Dirt: ground = &p_.field; break;
            case BlockKind::Buildings: ground = b.style == BuildingStyle::Houses ? &p_.lawn : &p_.paving; break;
            default: break;
        }
        kit_.Flat({ic.x, y, ic.y}, {in.W(), in.D()}, *ground);
        switch (b.kind) {
            case BlockKind::Buildings: BlockBuildings(b, in, y); break;
            case BlockKind::Park: BlockPark(in, y, dice); break;
            case BlockKind::Plaza: BlockPlaza(in, y); break;
            case BlockKind::Parking: BlockParking(in, y, dice); break;
            case BlockKind::Construction: BlockConstruction(in, y); break;
            case BlockKind::Dirt: BlockDirt(b, slab, in, y, dice); break;
            case BlockKind::Service: break;
        }
        if (!open) BandProps(slab, sides);
    }
}

// Puts lamps and street trees along the four sides of a kerbed block. The sides array must come in
// the order west, east, south, north, since index i picks both the line and the road.
void Builder::BandProps(Rect slab, const Road* sides[4]) {
    const float kerb = d_.layout.kerbHeight;
    // West, east, south, north sides: the band's line 0.7 m in from the kerb, and the way
    // to the road.
    struct Side { Vec2 a, b, toward; };
    Side s[4] = {{{slab.x0 + 0.7f, slab.z0}, {slab.x0 + 0.7f, slab.z1}, {-1, 0}},
                 {{slab.x1 - 0.7f, slab.z0}, {slab.x1 - 0.7f, slab.z1}, {1, 0}},
                 {{slab.x0, slab.z0 + 0.7f}, {slab.x1, slab.z0 + 0.7f}, {0, -1}},
                 {{slab.x0, slab.z1 - 0.7f}, {slab.x1, slab.z1 - 0.7f}, {0, 1}}};
    for (int i = 0; i < 4; ++i) {
        float len = Vec2::Distance(s[i].a, s[i].b);
        Vec2 dir = (s[i].b - s[i].a).Normalized();
        // Lamps stand at 9, 33, 57 m and so on, trees at 15, 27, 39. The two rows are never closer
        // than 6 m along the kerb, so no tree grows into a lamp.
        for (float t = 9; t < len - 6; t += 24) {
            Vec2 p = s[i].a + dir * t;
            kit_.Lamp(p.x, p.y, s[i].toward, kerb);
        }
        if (sides[i] && sides[i]->trees)
            for (float t = 15; t < len - 8; t += 12) {
                // The way to the road is subtracted, so trees move 1.1 m inward from the lamp line
                // and stand 1.8 m from the kerb.
                Vec2 p = s[i].a + dir * t - s[i].toward * 1.1f;
                kit_.Tree(p.x, p.y, kerb, 0.9f);
            }
    }
}

// Cuts the block into a grid of lots, builds on the outer ring and plants trees inside. Since the
// Dice depends on the seed alone, blocks with equal seed, size, style and floor range come out
// alike.
void Builder::BlockBuildings(const Block& b, Rect in, float y) {
    Dice dice(b.seed);
    bool houses = b.style == BuildingStyle::Houses;
    float lotSize = houses ? 11.5f : 15.0f;
    // The lot count is rounded and the lots are stretched to fill the block exactly: 50 m with 15
    // m lots gives 3 lots of 16.7 m. At least one lot remains, however small the block.
    int n = std::max(1, int(std::round(in.W() / lotSize))), m = std::max(1, int(std::round(in.D() / lotSize)));
    float lw = in.W() / float(n), ld = in.D() / float(m);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < m; ++j) {
            Rect lot{in.x0 + lw * float(i), in.z0 + ld * float(j), in.x0 + lw * float(i + 1), in.z0 + ld * float(j + 1)};
            bool edge = i == 0 || j == 0 || i == n - 1 || j == m - 1;
            if (!edge) {
                Vec2 c = lot.Centre();
                kit_.Tree(c.x - 2, c.y + 1, y);
                kit_.Tree(c.x + 2.5f, c.y - 2, y, 0.8f);
                continue;
            }
            float inset = houses ? 1.6f : 0.5f;
            Rect fp = lot.Inset(inset);
            // The test for houses comes first, so a house block spends no draw here.
            if (!houses && dice.Unit() < 0.3f) {
                // Now and then two buildings share a lot, for a more varied skyline.
                if (fp.W() > fp.D()) {
                    // The cut falls between 40 and 60 percent of the longer side, with 0.6 m of
                    // air. A 14 m lot cut in the middle gives buildings from 0 to 6.7 and from 7.3
                    // to 14. The first is built at once, then fp shrinks to the rest, which the
                    // common call below builds.
                    float mid = fp.x0 + fp.W() * (0.4f + 0.2f * dice.Unit());
                    Building(b.style, {fp.x0, fp.z0, mid - 0.3f, fp.z1}, dice.Range(b.floorsMin, b.floorsMax), y, dice);
                    fp.x0 = mid + 0.3f;
                } else {
                    float mid = fp.z0 + fp.D() * (0.4f + 0.2f * dice.Unit());
                    Building(b.style, {fp.x0, fp.z0, fp.x1, mid - 0.3f}, dice.Range(b.floorsMin, b.floorsMax), y, dice);
                    fp.z0 = mid + 0.3f;
                }
            }
            Building(b.style, fp, dice.Range(b.floorsMin, b.floorsMax), y, dice);
        }
}

// Builds one house or tower on the footprint fp, standing at height y. The floor count was drawn
// by the caller, and wall, roof and shape are drawn here from the same Dice.
void Builder::Building(BuildingStyle style, Rect fp, int floors, float y, Dice& dice) {
    Vec2 c = fp.Centre();
    float w = fp.W(), d = fp.D();
    // Drops slivers that a split or an inset has left. The walls would be too narrow for the roof
    // boxes and offsets used below.
    if (w < 2 || d < 2) return;
    switch (style) {
        case BuildingStyle::Downtown: {
            float fh = 3.3f, h = float(floors) * fh;
            const MaterialPtr& wall = p_.towers[dice.Next() % p_.towers.size()];
            kit_.Box({c.x, y + 1.6f, c.y}, {w + 0.12f, 3.2f, d + 0.12f}, p_.shopGlass);
            float lower = h;
            // From 10 floors up, about 60 percent of towers step back. With 20 floors of 3.3 m the
            // lower part is 12 floors or 39.6 m, and the remaining 26.4 m rise at 70 percent of
            // the width and depth.
            if (floors >= 10 && dice.Unit() < 0.6f) lower = std::round(float(floors) * 0.6f) * fh;
            kit_.Facade({c.x, y + 3.2f + (lower - 3.2f) * 0.5f, c.y}, {w, lower - 3.2f, d}, wall, {3.0f, fh});
            kit_.Box({c.x, y + lower + 0.2f, c.y}, {w + 0.3f, 0.4f, d + 0.3f}, p_.parapet);
            if (lower < h) {
                float tw = w * 0.7f, td = d * 0.7f;
                kit_.Facade({c.x, y + lower + (h - lower) * 0.5f, c.y}, {tw, h - lower, td}, wall, {3.0f, fh});
                kit_.Box({c.x, y + h + 0.2f, c.y}, {tw + 0.3f, 0.4f, td + 0.3f}, p_.parapet);
                kit_.Box({c.x, y + h + 1.4f, c.y}, {2.0f, 2.4f, 2.0f}, p_.metal);
            } else {
                kit_.Box({c.x + w * 0.2f, y + h + 0.9f, c.y - d * 0.15f}, {2.4f, 1.4f, 1.8f}, p_.metal);
            }
            // One box for the whole tower, up to its full height. On a stepped tower it also fills
            // the space round the narrower upper part.
            kit_.Solid({c.x, y + h * 0.5f, c.y}, {w, h, d});
            break;
        }
        case BuildingStyle::Shops: {
            float fh = 3.2f, h = float(floors) * fh;
            const MaterialPtr& wall = p_.walls[dice.Next() % p_.walls.size()];
            kit_.Facade({c.x, y + h * 0.5f, c.y}, {w, h, d}, wall, {3.6f, fh});
            // The glass stands 5 cm proud of the facade on each side, from 0.2 to 2.7 m up, so it
            // hides the wall's lower windows instead of fighting with them.
            kit_.Box({c.x, y + 1.45f, c.y}, {w + 0.1f, 2.5f, d + 0.1f}, p_.shopGlass);
            kit_.Box({c.x, y + 2.95f, c.y}, {w + 1.6f, 0.16f, d + 1.6f}, p_.awnings[dice.Next() % p_.awnings.size()]);
            kit_.Box({c.x, y + h + 0.3f, c.y}, {w + 0.25f, 0.6f, d + 0.25f}, p_.parapet);
            kit_.Flat({c.x, y + h + 0.62f, c.y}, {w - 0.4f, d - 0.4f}, p_.roof);
            // Widened by the same 1.6 m as the awning and kept that wide up to the roof, so a car
            // stops at the awning's edge and does not drive through it.
            kit_.Solid({c.x, y + h * 0.5f, c.y}, {w + 1.6f, h, d + 1.6f});
            break;
        }
        case BuildingStyle::Houses: {
            float fh = 3.0f, h = float(floors) * fh;
            const MaterialPtr& wall = p_.houseWalls[dice.Next() % p_.houseWalls.size()];
            kit_.Facade({c.x, y + h * 0.5f, c.y}, {w, h, d}, wall, {3.2f, fh});
            // The roof rises by 0.38 of the shorter side, so a house of 10 by 8 m gets a roof of
            // 3.04 m. The palette must hold at least three roof tiles.
            kit_.GableRoof({c.x, y + h, c.y}, {w, d}, std::min(w, d) * 0.38f, p_.roofTile[dice.Next() % 3]);
            kit_.Box({c.x + w * 0.25f, y + h + std::min(w, d) * 0.3f, c.y + d * 0.2f}, {0.7f, 1.6f, 0.7f}, p_.parapet);
            kit_.Solid({c.x, y + h * 0.5f, c.y}, {w, h, d});
            break;
        }
    }
}

// Lays two crossing paths and a pond, then scatters trees on a jittered grid that keeps clear of
// both. The paths differ by 1 mm in height, so they do not flicker where they cross.
void Builder::BlockPark(Rect in, float y, Dice& dice) {
    Vec2 c = in.Centre();
    kit_.Flat({c.x, y + 0.015f, c.y}, {3.0f, in.D()}, p_.sand);
    kit_.Flat({c.x, y + 0.016f, c.y}, {in.W(), 3.0f}, p_.sand);
    Vec2 pond{c.x + in.W() * 0.24f, c.y + in.D() * 0.24f};
    kit_.Cylinder({pond.x, y + 0.01f, pond.y}, 6.6f, 0.06f, p_.concrete);
    kit_.Cylinder({pond.x, y + 0.03f, pond.y}, 6.0f, 0.06f, p_.water);
    for (float x = in.x0 + 3.5f; x < in.x1 - 2; x += 6.5f)
        for (float z = in.z0 + 3.5f; z < in.z1 - 2; z += 6.5f) {
            // Each tree moves up to 1.25 m from its grid point on either axis. The tests follow
            // the jitter, because it is the final position that must clear the 1.5 m half width of
            // the path and the 6.6 m rim of the pond.
            float jx = x + (dice.Unit() - 0.5f) * 2.5f, jz = z + (dice.Unit() - 0.5f) * 2.5f;
            if (std::fabs(jx - c.x) < 3.5f || std::fabs(jz - c.y) < 3.5f) continue;
            if (Vec2::Distance({jx, jz}, pond) < 8.5f) continue;
            if (dice.Unit() < 0.3f) continue;
            kit_.Tree(jx, jz, y, 0.9f + dice.Unit() * 0.5f);
        }
    for (float k : {-1.0f, 1.0f}) {
        kit_.Bench(c.x + 2.6f, c.y + k * 9.0f, 270, y);
        kit_.Bench(c.x + k * 9.0f, c.y - 2.6f, 0, y);
    }
}

void Builder::BlockPlaza(Rect in, float y) {
    Vec2 c = in.Centre();
    kit_.Cylinder({c.x, y + 0.3f, c.y}, 4.2f, 0.6f, p_.concrete);
    kit_.Cylinder({c.x, y + 0.62f, c.y}, 3.8f, 0.04f, p_.water);
    kit_.Cylinder({c.x, y + 1.5f, c.y}, 0.5f, 2.4f, p_.concrete);
    kit_.Cylinder({c.x, y + 2.7f, c.y}, 1.5f, 0.25f, p_.concrete);
    // A square box round the circular basin, as wide as its 8.4 m diameter, so the corners of the
    // collider reach past the stone.
    kit_.Solid({c.x, y + 0.5f, c.y}, {8.4f, 1.0f, 8.4f});
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            Vec2 t{c.x + sx * in.W() * 0.32f, c.y + sz * in.D() * 0.32f};
            kit_.Box({t.x, y + 0.35f, t.y}, {2.4f, 0.7f, 2.4f}, p_.concrete);
            kit_.Tree(t.x, t.y, y + 0.7f);
            kit_.Solid({t.x, y + 0.5f, t.y}, {2.4f, 1.0f, 2.4f});
            kit_.Bench(c.x + sx * 7.0f, c.y + sz * 3.0f, sx > 0 ? 270.0f : 90.0f, y);
        }
    kit_.Kiosk(in.x0 + 4, in.z1 - 4, 180, y);
}

// Two rows of bays along the north and south edges, facing each other, with the middle left free
// as a lane.
void Builder::BlockParking(Rect in, float y, Dice& dice) {
    const float bayW = 2.8f, bayD = 5.4f;
    for (int row = 0; row < 2; ++row) {
        float zc = row == 0 ? in.z0 + bayD * 0.5f + 0.5f : in.z1 - bayD * 0.5f - 0.5f;
        float yaw = row == 0 ? 0.0f : 180.0f;
        // Whole bays only, with at least 1 m free at either end. A lot 40 m wide has 38 / 2.8, so
        // 13 bays of 36.4 m together, centred on the lot.
        int bays = int((in.W() - 2) / bayW);
        float x0 = in.Centre().x - float(bays) * bayW * 0.5f;
        // One line more than there are bays, so that the last bay is closed too.
        for (int i = 0; i <= bays; ++i)
            kit_.Flat({x0 + float(i) * bayW, y + 0.015f, zc}, {0.12f, bayD}, p_.paint);
        for (int i = 0; i < bays; ++i)
            if (dice.Unit() < 0.55f) kit_.ParkedCar(x0 + (float(i) + 0.5f) * bayW, zc, yaw, int(dice.Next() % 9));
    }
}

void Builder::BlockConstruction(Rect in, float y) {
    // A fence with a wide gate in the middle of every side.
    const float gate = 12;
    auto fenceLine = [&](Vec2 a, Vec2 b) {
        Vec2 dir = (b - a).Normalized();
        float len = Vec2::Distance(a, b);
        float yaw = std::atan2(dir.x, dir.y) * lumo::kRad2Deg;
        // Two runs of fence with the 12 m gate between them: a 40 m side is fenced from 0 to 14
        // and from 26 to 40. The sides must be longer than the gate, or the runs would come out
        // with negative length.
        for (auto [s0, s1] : {std::pair{0.0f, (len - gate) * 0.5f}, std::pair{(len + gate) * 0.5f, len}}) {
            Vec2 c = a + dir * ((s0 + s1) * 0.5f);
            kit_.Box({c.x, y + 1.0f, c.y}, {0.12f, 2.0f, s1 - s0}, p_.fence, yaw);
            bool alongX = std::fabs(dir.x) > 0.5f;
            // The drawn fence is turned by yaw, but the collider gets none, so its length is put
            // on the x or the z axis by hand. This holds because the four sides run along the
            // axes.
            kit_.Solid({c.x, y + 1.0f, c.y}, alongX ? Vec3{s1 - s0, 2.0f, 0.3f} : Vec3{0.3f, 2.0f, s1 - s0});
        }
    };
    fenceLine({in.x0, in.z0}, {in.x1, in.z0});
    fenceLine({in.x0, in.z1}, {in.x1, in.z1});
    fenceLine({in.x0, in.z0}, {in.x0, in.z1});
    fenceLine({in.x1, in.z0}, {in.x1, in.z1});
    // The rising frame in the north-west corner, the crane beside it.
    Vec2 f{in.x0 + 8, in.z1 - 8};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            kit_.Box({f.x - 5 + 5 * float(i), y + 4.5f, f.y - 5 + 5 * float(j)}, {0.45f, 9.0f, 0.45f}, p_.concrete);
    for (int k = 1; k <= 3; ++k) kit_.Box({f.x, y + 3.0f * float(k), f.y}, {11.0f, 0.3f, 11.0f}, p_.concrete);
    // One block round the whole frame, 11 m square and as high as its 9 m columns, so nothing
    // drives in between them.
    kit_.Solid({f.x, y + 4.5f, f.y}, {11.0f, 9.0f, 11.0f});
    Vec2 cr{f.x + 9, f.y};
    kit_.Box({cr.x, y + 15.0f, cr.y}, {1.4f, 30.0f, 1.4f}, p_.crane);
    kit_.Box({cr.x - 4, y + 30.5f, cr.y}, {26.0f, 1.0f, 1.0f}, p_.crane);
    kit_.Box({cr.x + 7, y + 29.5f, cr.y}, {2.5f, 2.0f, 1.6f}, p_.concrete);
    kit_.Box({cr.x, y + 31.5f, cr.y}, {1.6f, 1.6f, 1.6f}, p_.crane);
    // Covers the lowest 4 m of the 30 m mast; above that the crane is just drawn.
    kit_.Solid({cr.x, y + 2.0f, cr.y}, {1.6f, 4.0f, 1.6f});
    // Sand, pipes and a digger.
    Vec2 pile{in.x1 - 6, in.z1 - 6};
    kit_.Ball({pile.x, y, pile.y}, {7, 4, 7}, p_.sand);
    kit_.Solid({pile.x, y + 0.8f, pile.y}, {5.0f, 1.6f, 5.0f});
    Vec2 dig{in.x1 - 6, in.z0 + 7};
    kit_.Box({dig.x, y + 1.3f, dig.y}, {2.6f, 1.8f, 3.4f}, p_.crane);
    kit_.Box({dig.x, y + 0.4f, dig.y}, {2.8f, 0.8f, 3.8f}, p_.darkMetal);
    kit_.Box({dig.x, y + 2.4f, dig.y + 2.6f}, {0.5f, 0.5f, 3.5f}, p_.crane, 0);
    kit_.Solid({dig.x, y + 1.2f, dig.y}, {2.8f, 2.4f, 3.8f});
}

void Builder::BlockDirt(const Block& b, Rect slab, Rect in, float y, Dice& dice) {
    // A dirt track right across the block, east to west, fenced from the fields.
    Vec2 c = in.Centre();
    // As wide as the slab rather than the inner area, so the track crosses the flat sidewalk and
    // meets the road at both ends.
    kit_.Flat({c.x, y + 0.015f, c.y}, {slab.W(), 8.0f}, p_.sand);
    for (float side : {-1.0f, 1.0f}) {
        float z = c.y + side * 5.0f;
        for (float x = in.x0 + 2; x <= in.x1 - 2; x += 4) kit_.Box({x, y + 0.6f, z}, {0.14f, 1.2f, 0.14f}, p_.wood);
        kit_.Box({c.x, y + 0.9f, z}, {in.W() - 4, 0.1f, 0.08f}, p_.wood);
        kit_.Solid({c.x, y + 0.6f, z}, {in.W() - 4, 1.2f, 0.3f});
        // Five objects on either side, from 9 m off the track's centre to 3 m short of the field's
        // edge: with a depth of 60 m that is 9 to 27. Each pass draws three numbers whichever
        // object it places.
        for (int k = 0; k < 5; ++k) {
            float x = in.x0 + 5 + dice.Unit() * (in.W() - 10);
            float zz = c.y + side * (9 + dice.Unit() * (in.D() * 0.5f - 12));
            if (dice.Unit() < 0.5f) {
                kit_.Cylinder({x, y + 0.7f, zz}, 0.9f, 1.4f, p_.sand);
                kit_.Solid({x, y + 0.7f, zz}, {1.8f, 1.4f, 1.8f});
            } else {
                kit_.Tree(x, zz, y, 1.1f);
            }
        }
    }
    // The block's name decides here: any name with "Windmill" in it, spelled with that capital,
    // gets the mill in its north-west corner. Renaming the block takes it away.
    if (b.name.find("Windmill") != std::string::npos) {
        Vec2 m{in.x0 + 7, in.z1 - 7};
        kit_.Cylinder({m.x, y + 5.0f, m.y}, 2.2f, 10.0f, p_.houseWalls[0]);
        kit_.Box({m.x, y + 10.6f, m.y}, {3.6f, 1.4f, 3.6f}, p_.roofTile[2]);
        kit_.Box({m.x, y + 10.6f, m.y - 2.2f}, {0.5f, 14.0f, 0.15f}, p_.wood);
        kit_.Box({m.x, y + 10.6f, m.y - 2.2f}, {14.0f, 0.5f, 0.15f}, p_.wood);
        kit_.Solid({m.x, y + 5.0f, m.y}, {4.4f, 10.0f, 4.4f});
    }
}

void Builder::Props() {
    for (const Prop& p : d_.props) {
        // The height comes from the finished slabs, so a prop on a sidewalk stands on the kerb and
        // one on a road or open lot at 0.
        float y = SurfaceAt(p.x, p.z);
        switch (p.kind) {
            case PropKind::Tree: kit_.Tree(p.x, p.z, y); break;
            case PropKind::Bench: kit_.Bench(p.x, p.z, p.yaw, y); break;
            case PropKind::Bollard: kit_.Bollard(p.x, p.z, y); break;
            case PropKind::Kiosk: kit_.Kiosk(p.x, p.z, p.yaw, y); break;
            case PropKind::ParkedCar: kit_.ParkedCar(p.x, p.z, p.yaw, int(std::fabs(p.x + p.z)) % 9); break;
        }
    }
}

// The object takes the position and yaw that Places also gives its Frame, so a local offset means
// the same spot for children and for kit_ geometry. It stays at height 0 even on a sidewalk;
// surface heights are added by the callers.
GameObject* Builder::PlaceObject(const Place& p) {
    GameObject* o = GameObject::Create(p.name, places_->transform());
    o->SetLayer(kCityLayer);
    o->transform()->SetPosition({p.x, 0, p.z});
    o->transform()->SetRotation(Quat::AngleAxis(p.yaw, {0, 1, 0}));
    return o;
}

// A child object, so the box turns with the place. This is how the turned colliders of places are
// made, while kit_.Solid is used for boxes along the axes.
void Builder::LocalSolid(GameObject* obj, Vec3 centre, Vec3 size) {
    GameObject* s = GameObject::Create("Solid", obj->transform());
    s->SetLayer(kCityLayer);
    s->transform()->SetLocalPosition(centre);
    s->AddComponent<lumo::BoxCollider>()->SetSize(size);
}

GameObject* Builder::Spot(GameObject* parent, const std::string& name, Vec3 local, float yaw) {
    GameObject* s = GameObject::Create(name, parent->transform());
    s->transform()->SetLocalPosition(local);
    s->transform()->SetLocalRotation(Quat::AngleAxis(yaw, {0, 1, 0}));
    return s;
}

// Builds the surface, the bed, the quay wall on the local +z side, and a trigger. The trigger is
// lowered by 0.2 m: with a depth of 3 it reaches from -0.2 to -3.2, so a wheel at road level does
// not touch it.
void Builder::Water(const Place& w) {
    GameObject* o = PlaceObject(w);
    // Replaces the layer PlaceObject has set. The bed made by LocalSolid below is a child with a
    // layer of its own and stays on the city layer.
    o->SetLayer(kWaterLayer);
    Vec3 c{w.x, 0, w.z};
    kit_.Flat(c + Vec3{0, -0.79f, 0}, {w.w, w.d}, p_.water, w.yaw);
    kit_.Box(c + Vec3{0, -w.depth - 0.5f, 0}, {w.w, 1.0f, w.d}, p_.mud, w.yaw);
    // The quay wall along the water's land side.
    Frame f{c, w.yaw};
    kit_.Box(f.W({0, -w.depth * 0.5f, w.d * 0.5f - 0.2f}), {w.w, w.depth, 0.4f}, p_.quay, w.yaw);
    LocalSolid(o, {0, -w.depth - 0.5f, 0}, {w.w, 1.0f, w.d});
    // Everything that falls below the quay's edge is in the water.
    Trigger(o, {0, -w.depth * 0.5f - 0.2f, 0}, {w.w, w.depth, w.d});
}

// Builds each place in its own frame. Drawn geometry needs world positions and goes through f.W,
// while colliders, triggers and spots are children of o and take the same local numbers directly.
void Builder::Places() {
    const float kerb = d_.layout.kerbHeight;
    for (const Place& p : d_.places) {
        if (p.kind == PlaceKind::Water) {
            Water(p);
            continue;
        }
        GameObject* o = PlaceObject(p);
        Frame f{{p.x, 0, p.z}, p.yaw};
        float y = SurfaceAt(p.x, p.z);
        bool station = p.kind == PlaceKind::Wash || p.kind == PlaceKind::Fuel || p.kind == PlaceKind::Tyre;
        // Comes after PlaceObject, so with stationBuildings off the named object still exists at
        // its position, but without geometry, colliders, triggers or spots.
        if (station && !o_.stationBuildings) continue;
        switch (p.kind) {
            case PlaceKind::Wash: {
                for (float s : {-1.0f, 1.0f}) {
                    kit_.Box(f.W({s * 3.7f, 2.3f, 0}), {0.4f, 4.6f, 12.0f}, p_.fuelWhite, p.yaw);
                    kit_.Box(f.W({s * 3.92f, 2.3f, 0}), {0.06f, 1.2f, 12.0f}, p_.washBlue, p.yaw);
                    LocalSolid(o, {s * 3.7f, 2.3f, 0}, {0.4f, 4.6f, 12.0f});
                }
                kit_.Box(f.W({0, 4.75f, 0}), {8.2f, 0.3f, 12.4f}, p_.washBlue, p.yaw);
                kit_.Box(f.W({0, 5.5f, -6.1f}), {5.0f, 1.2f, 0.3f}, p_.washBlue, p.yaw);
                kit_.Box(f.W({0, 5.5f, -6.27f}), {3.6f, 0.35f, 0.05f}, p_.fuelWhite, p.yaw);
                kit_.Flat(f.W({0, 0.035f, 0}), {7.0f, 18.0f}, p_.concrete, p.yaw);
                Trigger(o, {0, 1, 0}, {4.5f, 2, 5});
                // A separate object, so its trigger is told apart from the wash's own. It covers
                // local z from -11 to -8, in front of the walls, which begin at -6.
                GameObject* entrance = Spot(o, "Entrance", {0, 0, -9.5f});
                Trigger(entrance, {0, 1, 0}, {6, 2, 3});
                Spot(o, "ExitSpawn", {0, 0, 12});
                Spot(o, "DummySpot", {0, 0, 0});
                // LookAt takes a world point, hence f.W for the target, and it replaces the yaw
                // that Spot has set.
                Spot(o, "WashCamera", {5.5f, 3.4f, -4.5f})->transform()->LookAt(f.W({0, 1, 0}));
                Spot(o, "BillCamera", {1.5f, 2.6f, -13.0f})->transform()->LookAt(f.W({0, 1.5f, 0}));
                // The moving parts stay separate objects so the wash can animate them.
                GameObject* gantry = Spot(o, "moveablePart", {0, 0, 0});
                // Scales the part itself and not the gantry above it, so the gantry can be moved
                // without stretching or shifting its children.
                auto part = [&](GameObject* parent, const char* name, lumo::PrimitiveType type, Vec3 pos, Vec3 scale,
                                const MaterialPtr& m) {
                    GameObject* g = Spot(parent, name, pos);
                    g->transform()->SetLocalScale(scale);
                    auto* r = g->AddComponent<lumo::MeshRenderer>();
                    r->mesh = lumo::Mesh::Primitive(type);
                    r->SetSharedMaterial(m);
                    return g;
                };
                part(gantry, "Beam", lumo::PrimitiveType::Cube, {0, 4.3f, 0}, {7.0f, 0.35f, 0.6f}, p_.metal);
                part(gantry, "brushesRotation0", lumo::PrimitiveType::Cylinder, {-2.3f, 1.6f, 0}, {1.1f, 1.4f, 1.1f}, p_.washBlue);
                part(gantry, "brushesRotation1", lumo::PrimitiveType::Cylinder, {2.3f, 1.6f, 0}, {1.1f, 1.4f, 1.1f}, p_.washBlue);
                Spot(gantry, "showers0", {0, 4.0f, 0});
                break;
            }
            case PlaceKind::Fuel: {
                kit_.Box(f.W({0, 4.9f, 0}), {10.0f, 0.5f, 8.0f}, p_.fuelWhite, p.yaw);
                kit_.Box(f.W({0, 4.6f, 0}), {10.1f, 0.2f, 8.1f}, p_.fuelRed, p.yaw);
                for (float sx : {-4.2f, 4.2f})
                    for (float sz : {-3.2f, 3.2f}) {
                        kit_.Box(f.W({sx, 2.3f, sz}), {0.4f, 4.6f, 0.4f}, p_.metal, p.yaw);
                        LocalSolid(o, {sx, 2.3f, sz}, {0.4f, 4.6f, 0.4f});
                    }
                // The islands' inner edges lie 2.1 m from the middle, which leaves a lane of 4.2
                // m. The trigger below is 3.8 m wide and so fits between them.
                for (float sx : {-2.7f, 2.7f}) {
                    kit_.Box(f.W({sx, 0.1f, 0}), {1.2f, 0.2f, 4.4f}, p_.concrete, p.yaw);
                    for (float sz : {-1.1f, 1.1f}) kit_.Box(f.W({sx, 0.95f, sz}), {0.7f, 1.5f, 0.6f}, p_.fuelRed, p.yaw);
                    LocalSolid(o, {sx, 0.8f, 0}, {1.2f, 1.6f, 4.4f});
                }
                kit_.Box(f.W({0, 1.6f, 8.0f}), {9.0f, 3.2f, 4.0f}, p_.walls[3], p.yaw);
                kit_.Box(f.W({0, 1.4f, 5.97f}), {6.0f, 1.6f, 0.06f}, p_.shopGlass, p.yaw);
                kit_.Box(f.W({0, 3.35f, 8.0f}), {9.3f, 0.3f, 4.3f}, p_.fuelRed, p.yaw);
                LocalSolid(o, {0, 1.6f, 8.0f}, {9.0f, 3.2f, 4.0f});
                Trigger(o, {0, 1, 0}, {3.8f, 2, 6});
                break;
            }
            case PlaceKind::Tyre: {
                kit_.Facade(f.W({0, 2.1f, 7.0f}), {9.0f, 4.2f, 7.0f}, p_.walls[2], {3.0f, 4.2f}, p.yaw);
                kit_.Box(f.W({0, 4.35f, 7.0f}), {9.4f, 0.3f, 7.4f}, p_.roof, p.yaw);
                kit_.Box(f.W({0, 1.6f, 3.47f}), {4.2f, 3.2f, 0.06f}, p_.darkMetal, p.yaw);
                kit_.Box(f.W({0, 3.75f, 3.4f}), {6.0f, 0.7f, 0.12f}, p_.yellowPaint, p.yaw);
                // Four tyres 0.28 m high at a pitch of 0.3 m, centred from 0.15 to 1.05. The stack
                // ends at 1.19 m, which the 1.2 m collider below covers.
                for (int k = 0; k < 4; ++k)
                    kit_.Cylinder(f.W({5.6f, 0.15f + 0.3f * float(k), 2.0f}), 0.45f, 0.28f, p_.tyre);
                LocalSolid(o, {0, 2.1f, 7.0f}, {9.0f, 4.2f, 7.0f});
                LocalSolid(o, {5.6f, 0.6f, 2.0f}, {1.0f, 1.2f, 1.0f});
                Trigger(o, {0, 1, 0}, {4.2f, 2, 5.5f});
                break;
            }
            case PlaceKind::Dirt: {
                // Mud on a track, churned earth on a site: both dark and wet.
                const MaterialPtr& m = p_.mud;
                kit_.Flat(f.W({0, y + 0.035f, 0}), {p.w, p.d}, m, p.yaw);
                kit_.Ball(f.W({p.w * 0.2f, y + 0.03f, -p.d * 0.2f}), {p.w * 0.7f, 0.08f, p.d * 0.5f}, p_.dirt);
                Trigger(o, {0, 1, 0}, {p.w, 2, p.d});
                break;
            }
            // Nothing is drawn for dust; the place is a trigger alone.
            case PlaceKind::Dust: Trigger(o, {0, 1, 0}, {p.w, 2, p.d}); break;
            case PlaceKind::PickUp:
            case PlaceKind::DropOff:
            case PlaceKind::Destination: {
                // True when the bay lies on the road and the ground 3 m to its right is raised.
                // The sign's pole at 3.4 m then stands on a sidewalk and not in a lane.
                bool kerbSide = y < 0.01f && SurfaceAt(f.W({3.0f, 0, 0}).x, f.W({3.0f, 0, 0}).z) > 0;
                const MaterialPtr& bay = p.kind == PlaceKind::PickUp ? p_.yellowPaint : p_.paint;
                // Lines across both ends and one along the left; the right side stays open towards
                // the kerb.
                for (float s : {-1.0f, 1.0f}) kit_.Flat(f.W({0, y + 0.022f, s * p.d * 0.5f}), {p.w, 0.18f}, bay, p.yaw);
                kit_.Flat(f.W({-p.w * 0.5f, y + 0.022f, 0}), {0.18f, p.d}, bay, p.yaw);
                if (kerbSide && p.kind != PlaceKind::Destination) {
                    Vec3 pole = f.W({3.4f, kerb, 2.5f});
                    kit_.Box(pole + Vec3{0, 1.3f, 0}, {0.1f, 2.6f, 0.1f}, p_.metal, p.yaw);
                    kit_.Box(pole + Vec3{0, 2.5f, 0}, {0.05f, 0.6f, 0.6f},
                             p.kind == PlaceKind::PickUp ? p_.stopSignBlue : p_.stopSignGreen, p.yaw);
                }
                if (p.kind == PlaceKind::PickUp) {
                    // Takes the name from its first digit to the end as the suffix for the spots
                    // below, "12" for a name ending in 12. A pick-up's name must contain a digit:
                    // without one, substr throws std::out_of_range.
                    std::string i = p.name.substr(p.name.find_first_of("0123456789"));
                    // spawn is a flat point whose y is local z. Its height is looked up at the
                    // world position, so the person stands on the sidewalk while the bay itself
                    // lies on the road.
                    Vec3 stand{p.spawn.x, SurfaceAt(f.W({p.spawn.x, 0, p.spawn.y}).x, f.W({p.spawn.x, 0, p.spawn.y}).z), p.spawn.y};
                    Spot(o, "civilianSpawnPoints" + i, stand, 270);
                    Spot(o, "targetTransform" + i, {p.walk.x, 0, p.walk.y}, 270);
                    Spot(o, "pickCameraPosition" + i, p.camera)->transform()->LookAt(f.W({(p.walk.x + p.spawn.x) * 0.5f, 1.2f, p.walk.y}));
                }
                break;
            }
            default: break;
        }
    }
}

// Sets up the moving cars first, since the signal poles are placed from the lanes of the graph
// that Setup builds. Poles, housings and dark lenses are batched; the lit lamp is a separate
// renderer.
void Builder::Traffic() {
    GameObject* t = GameObject::Create("Traffic", city_->transform());
    auto* system = t->AddComponent<traffic::TrafficSystem>();
    traffic_ = system;
    traffic::TrafficSettings s;
    s.cars = d_.traffic.cars;
    s.timing = {d_.traffic.green, d_.traffic.amber, d_.traffic.allRed};
    s.carLength = kCarLength;
    s.carWidth = kCarWidth;
    s.carLayer = kTrafficLayer;
    const Palette& pal = p_;
    // The seed comes from the game's random source, unlike the Dice of the buildings. The callback
    // holds the palette itself and not this Builder, which is gone once BuildCity has finished its
    // build line.
    system->Setup(ToRoadNetwork(d_), s, lumo::Random::Next(), [&pal](GameObject* car, int i) {
        // Mostly everyday colours and shapes, every fifth car a taxi.
        static const CarShape kShapes[] = {CarShape::Sedan,  CarShape::Hatchback, CarShape::Suv,    CarShape::Estate,
                                           CarShape::Van,    CarShape::Sedan,     CarShape::Pickup, CarShape::Hatchback,
                                           CarShape::Sports, CarShape::Suv,       CarShape::Sedan};
        // Cars 4, 9, 14 and so on are taxis and take paint 4, so the palette needs at least five.
        // For the others, steps of 3 through the 11 shapes reach each entry before repeating.
        size_t paint = i % 5 == 4 ? 4 : size_t(i * 7 + 3) % pal.carPaints.size();
        AddCarLook(car, pal.carPaints[paint], i % 5 == 4 ? CarShape::Taxi : kShapes[size_t(i * 3) % 11]);
    });
    system->SetSignalMaterials(p_.signal[0], p_.signal[1], p_.signal[2]);
    // A signal head on the right-hand corner of every approach to a crossing with lights.
    const traffic::RoadGraph& g = system->Sim().Graph();
    const float kerb = d_.layout.kerbHeight;
    for (size_t n = 0; n < d_.nodes.size(); ++n) {
        if (!d_.nodes[n].signal) continue;
        for (size_t r = 0; r < d_.roads.size(); ++r) {
            // Uses the same node and road numbers as the city data, which works because
            // ToRoadNetwork keeps their order. The list is empty for a road that does not lead
            // into this node.
            std::vector<int> lanes = g.LanesInto(int(r), int(n));
            if (lanes.empty()) continue;
            const traffic::Segment& outer = g.At(lanes.back());
            Vec2 end = outer.points.back();
            Vec2 dir = (outer.points.back() - outer.points.front()).Normalized();
            Vec2 right{dir.y, -dir.x};
            // Half a lane brings the pole to the lane's edge and 1.3 m more onto the corner: with
            // lanes of 3.5 m it stands 3.05 m to the right of the lane's end.
            Vec2 pole = end + right * (d_.layout.laneWidth * 0.5f + 1.3f) + dir * 0.6f;
            // Looks against the driving direction, so the head faces the drivers who are coming up
            // to it.
            float faceYaw = std::atan2(-dir.x, -dir.y) * lumo::kRad2Deg;
            kit_.Box({pole.x, kerb + 2.3f, pole.y}, {0.18f, 4.6f, 0.18f}, p_.darkMetal);
            kit_.Solid({pole.x, kerb + 1.5f, pole.y}, {0.35f, 3.0f, 0.35f});
            Frame head{{pole.x, kerb + 4.2f, pole.y}, faceYaw};
            kit_.Box(head.W({0, 0, 0}), {0.42f, 1.2f, 0.3f}, p_.signalBody, faceYaw);
            for (float ly : {0.37f, 0.0f, -0.37f}) kit_.Box(head.W({0, ly, 0.16f}), {0.26f, 0.26f, 0.04f}, p_.signalOff, faceYaw);
            GameObject* h = GameObject::Create("Signal" + d_.nodes[n].name + "_" + std::to_string(r), t->transform());
            h->transform()->SetPosition(head.origin);
            h->transform()->SetRotation(Quat::AngleAxis(faceYaw, {0, 1, 0}));
            GameObject* lamp = GameObject::Create("Lamp", h->transform());
            lamp->transform()->SetLocalScale({0.28f, 0.28f, 0.06f});
            auto* mr = lamp->AddComponent<lumo::MeshRenderer>();
            mr->mesh = lumo::Mesh::Primitive(lumo::PrimitiveType::Cube);
            // The three offsets match the heights of the dark lenses. The lamp is slightly larger
            // than a lens and sits 3 cm further out, so it hides the one it is placed on.
            system->AddSignalLamp(int(n), outer.group, mr, {0, 0.37f, 0.19f}, {0, 0, 0.19f}, {0, -0.37f, 0.19f});
        }
    }
}

// People round the kerbed blocks, spread over them in turn: boxes for legs, body, arms and
// head in everyday colours, each at its own pace and way round.
void Builder::Pedestrians() {
    // Without a kerbed block there is no loop to walk on, and the modulo below would divide by
    // zero.
    if (d_.traffic.pedestrians <= 0 || walks_.empty()) return;
    GameObject* root = GameObject::Create("Pedestrians", city_->transform());
    auto* people = root->AddComponent<traffic::Pedestrians>();
    people->SetTraffic(traffic_, kTrafficLayer);
    // A fixed seed, so the same people walk the same loops at the same pace on each run, whatever
    // the blocks have drawn.
    Dice dice(4242);
    auto part = [](const char* name, lumo::Transform* parent, Vec3 at, Vec3 size, const MaterialPtr& m) {
        GameObject* go = lumo::CreatePrimitive(lumo::PrimitiveType::Cube, name, parent, m);
        go->transform()->SetLocalPosition(at);
        go->transform()->SetLocalScale(size);
        return go->transform();
    };
    // A limb hangs from a joint, so it swings about its top.
    auto limb = [&](const char* name, lumo::Transform* parent, Vec3 joint, Vec3 size, const MaterialPtr& m) {
        // The joint itself is not scaled; the box hangs half its height below it. A leg of 0.84 m
        // from a hip at 0.86 m ends 2 cm above the ground.
        GameObject* j = GameObject::Create(name, parent);
        j->transform()->SetLocalPosition(joint);
        part("part", j->transform(), {0, -size.y * 0.5f, 0}, size, m);
        return j->transform();
    };
    for (int i = 0; i < d_.traffic.pedestrians; ++i) {
        // Taken in turn: ten people on four loops give 3, 3, 2 and 2.
        const Rect& r = walks_[size_t(i) % walks_.size()];
        traffic::WalkLoop loop{r.x0, r.z0, r.x1, r.z1};
        GameObject* who = GameObject::Create("Pedestrian" + std::to_string(i), root->transform());
        lumo::Transform* t = who->transform();
        const MaterialPtr& shirt = p_.shirts[size_t(dice.Range(0, int(p_.shirts.size()) - 1))];
        const MaterialPtr& legs = p_.trousers[dice.Range(0, 1)];
        float tall = 0.92f + 0.16f * dice.Unit();
        // The figure is built up from its feet at 0, so scaling the root by 0.92 to 1.08 changes
        // its height without lifting it off the ground.
        t->SetLocalScale({tall, tall, tall});
        lumo::Transform* legL = limb("LegLeft", t, {-0.12f, 0.86f, 0}, {0.17f, 0.84f, 0.2f}, legs);
        lumo::Transform* legR = limb("LegRight", t, {0.12f, 0.86f, 0}, {0.17f, 0.84f, 0.2f}, legs);
        part("Torso", t, {0, 1.17f, 0}, {0.46f, 0.62f, 0.28f}, shirt);
        lumo::Transform* armL = limb("ArmLeft", t, {-0.31f, 1.44f, 0}, {0.12f, 0.58f, 0.15f}, shirt);
        lumo::Transform* armR = limb("ArmRight", t, {0.31f, 1.44f, 0}, {0.12f, 0.58f, 0.15f}, shirt);
        part("Head", t, {0, 1.66f, 0}, {0.3f, 0.32f, 0.3f}, p_.skin);
        part("Hair", t, {0, 1.83f, -0.02f}, {0.32f, 0.1f, 0.33f}, p_.hair[dice.Range(0, 1)]);
        // A random point along the loop keeps people who share it from starting in a bunch at one
        // corner.
        float start = loop.Length() * dice.Unit();
        float speed = 1.1f + 0.5f * dice.Unit();
        people->Add(t, legL, legR, armL, armR, loop, start, speed, dice.Range(0, 1) ? 1 : -1, d_.layout.kerbHeight);
    }
}

}  // namespace

// Copies nodes and roads in their order, so an index means the same node or road in both
// structures; Traffic relies on that when it places signals. The one lane width of the layout goes
// to each road.
traffic::RoadNetwork ToRoadNetwork(const CityData& d) {
    traffic::RoadNetwork net;
    net.crossingMargin = d.layout.crossingMargin;
    for (const Node& n : d.nodes) net.nodes.push_back({n.name, {n.x, n.z}, n.signal, n.offset});
    for (const Road& r : d.roads) net.roads.push_back({r.name, r.from, r.to, r.lanes, d.layout.laneWidth, r.speed});
    return net;
}

// Creates the roots, runs the build and adds the sunlight. The ambient light is a global setting
// and so also affects whatever else is in the scene.
GameObject* BuildCity(Transform* parent, const CityData& data, const CityOptions& options) {
    lumo::LayerMask::SetLayerName(kCityLayer, "City");
    lumo::LayerMask::SetLayerName(kTrafficLayer, "Traffic");
    GameObject* city = GameObject::Create("City", parent);
    city->SetLayer(kCityLayer);
    // A scene root: the physics reads a root's pose cheaply, and these never move.
    GameObject* colliders = GameObject::Create("CityColliders");
    // Since this object is not a child of the city, it is not reached through the object returned;
    // code that removes or hides the city has to deal with it separately.
    colliders->SetLayer(kCityLayer);
    Builder(data, options, city, colliders).Build();
    GameObject* sun = GameObject::Create("Sun", city->transform());
    sun->transform()->SetEulerAngles({52, -38, 0});
    auto* light = sun->AddComponent<lumo::Light>();
    light->color = lumo::Color::Hex(0xfff1dc);
    light->intensity = 0.9f;
    lumo::RenderSettings::SetAmbientLight(lumo::Color(0.47f, 0.5f, 0.57f));
    return city;
}

// Loads the data from the city folder first. If that fails, the reason is logged and null is
// returned before any object is created, so callers must check the result.
GameObject* BuildCity(Transform* parent, const CityOptions& options) {
    std::string error;
    std::optional<CityData> data = LoadCity(CityFolder(), &error);
    if (!data) {
        lumo::Log::Error("city refused: " + error);
        return nullptr;
    }
    return BuildCity(parent, *data, options);
}

}  // namespace content::city
