#pragma once
// Keeps a panel clear of the screen's notch or rounded corners by the channel's safe-area
// size (canvas units): in portrait the top edge moves, in landscape both side edges.
#include "engine/ui/ui.h"

class AdaptScreen : public lumo::Component {
public:
    lumo::Ref<lumo::RectTransform> formTransForm;  // the panel to inset
    bool IsPortrait = false;
    int hight = 0;  // the last inset applied in portrait
    int width = 0;  // the last inset applied in landscape

    void Start() override;

    void Apply(int safeSize);
};
