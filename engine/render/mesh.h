#pragma once
// Triangle meshes on the CPU side and the built-in primitives.
//
// Primitive sizes, in local units: Cube 1x1x1; Sphere diameter 1; Capsule and Cylinder
// height 2, diameter 1 (along y); Plane 10x10 on the xz plane facing +y; Quad 1x1 on the
// xy plane facing -z (towards a camera that looks along +z). All are centred on the origin.
// The GL back end uploads a mesh on first use and again after MarkChanged().
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace lumo {

enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

struct Bounds {
    Vec3 center, extents;  // extents: half the size
    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    Vec3 Size() const { return extents * 2.0f; }
};

class Mesh {
public:
    std::string name;
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;       // one per vertex
    std::vector<Vec2> uv;            // one per vertex
    std::vector<uint32_t> indices;   // triangles

    // The shared instance of a primitive (built once; do not modify it).
    static std::shared_ptr<Mesh> Primitive(PrimitiveType type);
    static std::shared_ptr<Mesh> Cube(Vec3 size = {1, 1, 1});
    static std::shared_ptr<Mesh> Plane(Vec2 size = {10, 10}, int segments = 1);
    static std::shared_ptr<Mesh> Quad(Vec2 size = {1, 1});
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int sides = 24);
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int rings = 12, int sectors = 24);
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int sectors = 24);

    int VertexCount() const { return int(vertices.size()); }
    int TriangleCount() const { return int(indices.size() / 3); }
    Bounds GetBounds() const;
    // Smooth normals from the triangles (for meshes built by hand).
    void RecalculateNormals();
    // Call after editing the arrays so the back end uploads again.
    void MarkChanged() { ++version_; }
    int Version() const { return version_; }

private:
    int version_ = 0;
};

}  // namespace lumo
