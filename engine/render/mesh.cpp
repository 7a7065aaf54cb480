/*
 * Builds primitive meshes as lists of positions, normals, texture coordinates and triangle
 * indices. Flat faces come from AddQuad, round bodies from AddRevolution fed with a profile of
 * rings, and cylinder ends from AddCap. These helpers append to the mesh and offset their indices
 * by the vertices already there, so one mesh can combine several parts. Primitive caches one
 * default mesh per type, and the remaining methods work on any mesh's arrays.
 */
#include "engine/render/mesh.h"

#include <array>
#include <cmath>

namespace lumo {
namespace {

// u and v run from the centre to the edges, so they are half the side lengths. Each quad gets four
// vertices of its own, which lets neighbouring faces keep different normals along a shared edge.
void AddQuad(Mesh& m, Vec3 center, Vec3 u, Vec3 v, Vec3 n) {
    uint32_t base = uint32_t(m.vertices.size());
    const Vec3 corners[4] = {center - u - v, center + u - v, center + u + v, center - u + v};
    const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        m.vertices.push_back(corners[i]);
        m.normals.push_back(n);
        m.uv.push_back(uvs[i]);
    }
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// Rings of a body of revolution around y: each ring is (y, radius, normal y, normal radial).
struct Ring { float y, r, ny, nr, v; };

// Each ring gets sectors + 1 vertices: the last repeats the first position with u = 1 instead of
// 0, so the texture does not run backwards across the seam. Two rings with 4 sectors give 10
// vertices and 8 triangles.
void AddRevolution(Mesh& m, const std::vector<Ring>& rings, int sectors) {
    uint32_t base = uint32_t(m.vertices.size());
    for (const Ring& ring : rings)
        for (int s = 0; s <= sectors; ++s) {
            float a = 2 * kPi * float(s) / float(sectors);
            float c = std::cos(a), sn = std::sin(a);
            m.vertices.push_back({ring.r * c, ring.y, ring.r * sn});
            m.normals.push_back(Vec3{ring.nr * c, ring.ny, ring.nr * sn}.Normalized());
            m.uv.push_back({float(s) / float(sectors), ring.v});
        }
    uint32_t row = uint32_t(sectors + 1);
    for (uint32_t i = 0; i + 1 < rings.size(); ++i)
        for (uint32_t s = 0; s < uint32_t(sectors); ++s) {
            // b is the vertex above a in the next ring. With 4 sectors a row is 5 long, so the
            // first cell uses 0, 5, 1 and 1, 5, 6.
            uint32_t a = base + i * row + s, b = a + row;
            for (uint32_t k : {a, b, a + 1, a + 1, b, b + 1}) m.indices.push_back(k);
        }
}

// Adds its own rim vertices instead of reusing the side's, because the cap's normals point along
// y. The texture coordinates map the disc to the circle inscribed in the unit square.
void AddCap(Mesh& m, float y, float radius, float ny, int sectors) {
    uint32_t center = uint32_t(m.vertices.size());
    m.vertices.push_back({0, y, 0});
    m.normals.push_back({0, ny, 0});
    m.uv.push_back({0.5f, 0.5f});
    for (int s = 0; s <= sectors; ++s) {
        float a = 2 * kPi * float(s) / float(sectors);
        m.vertices.push_back({radius * std::cos(a), y, radius * std::sin(a)});
        m.normals.push_back({0, ny, 0});
        m.uv.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    // The rim's repeated last vertex closes the fan without wrapping: with 4 sectors the final
    // triangle is center, center + 4, center + 5.
    for (uint32_t s = 0; s < uint32_t(sectors); ++s)
        for (uint32_t k : {center, center + 1 + s, center + 2 + s}) m.indices.push_back(k);
}

}  // namespace

// Callers receive the same cached object, so editing it changes the mesh for everyone who holds
// that primitive. The enum values index the cache and must stay below its size of 6.
std::shared_ptr<Mesh> Mesh::Primitive(PrimitiveType type) {
    static std::array<std::shared_ptr<Mesh>, 6> cache;
    auto& slot = cache[size_t(type)];
    if (!slot) {
        switch (type) {
            case PrimitiveType::Cube: slot = Cube(); slot->name = "Cube"; break;
            case PrimitiveType::Sphere: slot = Sphere(); slot->name = "Sphere"; break;
            case PrimitiveType::Capsule: slot = Capsule(); slot->name = "Capsule"; break;
            case PrimitiveType::Cylinder: slot = Cylinder(); slot->name = "Cylinder"; break;
            case PrimitiveType::Plane: slot = Plane(); slot->name = "Plane"; break;
            case PrimitiveType::Quad: slot = Quad(); slot->name = "Quad"; break;
        }
    }
    return slot;
}

std::shared_ptr<Mesh> Mesh::Cube(Vec3 size) {
    auto m = std::make_shared<Mesh>();
    m->name = "Cube";
    // Each call below passes a face centre, two half edges and the normal. Six faces with four
    // vertices each make 24 vertices and 36 indices.
    Vec3 h = size * 0.5f;
    AddQuad(*m, {h.x, 0, 0}, {0, 0, h.z}, {0, h.y, 0}, {1, 0, 0});
    AddQuad(*m, {-h.x, 0, 0}, {0, 0, -h.z}, {0, h.y, 0}, {-1, 0, 0});
    AddQuad(*m, {0, h.y, 0}, {h.x, 0, 0}, {0, 0, h.z}, {0, 1, 0});
    AddQuad(*m, {0, -h.y, 0}, {h.x, 0, 0}, {0, 0, -h.z}, {0, -1, 0});
    AddQuad(*m, {0, 0, h.z}, {-h.x, 0, 0}, {0, h.y, 0}, {0, 0, 1});
    AddQuad(*m, {0, 0, -h.z}, {h.x, 0, 0}, {0, h.y, 0}, {0, 0, -1});
    return m;
}

// A grid centred on the origin in the xz plane. Two segments give 9 vertices and 8 triangles, with
// neighbouring cells sharing vertices.
std::shared_ptr<Mesh> Mesh::Plane(Vec2 size, int segments) {
    auto m = std::make_shared<Mesh>();
    m->name = "Plane";
    // At least one segment, as the count is a divisor below.
    segments = std::max(1, segments);
    for (int j = 0; j <= segments; ++j)
        for (int i = 0; i <= segments; ++i) {
            float u = float(i) / float(segments), v = float(j) / float(segments);
            m->vertices.push_back({(u - 0.5f) * size.x, 0, (v - 0.5f) * size.y});
            m->normals.push_back({0, 1, 0});
            m->uv.push_back({u, v});
        }
    uint32_t row = uint32_t(segments + 1);
    for (uint32_t j = 0; j < uint32_t(segments); ++j)
        for (uint32_t i = 0; i < uint32_t(segments); ++i) {
            uint32_t a = j * row + i, b = a + row;
            for (uint32_t k : {a, b, a + 1, a + 1, b, b + 1}) m->indices.push_back(k);
        }
    return m;
}

std::shared_ptr<Mesh> Mesh::Quad(Vec2 size) {
    auto m = std::make_shared<Mesh>();
    m->name = "Quad";
    AddQuad(*m, {0, 0, 0}, {size.x * 0.5f, 0, 0}, {0, size.y * 0.5f, 0}, {0, 0, -1});
    return m;
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int sides) {
    auto m = std::make_shared<Mesh>();
    m->name = "Cylinder";
    // Fewer than three sides would enclose no volume.
    sides = std::max(3, sides);
    float h = height * 0.5f;
    AddRevolution(*m, {{-h, radius, 0, 1, 0}, {h, radius, 0, 1, 1}}, sides);
    AddCap(*m, h, radius, 1, sides);
    AddCap(*m, -h, radius, -1, sides);
    return m;
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int rings, int sectors) {
    auto m = std::make_shared<Mesh>();
    m->name = "Sphere";
    // Two is the least that works: pole, equator, pole.
    rings = std::max(2, rings);
    std::vector<Ring> list;
    for (int i = 0; i <= rings; ++i) {
        // Latitude from -90 to 90 degrees. Its sine and cosine give the height and radius of the
        // ring and, unscaled, the normal.
        float phi = -kPi / 2 + kPi * float(i) / float(rings);
        list.push_back({radius * std::sin(phi), radius * std::cos(phi), std::sin(phi), std::cos(phi), float(i) / float(rings)});
    }
    AddRevolution(*m, list, std::max(3, sectors));
    return m;
}

// height includes both round ends. The two equator rings, at -c and c, are neighbours in the list,
// so the band joining them becomes the straight wall.
std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int sectors) {
    auto m = std::make_shared<Mesh>();
    m->name = "Capsule";
    // Half the straight part: height 2 with radius 0.5 gives 0.5. A height below twice the radius
    // gives 0, leaving a sphere of that radius.
    float c = std::max(0.0f, height * 0.5f - radius);
    const int half = 6;
    std::vector<Ring> list;
    for (int i = 0; i <= half; ++i) {  // bottom hemisphere, pole to equator
        float phi = -kPi / 2 + (kPi / 2) * float(i) / float(half);
        list.push_back({-c + radius * std::sin(phi), radius * std::cos(phi), std::sin(phi), std::cos(phi), 0});
    }
    for (int i = 0; i <= half; ++i) {  // top hemisphere, equator to pole
        float phi = (kPi / 2) * float(i) / float(half);
        list.push_back({c + radius * std::sin(phi), radius * std::cos(phi), std::sin(phi), std::cos(phi), 0});
    }
    float total = 2 * (c + radius);
    // Spreads v evenly over the height, once all rings are known. With c and radius 0.5, the lower
    // equator at y = -0.5 gets 0.25.
    for (Ring& r : list) r.v = total > 0 ? (r.y + c + radius) / total : 0;
    AddRevolution(*m, list, std::max(3, sectors));
    return m;
}

// Returns the centre and half the size of the box. The search starts from the first vertex, not
// from zero, so a mesh away from the origin does not get a box stretched to include it.
Bounds Mesh::GetBounds() const {
    if (vertices.empty()) return {};
    Vec3 lo = vertices[0], hi = vertices[0];
    for (const Vec3& v : vertices) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

// Sums the normals of the triangles around each vertex, then scales the sums to unit length.
// Vertices shared between triangles are smoothed, while duplicated ones keep their hard edges.
void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vec3{});
    // Written as i + 2 < size so that an empty list does not underflow; one or two leftover
    // indices are ignored.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // The cross product's length is twice the triangle's area, so larger triangles weigh more
        // in the sum.
        Vec3 n = Vec3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n; normals[b] += n; normals[c] += n;
    }
    for (Vec3& n : normals) n = n.Normalized();
    MarkChanged();
}

}  // namespace lumo
