/*
 * Checks that named holds stop game time together: the time scale reads 0 while at least one is
 * taken and 1 once none is left. The tests take and release holds through static calls and read
 * the outcome both from the engine's time scale and from the holds themselves.
 */
#include "game/shell/game_freeze.h"

#include <gtest/gtest.h>

#include "engine/time/time.h"
#include "tests/support/engine_fixture.h"

namespace {

class GameFreezeTest : public lumo::test::EngineTest {};

TEST_F(GameFreezeTest, EachReleaseGivesBackOnlyItsOwnHoldAndTheGameRunsWhenNoneIsLeft) {
    GameFreeze::Hold(FreezeHold::PausePanel);
    GameFreeze::Hold(FreezeHold::LuckyBag);
    GameFreeze::Release(FreezeHold::LuckyBag);
    EXPECT_EQ(lumo::Time::TimeScale(), 0.0f);
    // LuckyBag has been given back, so the description names the one hold left.
    EXPECT_EQ(GameFreeze::Describe(), "PausePanel");
    GameFreeze::Release(FreezeHold::Objective);  // never taken: the pause still holds
    GameFreeze::Resume();                        // a grant holding nothing: the same
    EXPECT_EQ(lumo::Time::TimeScale(), 0.0f);
    GameFreeze::Hold(FreezeHold::PausePanel);  // a kind is held once, not counted
    GameFreeze::Release(FreezeHold::PausePanel);
    EXPECT_EQ(lumo::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(GameFreeze::AnyHeld());
}

TEST_F(GameFreezeTest, ASceneChangeClearsEveryHold) {
    lumo::SceneManager::Register("FreezeTestScene", -1, [] {});
    GameFreeze::Hold(FreezeHold::WashBill);
    GameFreeze::Hold(FreezeHold::Tutorial);
    lumo::SceneManager::LoadScene("FreezeTestScene");
    // The frame lets the requested scene change happen before the holds are read.
    Frames(1);
    EXPECT_EQ(lumo::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(GameFreeze::AnyHeld());
    GameFreeze::Hold(FreezeHold::LuckyRain);
    GameFreeze::ReleaseAll();  // a step that leaves the scene
    EXPECT_EQ(lumo::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(GameFreeze::IsHeld(FreezeHold::LuckyRain));
}

}  // namespace
