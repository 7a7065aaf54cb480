#include "game/levels/lumo_stop_handler_script.h"

lumo::GameObject* Lumo_StopHandlerScript::Stop(int index) const {
    if (index < 0 || index >= int(SequenceViseStops.size())) {
        lumo::Log::Error(gameObject()->name() + ": no stop " + std::to_string(index) + " of " +
                         std::to_string(SequenceViseStops.size()));
        return nullptr;
    }
    return SequenceViseStops[size_t(index)].Get();
}
