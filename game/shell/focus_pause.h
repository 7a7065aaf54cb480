#pragma once
// What the game does when the player switches away from its window or minimises it: the
// sound pauses everywhere; in a level (a scene with the GameScene script) the level also
// pauses, unless a dialog already holds time (time scale 0: an objective message, the pause
// itself), and the store is written, since a player who switched away may not come back.
// Coming back only brings the sound back: the pause stays until the player resumes.
//
// The platform reports focus changes (lumo::Application); this listens for the whole run.
#include <functional>

class FocusPause {
public:
    // Once per process; later calls do nothing.
    static void Install();
    // How a level pauses: the pause panel, unless the level content says otherwise (the
    // stand-alone level opens its own dialog).
    static void SetLevelPause(std::function<void()> pause);
    static void OnFocusChanged(bool focused);
};
