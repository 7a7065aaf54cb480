/*
 * Keeps the run's outcome in one function-local static that Decide, Current and Reset reach
 * through Outcome(), whose first use also registers the two resets, once.
 */
#include "game/levels/level_result.h"

#include "engine/core/core.h"

namespace {

LevelOutcome& Outcome() {
    static LevelOutcome outcome = LevelOutcome::Undecided;
    static bool hooked = [] {
        lumo::SceneManager::AddSceneLoaded([](lumo::Scene*) { LevelResult::Reset(); });
        lumo::Engine::AddResetHook([] { LevelResult::Reset(); });
        return true;
    }();
    (void)hooked;
    return outcome;
}

}  // namespace

bool LevelResult::Decide(LevelOutcome outcome) {
    // Undecided is turned down as an argument too, so only Reset can reopen a run.
    if (outcome == LevelOutcome::Undecided || Outcome() != LevelOutcome::Undecided) return false;
    Outcome() = outcome;
    lumo::Log::Info(outcome == LevelOutcome::Won ? "level result: won" : "level result: lost");
    return true;
}

LevelOutcome LevelResult::Current() { return Outcome(); }

void LevelResult::Reset() { Outcome() = LevelOutcome::Undecided; }
