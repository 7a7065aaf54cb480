#pragma once
// The first-person look: the aiming stick turns its own object, yaw by the stick's
// horizontal axis and pitch by its vertical one, `rotateSpeed` degrees per frame at full
// deflection, the pitch of one frame held to ±35 degrees. The turn is about the object's
// own axes, and the roll it picks up is taken out again each frame.
#include "engine/core/core.h"

class VariableJoystickShoot;

class FistPlayerController : public lumo::Component {
public:
    static constexpr float kPitchLimit = 35.0f;  // degrees per frame

    int rotateSpeed = 0;  // degrees per frame at full deflection; set in the scene
    lumo::Ref<lumo::Transform> player;           // its own transform
    lumo::Ref<VariableJoystickShoot> lookBar;    // the scene's first aiming stick

    void Start() override;
    void Update() override;
    // One frame's look of stick axes h, v on player (the desktop's mouse and right stick
    // turn the view by the same rule).
    static void Look(lumo::Transform* player, float h, float v, float rotateSpeed);
};
