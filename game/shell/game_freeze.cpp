/*
 * Keeps one bit per FreezeHold and drives the global time scale from the set: taking a hold writes
 * 0, and giving one back writes 1 only when the set is empty. The first use of the set also hooks
 * it to scene loads and engine resets.
 */
#include "game/shell/game_freeze.h"

#include <bitset>

#include "engine/core/core.h"
#include "engine/time/time.h"

namespace {

std::bitset<size_t(FreezeHold::Count)>& Holds() {
    static std::bitset<size_t(FreezeHold::Count)> holds;
    // A new scene starts with nothing holding it; a reset (tests) too.
    static bool hooked = [] {
        lumo::SceneManager::AddSceneLoaded([](lumo::Scene*) { GameFreeze::ReleaseAll(); });
        lumo::Engine::AddResetHook([] { holds.reset(); });
        return true;
    }();
    (void)hooked;
    return holds;
}

const char* Name(size_t i) {
    static const char* const names[] = {"PausePanel", "LevelPause", "GuiPanels", "Objective",
                                        "Tutorial",   "WashBill",   "LuckyBag",  "LuckyRain"};
    // Names are looked up by enum position. The assert catches a missing name but not a wrong
    // order, so a new kind needs its name at the same index.
    static_assert(std::size(names) == size_t(FreezeHold::Count));
    return names[i];
}

}  // namespace

void GameFreeze::Hold(FreezeHold hold) {
    Holds().set(size_t(hold));
    lumo::Time::SetTimeScale(0);
}

void GameFreeze::Release(FreezeHold hold) {
    // Releasing a hold that was not taken still reaches Resume, which writes time scale 1 if the
    // set is empty.
    Holds().reset(size_t(hold));
    Resume();
}

void GameFreeze::Resume() {
    if (Holds().none()) lumo::Time::SetTimeScale(1);
}

void GameFreeze::ReleaseAll() {
    Holds().reset();
    lumo::Time::SetTimeScale(1);
}

bool GameFreeze::IsHeld(FreezeHold hold) { return Holds().test(size_t(hold)); }

bool GameFreeze::AnyHeld() { return Holds().any(); }

std::string GameFreeze::Describe() {
    std::string out;
    for (size_t i = 0; i < size_t(FreezeHold::Count); ++i)
        if (Holds().test(i)) out += (out.empty() ? "" : ", ") + std::string(Name(i));
    return out.empty() ? "none" : out;
}
