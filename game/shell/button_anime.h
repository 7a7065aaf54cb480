#pragma once
// Idle pulse and press bounce of a button. Every pulsing button's sequence carries the id
// "btnAnime", so touching any one of them pauses the pulse of all of them until the
// pointer is released or leaves. Runs on real time, like the panels.
#include "engine/core/core.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"

class ButtonAnime : public lumo::Component,
                    public lumo::IPointerEnterHandler,
                    public lumo::IPointerExitHandler,
                    public lumo::IPointerDownHandler,
                    public lumo::IPointerUpHandler {
public:
    static constexpr const char* kTweenId = "btnAnime";

    float Rate = 1.15f;      // scale factor of the idle pulse
    float btnTime = 0.25f;   // seconds of one pulse half-cycle and of the press bounce
    lumo::Vec3 BaseScale{1, 1, 1};  // the scale when the component started
    lumo::Tween sequence;    // the running idle pulse

    void Start() override;
    void OnDestroy() override;
    void OnPointerEnter(lumo::PointerEventData&) override;
    void OnPointerExit(lumo::PointerEventData&) override;
    void OnPointerDown(lumo::PointerEventData&) override;
    void OnPointerUp(lumo::PointerEventData&) override;
};
