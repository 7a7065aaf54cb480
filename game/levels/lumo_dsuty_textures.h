#pragma once
// Dirt on the player's car and the effects around it:
//   Lumo_DsutyTextures      a dirt zone: the car entering it gets the slot's dirty paint
//                           (from the next frame) and "isDirtyTexture" becomes 0; only a
//                           wash makes it clean again
//   Lumo_PlayDustParticles  a dust zone: while the car stays in it, the four dust effects
//                           of the slot's car play; leaving stops them
//   Lumo_SetPopDirtText     a floating text shown for 5 s of game time per call
//   Lumo_CubesDustyPlaces   marks the dusty places; no behaviour of its own
// Per-level arrays are indexed by the level slot ("CurrentLevelNumber", also the vehicle
// index); an index outside them ends the operation with an error line.
#include <memory>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/time/time.h"

class Lumo_DsutyTextures : public lumo::Component {
public:
    std::vector<lumo::Ref<lumo::GameObject>> vehiclesRenderers;  // the drivable cars' bodies
    std::vector<std::shared_ptr<lumo::Material>> dirtyMaterials; // per vehicle index
    lumo::Ref<lumo::GameObject> DriveCamera;
    int currentLevel = 0;
    int vehicleIndex = 0;

    void Start() override;
    void OnTriggerEnter(lumo::Collider* other) override;

private:
    lumo::Routine MakeDirty();
};

class Lumo_PlayDustParticles : public lumo::Component {
public:
    static constexpr int kSlots = 10;  // each dust list holds one effect per level slot
    std::vector<lumo::Ref<lumo::ParticleSystem>> dust1, dust2, dust3, dust4;
    int currentLevel = 0;

    void StopAllParticles();

    void Start() override;
    void OnTriggerStay(lumo::Collider* other) override;
    void OnTriggerExit(lumo::Collider* other) override;
};

class Lumo_SetPopDirtText : public lumo::Component {
public:
    static constexpr float kShowSeconds = 5;  // game time
    lumo::Ref<lumo::GameObject> floatingTextObject;

    // Each call hides the text when its own 5 s are over, so an earlier call's end hides
    // a text a later call showed.
    void ShowFloatingText();

    void Start() override;

private:
    lumo::Routine ShowForAWhile();
};

class Lumo_CubesDustyPlaces : public lumo::Component {
public:
    bool WantsUpdate() const override { return false; }
};
