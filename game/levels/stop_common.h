#pragma once
// Small steps the parking stops share (pick-up, drop-off, destination).
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/prefs/prefs.h"

class Lumo_Gameplay;
class Lumo_StopHandlerScript;

namespace stop_common {

// The entry at index, or null with one error line naming the list.
template <class T>
T* Entry(const std::vector<lumo::Ref<T>>& list, int index, const char* field) {
    if (index < 0 || index >= int(list.size())) {
        lumo::Log::Error(std::string(field) + ": index " + std::to_string(index) + " outside 0.." +
                         std::to_string(int(list.size()) - 1));
        return nullptr;
    }
    return list[size_t(index)].Get();
}

inline void StoreInt(const char* key, int v) {
    lumo::Prefs::SetInt(key, v);
    lumo::Prefs::Save();
}

inline void SetActive(const lumo::Ref<lumo::GameObject>& obj, bool on) {
    if (lumo::GameObject* o = obj.Get()) o->SetActive(on);
}

// Moves t to the world position and rotation of at.
void PlaceAt(lumo::Transform* t, const lumo::Transform* at);
// Puts the car at spawn (none: where it is) from rest, and gives it back to the driver.
void PlaceCar(lumo::GameObject* car, const lumo::GameObject* spawn);
// The stop sequence on a stop's parent (the level object), or null with an error line.
Lumo_StopHandlerScript* SequenceOf(lumo::GameObject* parent);
// The sequence's currentIndex; 0 with the error line when there is none.
int CurrentIndexOf(lumo::GameObject* parent);
// The level controller's GamePlayControls, hidden while a stop hands over.
void HideControls(Lumo_Gameplay* gameplay);
void ShowControls(Lumo_Gameplay* gameplay);

}  // namespace stop_common
