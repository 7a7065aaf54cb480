#pragma once
// A level's drop-off stop, at the drop location paired with the pick-up location that
// the pick-up point chose. While the player's car stands in the zone the parking gauge
// fills (10/3 s); when it is full the passenger thanks the driver, the fare is paid (250
// for a clean car, 200 for a dirty one, added to "Cash" and shown as "1200 $") and the
// stop hands over.
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "game/levels/lumo_arrow_direction.h"

class Lumo_Gameplay;
class Lumo_PlayDustParticles;

class Lumo_Drop_paarking : public lumo::Component {
public:
    static constexpr int kLocations = 10;
    static constexpr int kCleanFare = 250;
    static constexpr int kDirtyFare = 200;

    std::vector<lumo::Ref<Lumo_PlayDustParticles>> stopDustParticles;  // stopped when it starts
    bool isParkingFill = false;
    bool isFinalPoint = false;
    lumo::Ref<lumo::Text> currentCash;
    lumo::Ref<lumo::Image> parkingImage;
    lumo::Ref<lumo::GameObject> parentObject;
    lumo::Ref<Lumo_Gameplay> gamePlayScript;
    std::vector<lumo::Ref<lumo::GameObject>> mapmarker;      // per location
    std::vector<lumo::Ref<lumo::Transform>> dropLocations;   // per location
    std::vector<lumo::Ref<Lumo_ArrowDirection>> arrowDirection;  // per level slot
    int rand = 0;
    int currentLevel = 0;
    lumo::Ref<lumo::GameObject> currentVehicle;
    int currentParking = 0;

    // " 00 $" for a negative total, else the total and " $".
    static std::string CashText(int cash);

    void resetParkingImage();
    void SwapSpots();

    void Start() override;
    // The stop is on the map while it is shown and not yet handed over: shown again (the
    // sequence starting over) it is live again; hidden (a wash sending the car back to an
    // earlier stop) it is off the map.
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerStay(lumo::Collider* other) override;
    void OnTriggerExit(lumo::Collider* other) override;

private:
    lumo::Routine SwapPoints();
    void SetMarker(bool on);
    bool started = false;
    // Handed over to the next stop: the map no longer shows this one, whatever leaves its
    // zone afterwards (the boarded passenger, the hidden car).
    bool handedOver = false;
};
