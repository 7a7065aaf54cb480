/*
 * Gives a renderer its own material on demand and computes the world box around its mesh. Waking
 * lists the renderer for All() and sets up the frame hooks; destruction removes it.
 * CreatePrimitive joins these parts on a new object.
 */
#include "engine/render/mesh_renderer.h"

#include <cmath>

#include "engine/render/registry.h"
#include "engine/render/render_backend.h"

namespace lumo {

std::shared_ptr<Material> MeshRenderer::GetMaterial() {
    if (!instance_) {
        // shared_ is left as it was, so later edits to the shared material no longer reach what
        // this renderer draws.
        instance_ = shared_ ? shared_->Clone() : std::make_shared<Material>();
        if (!shared_) instance_->name = "Default (Instance)";
    }
    return instance_;
}

Bounds MeshRenderer::WorldBounds() const {
    Vec3 p = transform()->Position();
    if (!mesh || mesh->vertices.empty()) return {p, {}};
    Bounds b = mesh->GetBounds();
    Mat4 m = transform()->LocalToWorldMatrix();
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    // Bits 0, 1 and 2 of i pick the x, y and z side: 5 is +x, -y, +z. A unit cube turned 45
    // degrees about y gets an x extent of about 0.707.
    for (int i = 0; i < 8; ++i) {
        Vec3 c = b.center + Vec3{(i & 1) ? b.extents.x : -b.extents.x, (i & 2) ? b.extents.y : -b.extents.y,
                                 (i & 4) ? b.extents.z : -b.extents.z};
        Vec3 w = m.MultiplyPoint(c);
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

void MeshRenderer::Awake() {
    detail::Register(this);
    detail::EnsureRenderHooks();
}
void MeshRenderer::OnDestroy() { detail::Unregister(this); }
const std::vector<MeshRenderer*>& MeshRenderer::All() { return detail::Registry<MeshRenderer>(); }

GameObject* CreatePrimitive(PrimitiveType type, std::string name, Transform* parent, std::shared_ptr<Material> material) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = Mesh::Primitive(type);
    r->SetSharedMaterial(material ? std::move(material) : std::make_shared<Material>());
    return go;
}

}  // namespace lumo
