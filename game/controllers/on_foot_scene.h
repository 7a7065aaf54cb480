#pragma once
// The on-foot scene's own script: the shell's menu panels close when it starts, the time
// runs, Back (the button, Escape or the pad's B) returns to the menu, and the grid drawing
// switches with its button or G.
#include "engine/core/core.h"
#include "game/controllers/grid.h"

class OnFootScene : public lumo::Component {
public:
    static constexpr const char* kSceneName = "OnFoot";
    static constexpr const char* kMenuScene = "MenuScene";
    lumo::Ref<GridDebugDraw> gridDraw;

    void Back();
    void ToggleGrid();

    void Start() override;
    void Update() override;
};
