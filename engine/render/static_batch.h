#pragma once
// Static batching: many pieces of geometry that never move, merged at build time into one
// mesh per material and grid cell, so a city of thousands of boxes draws in a few dozen
// calls and the renderer can skip whole cells that lie outside the view.
//
// Pieces are copied in world space; the batch objects sit at the origin of their parent,
// which should therefore stay where it is. Merged meshes split before 65,536 vertices.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace lumo {

class StaticBatcher {
public:
    // cellSize: edge of the square grid cells on the ground (x, z) in metres; 0: one cell.
    explicit StaticBatcher(float cellSize = 0) : cellSize_(cellSize) {}

    // Copies mesh, placed by toWorld, into the batch of material.
    void Add(const Mesh& mesh, const Mat4& toWorld, const std::shared_ptr<Material>& material);
    // Moves every active MeshRenderer under root (root included) into the batches and
    // removes those renderers; colliders and other components stay.
    void AddRenderers(GameObject* root);

    // Creates one object per batch under parent, named prefix + material name, and empties
    // the batcher; returns how many it made.
    int Build(Transform* parent, const std::string& prefix = "Batch");
    int PieceCount() const { return pieces_; }

private:
    struct Batch {
        std::shared_ptr<Material> material;
        long cellX = 0, cellZ = 0;
        std::shared_ptr<Mesh> mesh;
    };
    Batch& BatchFor(const std::shared_ptr<Material>& material, Vec3 at, size_t extraVertices);
    float cellSize_;
    int pieces_ = 0;
    std::vector<Batch> batches_;
};

}  // namespace lumo
