#pragma once
// A stand-alone touch control for one interface object: each frame it looks at every touch
// and fires press, drag or release (by the touch's phase) when the topmost interface
// element under the touch is named like its own object.
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/ui.h"

class GameButton : public lumo::Component,
                   public lumo::IPointerDownHandler,
                   public lumo::IPointerUpHandler,
                   public lumo::IPointerEnterHandler {
public:
    lumo::Event<> onTouchDown;
    lumo::Event<> onTouchDrag;
    lumo::Event<> onTouchUp;
    lumo::Event<> onPointerDown;
    lumo::Event<> onPointerUp;
    lumo::Event<> onPointerEnter;

    bool IsPointerOverGameObject(lumo::Vec2 touchPosition, const std::string& uiName);

    void OnPointerDown(lumo::PointerEventData&) override { onPointerDown.Invoke(); }
    void OnPointerUp(lumo::PointerEventData&) override { onPointerUp.Invoke(); }
    void OnPointerEnter(lumo::PointerEventData&) override { onPointerEnter.Invoke(); }

    void Start() override;
    void Update() override;

private:
    lumo::Ref<lumo::Image> image_;
    lumo::PointerEventData pointer_;
    std::vector<lumo::RaycastHit2D> hits_;
};
