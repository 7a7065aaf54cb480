// "Lumo_Gamepaly": the game scene entered on the stored level slot, whose pause opens the
// level's own dialog with its ways back to the stand-alone menus; and the level's radar.
#include "content/scenes/standalone_scenes.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "game/levels/game_panel.h"
#include "game/levels/lumo_stop_handler_script.h"
#include "game/shell/focus_pause.h"
#include "game/levels/minimap.h"
#include "tests/game/levels/level_fixture.h"

namespace level_test {
namespace {

class StandaloneLevelTest : public LevelTest {
protected:
    Lumo_Gameplay* EnterStandalone(int slot) {
        content::level::RegisterStandaloneScenes(nullptr);
        profile().tempLevelId = 7;  // whatever the shell chose last must not count
        lumo::Prefs::SetInt("CurrentLevelNumber", slot);
        lumo::SceneManager::LoadScene("Lumo_Gamepaly");
        Frames(2);
        lumo::GameObject* obj = lumo::GameObject::Find(Lumo_Gameplay::kObjectName);
        return obj ? obj->GetComponent<Lumo_Gameplay>() : nullptr;
    }
    void OpenHud() {
        AcceptObjective();
        ASSERT_TRUE(Active("GamePanel"));
    }
};

TEST_F(StandaloneLevelTest, PlaysTheStoredSlotAndItsPauseLeadsToTheOwnMenus) {
    struct Case { const char* button; const char* scene; const char* placement; };
    for (Case c : {Case{"Home", "Lumo_MainMenu", "106"}, Case{"NextLevel", "Lumo_LevelSelection", "108"}}) {
        SCOPED_TRACE(c.button);
        Lumo_Gameplay* gp = EnterStandalone(4);
        ASSERT_NE(gp, nullptr);
        EXPECT_EQ(gp->currentLevel, 4);
        EXPECT_TRUE(Active("CurrentLevelVehicle4"));
        OpenHud();
        Click("GamePanel/pauseBtn");
        EXPECT_TRUE(Active("PuaseDailogue"));
        EXPECT_EQ(ui().Find("PausePanel"), nullptr) << "not the shell's pause panel";
        EXPECT_EQ(lumo::Time::TimeScale(), 0.0f);
        // The dialog, on a canvas of its own over the HUD's, covers the pedals: the HUD's
        // router does not take a finger there (nor tints the pedal pressed).
        FingerDown(1, "GamePanel/accelBtn");
        Frames(1);
        TouchButton* gas = ui().GetPanel<GamePanel>()->accelBtn.Get();
        EXPECT_TRUE(gas->activeTouches.Empty());
        EXPECT_EQ(gas->buttonImage->color, gas->normalColor);
        FingerUp(1);
        transport->ClearSent();
        Click(std::string("PuaseDailogue/") + c.button);
        EXPECT_EQ(Sent("ADShowNative", c.placement), 1);
        Frames(2);
        EXPECT_EQ(lumo::SceneManager::ActiveSceneName(), c.scene);
        EXPECT_EQ(lumo::Time::TimeScale(), 1.0f);
    }
}

// The level badge shows the number on the tile the player chose: tile n plays slot n - 1,
// the tutorial (slot 0) is level 1.
TEST_F(StandaloneLevelTest, TheLevelBadgeShowsTheChosenTilesNumber) {
    for (int slot : {0, 3, 9}) {
        Lumo_Gameplay* gp = EnterStandalone(slot);
        ASSERT_NE(gp, nullptr);
        EXPECT_EQ(gp->timerText->text, std::to_string(slot + 1)) << slot;
    }
}

// Switching away pauses the stand-alone level through its own dialog, which silences the
// game: coming back leaves it silent, and the pad's Start resumes the level.
TEST_F(StandaloneLevelTest, SwitchingAwayOpensTheOwnPauseAndStartResumes) {
    FocusPause::Install();
    ASSERT_NE(EnterStandalone(3), nullptr);
    OpenHud();
    lumo::Application::SetFocused(false);
    Frames(1);
    EXPECT_TRUE(Active("PuaseDailogue"));
    EXPECT_EQ(ui().Find("PausePanel"), nullptr);
    EXPECT_EQ(lumo::Time::TimeScale(), 0.0f);
    lumo::Application::SetFocused(true);
    Frames(1);
    EXPECT_TRUE(lumo::AudioListener::IsPaused());
    lumo::Input::GamepadButtonChanged(1, lumo::GamepadButton::Start, true);
    Frames(1);
    EXPECT_FALSE(Active("PuaseDailogue"));
    EXPECT_EQ(lumo::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(lumo::AudioListener::IsPaused());
}

// The pause dialog's restart reloads the level's own scene: the HUD of the run before goes
// with it, so the new run's HUD appears only after its first objective and its pedals set
// the new car's drag.
TEST_F(StandaloneLevelTest, ARestartBindsTheHudToTheNewRun) {
    Lumo_Gameplay* gp = EnterStandalone(2);
    ASSERT_NE(gp, nullptr);
    // A new run may well be built where the old one stood: watch the old one go instead.
    lumo::Ref<Lumo_Gameplay> before = gp;
    OpenHud();
    Click("GamePanel/pauseBtn");
    Click("PuaseDailogue/restart");
    ScriptedTransport::Reply("callMsg", "watched");
    Frames(3);
    ASSERT_EQ(before.Get(), nullptr);
    ASSERT_NE(lumo::GameObject::Find("GamePlay")->GetComponent<Lumo_Gameplay>(), nullptr);
    EXPECT_FALSE(Active("GamePanel")) << "the HUD shows under the new run's first objective";
    OpenHud();
    lumo::Rigidbody* body = Body(2);
    FingerDown(1, "GamePanel/accelBtn");
    EXPECT_FLOAT_EQ(body->Drag(), GamePanel::kDriveDrag);
    FingerUp(1);
    EXPECT_FLOAT_EQ(body->Drag(), GamePanel::kCoastDrag);
}

TEST_F(StandaloneLevelTest, GameScenePauseStaysTheShellsPanel) {
    Lumo_Gameplay* gp = Enter(2);
    ASSERT_NE(gp, nullptr);
    EXPECT_FALSE(gp->pauseOpensDialogue);
    OpenHud();
    Click("GamePanel/pauseBtn");
    EXPECT_NE(ui().Find("PausePanel"), nullptr);
    EXPECT_FALSE(Active("PuaseDailogue"));
}

TEST_F(StandaloneLevelTest, RadarShowsTheLevelsStopAndTheWashStationOnceTheCarIsDirty) {
    Lumo_Gameplay* gp = Enter(1);
    ASSERT_NE(gp, nullptr);
    OpenHud();
    auto* stop = lumo::FindObjectOfType<Lumo_StopHandlerScript>()->Stop(0)->GetComponent<MapMarker>();
    auto* wash = gp->servStatMarkerForDot->GetComponent<MapMarker>();
    ASSERT_NE(stop, nullptr);
    ASSERT_NE(wash, nullptr);
    EXPECT_TRUE(stop->isVisible());
    EXPECT_NE(stop->markerSprite, nullptr);
    EXPECT_FALSE(wash->isVisible());
    lumo::Prefs::SetInt("isDirtyTexture", 0);
    Frames(2);
    EXPECT_TRUE(wash->isVisible());
    EXPECT_NE(wash->markerSprite, stop->markerSprite) << "each kind of place has its own picture";
}

}  // namespace
}  // namespace level_test
