#pragma once
// The cars' looks: a silhouette per kind of car, built from side profiles extruded across
// the car (a painted body, a glass house on it, lamps, wheels with a hub that shows them
// turn), at the size the car is given. Level cars and traffic cars share them.
//
// Frame: the car faces +z, its wheels on y = 0. Meshes are made once per shape and size and
// shared; their vertices are few (a couple of hundred a car).
#include <memory>
#include <string>

#include "engine/render/render.h"

namespace content {

enum class CarShape { Hatchback, Sedan, Estate, Sports, Suv, Pickup, Van, Taxi, Bus, Count };

// "hatchback", "sedan", ...; false for an unknown name.
bool CarShapeFromName(const std::string& name, CarShape& out);
const char* CarShapeName(CarShape shape);

struct CarLook {
    std::shared_ptr<lumo::Mesh> body;       // paint
    std::shared_ptr<lumo::Mesh> glass;      // windows (and the bumpers' dark trim)
    std::shared_ptr<lumo::Mesh> headLamps, tailLamps;
    std::shared_ptr<lumo::Mesh> sign;       // taxi roof sign; null for the others
    std::shared_ptr<lumo::Mesh> tyre, hub;  // one wheel, centred on its pivot, axle along x
    lumo::Vec3 wheels[4];                   // pivots: front left, front right, rear left, rear right
    float wheelRadius = 0.34f;
};
// wheelRadius and axle (the wheels' distance from the middle along the car) 0: as the
// shape has them; a car whose wheels the physics places passes the physics' own.
const CarLook& GetCarLook(CarShape shape, float length, float width, float height, float wheelRadius = 0, float axle = 0);

}  // namespace content
