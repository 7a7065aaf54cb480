#pragma once
// On the level controller's object: the ways into the level's screens that tools and the
// desktop have besides its buttons. The message "ShowPanel" with a panel name shows that
// panel (a warning when there is none); a gamepad's Start pauses the running level and,
// in a pause (the shell's pause panel or the level's own dialog), resumes; Escape pauses
// the running level, unless a screen's back button took it (the pause panel's resume, the
// tutorial's skip).
#include "engine/core/core.h"

class LevelShortcuts : public lumo::Component {
public:
    void Awake() override;
    void Update() override;
};
