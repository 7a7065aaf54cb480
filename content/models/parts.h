#pragma once
// The parts scenes are built from where there is no modelled art: primitives placed under
// a parent, empty objects that mark a place, and the box colliders that make a part solid
// or a trigger. Every scene builder uses these, so a box is made one way everywhere.
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/render/render.h"

namespace lumo {
class BoxCollider;
}

namespace content {

// A cube (or cylinder) primitive at a local position under parent, scaled to size.
lumo::GameObject* Box(const std::string& name, lumo::Transform* parent, lumo::Vec3 pos, lumo::Vec3 size,
                      const std::shared_ptr<lumo::Material>& material);
// The same with a material of its own in one colour (and shader).
lumo::GameObject* Box(const std::string& name, lumo::Transform* parent, lumo::Vec3 pos, lumo::Vec3 size, lumo::Color color,
                      const std::string& shader = "Standard");
lumo::GameObject* Cylinder(const std::string& name, lumo::Transform* parent, lumo::Vec3 pos, lumo::Vec3 size,
                           lumo::Color color);

// An empty object under parent, at `at` and facing `heading` degrees clockwise about y:
// `at` and the heading are its local pose, or with Pose::World its pose in the world
// (for places read from the city's plan, whatever they hang under).
enum class Pose { Local, World };
lumo::GameObject* Place(const std::string& name, lumo::Transform* parent, lumo::Vec3 at, float heading,
                        Pose pose = Pose::Local);

// A solid box on obj, in obj's local units: by default the unit cube, which is a box part's
// own shape. With a layer, obj moves to it (the city's layer for what cars run into).
lumo::BoxCollider* Solid(lumo::GameObject* obj, lumo::Vec3 center = {0, 0, 0}, lumo::Vec3 size = {1, 1, 1});
lumo::GameObject* Solid(lumo::GameObject* part, int layer);
// A trigger box on obj, in obj's local units.
lumo::BoxCollider* Trigger(lumo::GameObject* obj, lumo::Vec3 center, lumo::Vec3 size);

}  // namespace content
