/*
 * Merges many meshes into a few larger ones to cut the number of separately drawn objects. Add
 * bakes a piece's transform into its vertices and appends them to a batch chosen by material and,
 * when a cell size is set, by grid cell. AddRenderers feeds it from an object tree and destroys
 * the renderers it took; Build then turns the batches into objects and empties the batcher.
 */
#include "engine/render/static_batch.h"

#include <cmath>

#include "engine/render/mesh_renderer.h"

namespace lumo {

StaticBatcher::Batch& StaticBatcher::BatchFor(const std::shared_ptr<Material>& material, Vec3 at, size_t extra) {
    long cx = 0, cz = 0;
    if (cellSize_ > 0) {
        // floor keeps cells even across zero: with size 20, x = -5 lands in cell -1 and x = 5 in
        // cell 0, where truncation would put both in 0.
        cx = long(std::floor(at.x / cellSize_));
        cz = long(std::floor(at.z / cellSize_));
    }
    // The newest batch of this material and cell that still has room (16-bit friendly).
    for (size_t i = batches_.size(); i-- > 0;) {
        Batch& b = batches_[i];
        if (b.material == material && b.cellX == cx && b.cellZ == cz) {
            // A batch of 65000 vertices takes 535 more but not 536. A single mesh over the limit
            // still gets a batch of its own.
            if (b.mesh->vertices.size() + extra < 65536) return b;
            break;
        }
    }
    Batch b;
    b.material = material;
    b.cellX = cx;
    b.cellZ = cz;
    b.mesh = std::make_shared<Mesh>();
    batches_.push_back(std::move(b));
    return batches_.back();
}

void StaticBatcher::Add(const Mesh& mesh, const Mat4& toWorld, const std::shared_ptr<Material>& material) {
    if (mesh.vertices.empty() || mesh.indices.empty()) return;
    Vec3 centre = toWorld.MultiplyPoint(mesh.GetBounds().center);
    Batch& b = BatchFor(material ? material : std::make_shared<Material>(), centre, mesh.vertices.size());
    Mesh& m = *b.mesh;
    uint32_t base = uint32_t(m.vertices.size());
    // The inverse transpose keeps normals perpendicular under uneven scale: doubling x turns (1,
    // 1, 0) into (0.5, 1, 0) before normalizing.
    Mat4 normalMatrix = toWorld.Inverse();  // transposed on use
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        m.vertices.push_back(toWorld.MultiplyPoint(mesh.vertices[i]));
        Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3{0, 1, 0};
        Vec3 wn{normalMatrix.At(0, 0) * n.x + normalMatrix.At(1, 0) * n.y + normalMatrix.At(2, 0) * n.z,
                normalMatrix.At(0, 1) * n.x + normalMatrix.At(1, 1) * n.y + normalMatrix.At(2, 1) * n.z,
                normalMatrix.At(0, 2) * n.x + normalMatrix.At(1, 2) * n.y + normalMatrix.At(2, 2) * n.z};
        m.normals.push_back(wn.Normalized());
        m.uv.push_back(i < mesh.uv.size() ? mesh.uv[i] : Vec2{});
    }
    // Indices are local to the source mesh, so base shifts them past the vertices already in the
    // batch.
    for (uint32_t k : mesh.indices)
        if (k < mesh.vertices.size()) m.indices.push_back(base + k);
    ++pieces_;
}

void StaticBatcher::AddRenderers(GameObject* root) {
    if (!root) return;
    // Collected first, so no renderer is destroyed while the tree is being walked.
    std::vector<MeshRenderer*> found;
    VisitHierarchy(root, [&](GameObject* o) {
        if (!o->ActiveInHierarchy()) return false;
        for (MeshRenderer* r : o->GetComponents<MeshRenderer>())
            if (r->Enabled() && r->mesh) found.push_back(r);
        return false;
    });
    for (MeshRenderer* r : found) {
        Add(*r->mesh, r->transform()->LocalToWorldMatrix(), r->DrawnMaterial());
        GameObject::Destroy(r);
    }
}

int StaticBatcher::Build(Transform* parent, const std::string& prefix) {
    int made = 0;
    for (Batch& b : batches_) {
        if (b.mesh->indices.empty()) continue;
        b.mesh->name = prefix + b.material->name;
        b.mesh->MarkChanged();
        GameObject* go = GameObject::Create(prefix + b.material->name, parent);
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = b.mesh;
        r->SetSharedMaterial(b.material);
        ++made;
    }
    // The new renderers share ownership of their meshes, so these outlive the batches and the next
    // Add starts afresh.
    batches_.clear();
    pieces_ = 0;
    return made;
}

}  // namespace lumo
