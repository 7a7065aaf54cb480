#pragma once
// What the game does when the player switches away from its window or minimises it: the
// sound pauses everywhere; in a level ("GameScene") the pause panel also opens, unless a
// dialog already holds time (time scale 0: an objective message, the pause itself), and
// the store is written, since a player who switched away may not come back. Coming back
// only brings the sound back: the pause panel stays until the player resumes.
//
// The platform reports focus changes (lumo::Application); this listens for the whole run.
class FocusPause {
public:
    static constexpr const char* kLevelScene = "GameScene";
    // Once per process; later calls do nothing.
    static void Install();
    static void OnFocusChanged(bool focused);
};
