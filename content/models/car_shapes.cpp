/*
 * Builds the meshes of a car from its shape and size: a side outline stretched across the width
 * for paint and windows, with boxes for lamps, trim and extras. Positions have x across, y up from
 * the road and +z towards the front, with the car centred on x and z. GetCarLook is the way in: it
 * calls Build the first time a combination is asked for and returns the kept result afterwards,
 * while the name functions turn the shapes to and from the words used in the data files.
 */
#include "content/models/car_shapes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace content {

using lumo::Mesh;
using lumo::Vec2;
using lumo::Vec3;

namespace {

// Indexed by the value of CarShape, so the order must follow the enum, with a name for each value
// below Count.
const char* const kNames[] = {"hatchback", "sedan", "estate", "sports", "suv", "pickup", "van", "taxi", "bus"};

// One triangle facing along normal (its winding is turned to face it).
void Tri(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 normal) {
    // The cross product shows which way a, b, c faces; if that is against normal, swapping two
    // corners turns it round. For (0,0,0), (1,0,0), (0,1,0) it is (0,0,1), so a normal of (0,0,-1)
    // causes the swap. Callers need not care about corner order. The three vertices are not shared
    // with neighbours, which keeps each face's normal its own.
    if (Vec3::Dot(Vec3::Cross(b - a, c - a), normal) < 0) std::swap(b, c);
    for (Vec3 p : {a, b, c}) {
        m.indices.push_back(uint32_t(m.vertices.size()));
        m.vertices.push_back(p);
        m.normals.push_back(normal);
        m.uv.push_back({0, 0});
    }
}

// A convex side profile (points (z, y) going round) extruded from x = x0 to x1, flat shaded.
void Extrude(Mesh& m, const std::vector<Vec2>& profile, float x0, float x1) {
    const size_t n = profile.size();
    Vec2 centre{};
    for (Vec2 p : profile) centre = centre + p;
    centre = centre / float(n);
    // The two end faces, each a fan of n - 2 triangles from the first point. A fan covers the
    // outline exactly only when it is convex.
    for (size_t i = 1; i + 1 < n; ++i)
        for (float x : {x0, x1}) {
            Vec3 normal{x > (x0 + x1) * 0.5f ? 1.0f : -1.0f, 0, 0};
            Tri(m, {x, profile[0].y, profile[0].x}, {x, profile[i].y, profile[i].x}, {x, profile[i + 1].y, profile[i + 1].x},
                normal);
        }
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = profile[i], b = profile[(i + 1) % n], e = b - a;
        // A perpendicular to the edge, turned round if it points towards the centre, so the
        // outline may run either way. The bottom edge (-1, 0) to (1, 0) of a shape centred on (0,
        // 1) gives (0, -2), already outward. The outline's first coordinate is z, hence the
        // swapped order in the normal.
        Vec2 out{e.y, -e.x};
        if (Vec2::Dot(out, (a + b) * 0.5f - centre) < 0) out = out * -1.0f;
        Vec3 normal = Vec3{0, out.y, out.x}.Normalized();
        Vec3 a0{x0, a.y, a.x}, a1{x1, a.y, a.x}, b0{x0, b.y, b.x}, b1{x1, b.y, b.x};
        Tri(m, a0, a1, b1, normal);
        Tri(m, a0, b1, b0, normal);
    }
}

// A box given by its centre and full size, drawn as a four-point outline.
void Block(Mesh& m, Vec3 centre, Vec3 size) {
    Vec3 h = size * 0.5f;
    Extrude(m, {{centre.z - h.z, centre.y - h.y}, {centre.z + h.z, centre.y - h.y}, {centre.z + h.z, centre.y + h.y},
                {centre.z - h.z, centre.y + h.y}},
            centre.x - h.x, centre.x + h.x);
}

std::shared_ptr<Mesh> Named(const char* name) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    return m;
}

CarLook Build(CarShape shape, float L, float W, float H, float wheelRadius, float axleAt) {
    CarLook k;
    k.body = Named("CarBody");
    k.glass = Named("CarGlass");
    k.headLamps = Named("CarHeadLamps");
    k.tailLamps = Named("CarTailLamps");
    const float hl = L * 0.5f, hw = W * 0.5f;
    const bool big = shape == CarShape::Bus || shape == CarShape::Van;
    // A wheelRadius above 0 is used as given; otherwise it follows the height, within 0.3 to 0.5.
    // A sedan 1.45 high gets 0.348, and its underside then sits at 0.6 of that, about 0.21. A bus
    // 3.2 high works out at 0.64 and is held to 0.5.
    const float r = wheelRadius > 0 ? wheelRadius : std::clamp(H * (big ? 0.2f : 0.24f), 0.3f, 0.5f);
    const float clear = shape == CarShape::Suv || shape == CarShape::Pickup ? r * 0.85f : r * 0.6f;
    k.wheelRadius = r;
    // Belt line (the top of the paint under the windows) and the roof, by silhouette.
    float belt = H * 0.56f;
    std::vector<Vec2> body, house;
    // Outlines are (z, y) points, starting at the rear bottom. A case that changes belt must do so
    // before its outlines, which use it, as do the lamps, bed and spoiler further down.
    switch (shape) {
        case CarShape::Hatchback:
            body = {{-hl, clear}, {hl, clear}, {hl, belt - 0.12f}, {hl - 0.35f, belt}, {-hl + 0.08f, belt}, {-hl, belt - 0.1f}};
            house = {{-hl + 0.12f, belt}, {L * 0.16f, belt}, {-L * 0.02f, H}, {-hl + 0.3f, H}};
            break;
        case CarShape::Sedan:
        case CarShape::Taxi:
            body = {{-hl, clear}, {hl, clear}, {hl, belt - 0.12f}, {hl - 0.3f, belt}, {-hl + 0.2f, belt}, {-hl, belt - 0.06f}};
            house = {{-L * 0.3f, belt}, {L * 0.2f, belt}, {L * 0.04f, H}, {-L * 0.2f, H}};
            break;
        case CarShape::Estate:
            body = {{-hl, clear}, {hl, clear}, {hl, belt - 0.12f}, {hl - 0.3f, belt}, {-hl + 0.1f, belt}, {-hl, belt - 0.06f}};
            house = {{-hl + 0.12f, belt}, {L * 0.2f, belt}, {L * 0.04f, H}, {-hl + 0.18f, H}};
            break;
        case CarShape::Sports:
            belt = H * 0.58f;
            body = {{-hl, clear}, {hl, clear}, {hl, belt - 0.28f}, {hl - 0.6f, belt - 0.04f}, {-hl + 0.1f, belt}, {-hl, belt - 0.08f}};
            house = {{-L * 0.26f, belt}, {L * 0.14f, belt - 0.02f}, {-L * 0.05f, H}, {-L * 0.2f, H * 0.98f}};
            break;
        case CarShape::Suv:
            belt = H * 0.6f;
            body = {{-hl, clear}, {hl, clear}, {hl, belt - 0.1f}, {hl - 0.25f, belt}, {-hl + 0.05f, belt}, {-hl, belt - 0.05f}};
            house = {{-hl + 0.1f, belt}, {L * 0.24f, belt}, {L * 0.1f, H}, {-hl + 0.12f, H}};
            break;
        case CarShape::Pickup:
            belt = H * 0.6f;
            body = {{-hl, clear}, {hl, clear}, {hl, belt - 0.1f}, {hl - 0.3f, belt}, {-hl, belt}};
            house = {{-L * 0.1f, belt}, {L * 0.2f, belt}, {L * 0.08f, H}, {-L * 0.1f, H}};
            break;
        case CarShape::Van:
            body = {{-hl, clear}, {hl, clear}, {hl, H * 0.48f}, {hl - 0.75f, H * 0.93f}, {hl - 0.95f, H}, {-hl, H}};
            break;
        case CarShape::Bus:
            body = {{-hl, clear}, {hl, clear}, {hl, H * 0.97f}, {hl - 0.15f, H}, {-hl, H}};
            break;
        case CarShape::Count: break;
    }
    Extrude(*k.body, body, -hw, hw);
    // Van and bus bodies reach the roof and leave house empty, so their windows are added
    // separately below. The others get a cabin narrower than the paint: at a width of 1.8 it spans
    // -0.774 to 0.774.
    if (!house.empty()) Extrude(*k.glass, house, -hw * 0.86f, hw * 0.86f);
    if (shape == CarShape::Van) {
        // Windscreen along the sloped front, and a band of side windows.
        Extrude(*k.glass, {{hl - 0.02f, H * 0.52f}, {hl + 0.01f, H * 0.5f}, {hl - 0.72f, H * 0.93f}, {hl - 0.76f, H * 0.9f}},
                -hw * 0.88f, hw * 0.88f);
        // One box right through the body, 0.02 wider than it, so 0.01 of glass stands out on each
        // side. At the same width, glass and paint would lie in one plane and flicker.
        Block(*k.glass, {0, H * 0.74f, hl * 0.25f - 0.3f}, {W + 0.02f, H * 0.26f, L * 0.62f});
    }
    if (shape == CarShape::Bus) {
        Block(*k.glass, {0, H * 0.7f, 0.2f}, {W + 0.02f, H * 0.34f, L - 1.2f});
        Block(*k.glass, {0, H * 0.6f, hl + 0.005f}, {W * 0.9f, H * 0.55f, 0.02f});
    }
    if (shape == CarShape::Pickup) {
        // The load bed's walls behind the cab.
        const float top = belt + 0.28f, z0 = -hl, z1 = -L * 0.12f;
        // The walls stop at -0.12 L, just behind the cab's back at -0.1 L.
        for (float x : {-hw + 0.05f, hw - 0.05f}) Block(*k.body, {x, (belt + top) * 0.5f, (z0 + z1) * 0.5f}, {0.1f, top - belt, z1 - z0});
        Block(*k.body, {0, (belt + top) * 0.5f, z0 + 0.05f}, {W, top - belt, 0.1f});
    }
    if (shape == CarShape::Sports) {
        Block(*k.body, {0, belt + 0.12f, -hl + 0.15f}, {W * 0.9f, 0.05f, 0.28f});  // spoiler
        for (float x : {-W * 0.35f, W * 0.35f}) Block(*k.body, {x, belt + 0.05f, -hl + 0.18f}, {0.06f, 0.1f, 0.08f});
    }
    if (shape == CarShape::Taxi) {
        // Only the taxi gets a sign mesh, so code drawing a CarLook must allow for one without it.
        k.sign = Named("CarSign");
        Block(*k.sign, {0, H + 0.09f, -L * 0.08f}, {W * 0.36f, 0.18f, 0.3f});
    }
    // Bumpers: dark trim across both ends at wheel-centre height.
    for (float z : {hl + 0.03f, -hl - 0.03f}) Block(*k.glass, {0, clear + 0.12f, z}, {W * 0.96f, 0.16f, 0.08f});
    // Lamps on the ends' faces.
    const float lampY = shape == CarShape::Bus || shape == CarShape::Van ? clear + 0.5f : belt - 0.2f;
    for (float side : {-1.0f, 1.0f}) {
        Block(*k.headLamps, {side * hw * 0.66f, lampY, hl + 0.02f}, {W * 0.2f, 0.14f, 0.04f});
        Block(*k.tailLamps, {side * hw * 0.7f, lampY + 0.04f, -hl - 0.02f}, {W * 0.18f, 0.14f, 0.04f});
    }
    // A wheel: an octagonal tyre with a light bar across its hub, so a turning wheel shows.
    k.tyre = Named("CarTyre");
    k.hub = Named("CarHub");
    std::vector<Vec2> ring;
    const float corner = r / std::cos(0.3927f);  // a flat side at the wheel's radius stands on the road
    for (int i = 0; i < 8; ++i) {
        // Corners start at 22.5 degrees and step by 45, so two of them share the lowest height.
        // For r = 0.35, corner is 0.379, and i = 5 and i = 6 both land at y = -0.35, giving the
        // flat side on the road.
        float a = float(i) * 0.785398f + 0.3927f;
        ring.push_back({std::cos(a) * corner, std::sin(a) * corner});
    }
    Extrude(*k.tyre, ring, -0.12f, 0.12f);
    // Two bars crossing at right angles, both wider than the tyre's 0.24 so they show on its
    // faces. Their widths differ slightly to keep the faces from coinciding where they cross.
    Block(*k.hub, {0, 0, 0}, {0.26f, r * 1.3f, r * 0.3f});
    Block(*k.hub, {0, 0, 0}, {0.255f, r * 0.3f, r * 1.3f});
    // The distance from the car's middle to each axle: axleAt when above 0, otherwise set in from
    // the end by the wheel's size. A car 4.4 long with r = 0.348 gets 2.2 - 0.661, about 1.54.
    const float axle = axleAt > 0 ? axleAt : big ? hl - r * 2.2f : hl - r * 1.9f;
    // Wheels 0 and 1 are the front pair, 2 and 3 the rear, with the even ones on the -x side. The
    // tyre and hub meshes are centred on 0, and the height r puts their lowest point on the road.
    for (int i = 0; i < 4; ++i)
        k.wheels[i] = {(i % 2 == 0 ? -1.0f : 1.0f) * (hw - 0.16f), r, (i < 2 ? 1.0f : -1.0f) * axle};
    return k;
}

}  // namespace

// The match is exact, including case. On a miss out is left untouched, so the caller chooses the
// fallback.
bool CarShapeFromName(const std::string& name, CarShape& out) {
    for (int i = 0; i < int(CarShape::Count); ++i)
        if (name == kNames[i]) {
            out = CarShape(i);
            return true;
        }
    return false;
}

const char* CarShapeName(CarShape shape) { return shape < CarShape::Count ? kNames[int(shape)] : "?"; }

// The returned reference stays good as the cache grows, because a std::map does not move its
// entries and none are removed here. Sizes are compared exactly: lengths 4.4 and 4.41 make two
// entries, as do a wheelRadius of 0 and the same radius written out.
const CarLook& GetCarLook(CarShape shape, float length, float width, float height, float wheelRadius, float axle) {
    // Made on first use and kept for the process: a handful of shapes and sizes.
    static std::map<std::tuple<int, float, float, float, float, float>, CarLook> looks;
    auto key = std::make_tuple(int(shape), length, width, height, wheelRadius, axle);
    auto it = looks.find(key);
    if (it == looks.end()) it = looks.emplace(key, Build(shape, length, width, height, wheelRadius, axle)).first;
    return it->second;
}

}  // namespace content
