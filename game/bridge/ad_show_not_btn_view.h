#pragma once
// Asks the channel for its native icon advertisement when it starts; the advertisement
// itself arrives through the receiver and is drawn by the icon view.
#include "engine/core/core.h"

namespace lumo {
class Camera;
}

class AdShowNotBtnView : public lumo::Component {
public:
    lumo::Ref<lumo::Camera> iconCamera;  // kept for the layouts; not read

    void Start() override;
};
