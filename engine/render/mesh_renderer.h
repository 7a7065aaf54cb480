#pragma once
// Draws a mesh with a material at its object's transform.
//
// Materials: SharedMaterial() is the material assigned to the renderer, possibly used by
// many renderers; GetMaterial() gives this renderer its own instance (a copy made on the
// first call, kept after) so colour or texture changes stay on this object. Assigning a
// shared material drops the instance.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace lumo {

class MeshRenderer : public Component {
public:
    std::shared_ptr<Mesh> mesh;

    std::shared_ptr<Material> SharedMaterial() const { return shared_; }
    void SetSharedMaterial(std::shared_ptr<Material> m) { shared_ = std::move(m); instance_.reset(); }
    // This renderer's own copy of the shared material (made on the first call).
    std::shared_ptr<Material> GetMaterial();
    // Makes m this renderer's material, as its own (no copy is made).
    void SetMaterial(std::shared_ptr<Material> m) { shared_ = m; instance_ = std::move(m); }
    bool HasMaterialInstance() const { return instance_ != nullptr; }
    // What is drawn: the instance when there is one, else the shared material.
    const std::shared_ptr<Material>& DrawnMaterial() const { return instance_ ? instance_ : shared_; }

    // World-space box around the mesh (the local bounds' corners transformed).
    Bounds WorldBounds() const;

    bool WantsUpdate() const override { return false; }
    void Awake() override;
    void OnDestroy() override;
    // Every renderer that has woken and is not yet destroyed (check IsActiveAndEnabled).
    static const std::vector<MeshRenderer*>& All();

private:
    std::shared_ptr<Material> shared_;
    std::shared_ptr<Material> instance_;
};

// An object with a MeshRenderer drawing the primitive; material null: white "Standard".
GameObject* CreatePrimitive(PrimitiveType type, std::string name, Transform* parent = nullptr,
                            std::shared_ptr<Material> material = nullptr);

}  // namespace lumo
