#pragma once
// A cover over the screen that the channel dismisses (abMask); hidden from the start.
#include "engine/core/core.h"
#include "game/bridge/bridge_views.h"

class KADMask : public lumo::Component, public AdMaskView {
public:
    lumo::Ref<lumo::GameObject> View;

    void Start() override;
    // Hides the cover; the text is not read.
    void Show(const std::string& val) override;
};
