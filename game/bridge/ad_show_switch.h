#pragma once
// Base of the small components that show or hide the object they sit on according to the
// channel: they ask once, when they start; a later change of the configuration reaches
// them only when they start again. Without an answer the scene's visibility stays.
#include "engine/core/core.h"

class AdShowSwitch : public lumo::Component {
public:
    // Sets this component's own object active or inactive.
    void ChengeShow(bool show) { gameObject()->SetActive(show); }

protected:
    // Each live, active component of type T takes show(config): the answer to one
    // component's question applies to all of them, and an inactive one keeps its state.
    template <class T, class F>
    static void ShowEveryActive(F show) {
        for (T* c : lumo::FindObjectsOfType<T>(false))
            if (c->IsActiveAndEnabled()) c->ChengeShow(show(c));
    }
};
