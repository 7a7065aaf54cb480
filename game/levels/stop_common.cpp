/*
 * Steps the parking stops share: moving a transform, handing the car back to the driver, finding
 * the level's stop sequence and toggling the controls. A null object makes a step do nothing,
 * except that the sequence lookup logs an error and returns null.
 */
#include "game/levels/stop_common.h"

#include "engine/physics/physics.h"
#include "game/levels/lumo_gameplay.h"
#include "game/levels/lumo_stop_handler_script.h"

namespace stop_common {

void PlaceAt(lumo::Transform* t, const lumo::Transform* at) {
    if (!t || !at) return;
    t->SetPosition(at->Position());
    t->SetRotation(at->Rotation());
}

void PlaceCar(lumo::GameObject* car, const lumo::GameObject* spawn) {
    if (!car) return;
    if (spawn) {
        // The car's own local pose takes the spawn's world pose (the cars are scene roots).
        car->transform()->SetLocalPosition(spawn->transform()->Position());
        car->transform()->SetLocalRotation(spawn->transform()->Rotation());
        // Both velocities are zeroed so that motion from before the move does not carry the car
        // off its spawn.
        if (auto* body = car->GetComponent<lumo::Rigidbody>()) {
            body->SetVelocity({});
            body->SetAngularVelocity({});
        }
    }
    // Outside the spawn branch, so the driver regains control even when the car stays where it is.
    if (auto* vehicle = car->GetComponent<lumo::Vehicle>()) vehicle->SetCanControl(true);
}

Lumo_StopHandlerScript* SequenceOf(lumo::GameObject* parent) {
    auto* stops = parent ? parent->GetComponent<Lumo_StopHandlerScript>() : nullptr;
    if (!stops)
        lumo::Log::Error("parking stop: " + (parent ? parent->name() : std::string("(no parent)")) +
                         " has no stop sequence");
    return stops;
}

int CurrentIndexOf(lumo::GameObject* parent) {
    Lumo_StopHandlerScript* stops = SequenceOf(parent);
    // 0 is also a list's first index, so only the log tells a missing sequence apart.
    return stops ? stops->currentIndex : 0;
}

void HideControls(Lumo_Gameplay* gameplay) {
    if (gameplay) SetActive(gameplay->GamePlayControls, false);
}

void ShowControls(Lumo_Gameplay* gameplay) {
    if (gameplay) SetActive(gameplay->GamePlayControls, true);
}

}  // namespace stop_common
