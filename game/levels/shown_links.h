#pragma once
// Objects that live elsewhere but follow whether a stop or a level is shown:
//   GaugeWithStop   on a stop: its gauge, which lives on the level canvas and not under
//                   the stop, hides when the stop does
//   HideWhileShown  on a level: the others (the city's own tyre stop, where the level plays
//                   its own at the same place) stay hidden while the level is shown
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/ui.h"

class GaugeWithStop : public lumo::Component {
public:
    lumo::Ref<lumo::Image> gauge;
    void OnDisable() override {
        if (lumo::Image* g = gauge.Get()) g->gameObject()->SetActive(false);
    }
    bool WantsUpdate() const override { return false; }
};

class HideWhileShown : public lumo::Component {
public:
    std::vector<lumo::Ref<lumo::GameObject>> others;
    void OnEnable() override { Set(false); }
    void OnDisable() override { Set(true); }
    bool WantsUpdate() const override { return false; }

private:
    void Set(bool on) {
        for (auto& o : others)
            if (o) o->SetActive(on);
    }
};
