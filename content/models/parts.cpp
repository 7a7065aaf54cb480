/*
 * Makes the pieces that scene builders assemble: scaled primitives, bare marker objects and box
 * colliders. The shape functions all go through Primitive, which poses the object locally under
 * its parent. Because size is applied as scale, a collider added to such a part with Solid's
 * default unit box grows to the part's own dimensions.
 */
#include "content/models/parts.h"

#include "engine/physics/physics.h"
#include "engine/render/render.h"

namespace content {

using lumo::GameObject;
using lumo::Transform;
using lumo::Vec3;

namespace {
GameObject* Primitive(lumo::PrimitiveType type, const std::string& name, Transform* parent, Vec3 pos, Vec3 size,
                      const std::shared_ptr<lumo::Material>& material) {
    GameObject* go = lumo::CreatePrimitive(type, name, parent, material);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalScale(size);
    return go;
}
}  // namespace

GameObject* Box(const std::string& name, Transform* parent, Vec3 pos, Vec3 size,
                const std::shared_ptr<lumo::Material>& material) {
    return Primitive(lumo::PrimitiveType::Cube, name, parent, pos, size, material);
}

// Creates a new material on every call; use the overload above when many parts should share one.
GameObject* Box(const std::string& name, Transform* parent, Vec3 pos, Vec3 size, lumo::Color color,
                const std::string& shader) {
    return Primitive(lumo::PrimitiveType::Cube, name, parent, pos, size, lumo::Material::Create(color, shader));
}

GameObject* Cylinder(const std::string& name, Transform* parent, Vec3 pos, Vec3 size, lumo::Color color) {
    return Primitive(lumo::PrimitiveType::Cylinder, name, parent, pos, size, lumo::Material::Create(color));
}

GameObject* Place(const std::string& name, Transform* parent, Vec3 at, float heading, Pose pose) {
    GameObject* go = GameObject::Create(name, parent);
    if (pose == Pose::World) {
        // Set after parenting and in world terms, so the parent's own pose does not shift the
        // result.
        go->transform()->SetPosition(at);
        go->transform()->SetEulerAngles({0, heading, 0});
    } else {
        go->transform()->SetLocalPosition(at);
        go->transform()->SetLocalEulerAngles({0, heading, 0});
    }
    return go;
}

lumo::BoxCollider* Solid(GameObject* obj, Vec3 center, Vec3 size) {
    auto* box = obj->AddComponent<lumo::BoxCollider>();
    box->SetCenter(center);
    box->SetSize(size);
    return box;
}

GameObject* Solid(GameObject* part, int layer) {
    part->SetLayer(layer);
    // With one argument this picks the collider overload and its default unit cube, so it suits
    // parts whose scale is their size.
    Solid(part);
    return part;
}

lumo::BoxCollider* Trigger(GameObject* obj, Vec3 center, Vec3 size) {
    auto* box = obj->AddComponent<lumo::BoxCollider>();
    // Nothing defaults here, unlike Solid: on a scaled object the centre and size are multiplied
    // by that scale.
    box->SetCenter(center);
    box->SetSize(size);
    box->SetIsTrigger(true);
    return box;
}

}  // namespace content
