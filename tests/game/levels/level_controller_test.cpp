/*
 * Runs the level controller through a real game scene: choosing a slot, the tutorial, the
 * countdown, passenger mode, ads, pausing and the car wash. Enter loads a slot and returns the
 * controller; the tests then call its methods or click its buttons and look at active objects, the
 * clock and the global time scale. Stored preferences carry the level, stop and dirt state between
 * steps, so several tests write them before acting. Ad requests go to a scripted transport, whose
 * replies decide how the flow goes on.
 */
#include "engine/prefs/prefs.h"
#include "game/levels/lumo_stop_handler_script.h"
#include "game/levels/minimap.h"
#include "tests/game/levels/level_fixture.h"

namespace level_test {
namespace {

// Both parts are truncated and carry their own sign: -65.2 becomes -65, which is -1 minute and -5
// seconds, so "-01:-05". Minutes wrap at the hour: 3725 s is 62 minutes and 5 seconds and shows as
// "02:05".
TEST(CountdownText, MinutesAndSecondsTruncateTowardZeroAndKeepTheSign) {
    struct Case { float time; const char* text; };
    for (Case c : {Case{125.7f, "02:05"}, {-3.2f, "00:-03"}, {59.99f, "00:59"}, {600, "10:00"}, {3600, "00:00"},
                   {0, "00:00"}, {-65.2f, "-01:-05"}, {3725, "02:05"}}) {
        EXPECT_EQ(Lumo_Gameplay::FormatTime(c.time), c.text) << c.time;
    }
}

TEST_F(LevelTest, TheSelectedSlotGetsItsCarLevelAndClockAndOnlyLevelZeroShowsTheTutorial) {
    struct Case { int slot; bool tutorial; float scale; };
    for (Case c : {Case{4, false, 1}, Case{0, true, 0}}) {
        Lumo_Gameplay* gp = Enter(c.slot);
        ASSERT_NE(gp, nullptr);
        EXPECT_EQ(gp->currentLevel, c.slot);
        // The default of -1 is no valid slot, so a key that was never written fails the check
        // instead of passing as 0.
        EXPECT_EQ(lumo::Prefs::GetInt("CurrentLevelNumber", -1), c.slot);
        EXPECT_EQ(lumo::Prefs::GetInt("isDirtyTexture", -1), 1);
        for (int k = 0; k < 10; ++k) {
            EXPECT_EQ(Active("CurrentLevelVehicle" + std::to_string(k)), k == c.slot) << k;
            EXPECT_EQ(Active("Levels" + std::to_string(k)), k == c.slot) << k;
        }
        EXPECT_FALSE(Active("Levels10"));
        // On entry this text holds the slot number, not the time left. The clock check below
        // allows 0.05 s for time that has already run.
        EXPECT_EQ(gp->timerText->text, std::to_string(c.slot));
        EXPECT_NEAR(gp->currentLevelTime, gp->timeLeft[size_t(c.slot)], 0.05f);
        auto* map = gp->mapCanvasControllerTranform->GetComponent<MapCanvasController>();
        EXPECT_EQ(map->playerTransform.Get(), gp->CurrentLevelVehicle[size_t(c.slot)]->transform());
        EXPECT_EQ(Active("tutorialDialogueBox"), c.tutorial);
        EXPECT_FALSE(Active("objectiveDialogue"));  // the stops announce in the message panel
        EXPECT_EQ(lumo::Time::TimeScale(), c.scale);
        if (c.tutorial) {
            EXPECT_EQ(gp->tutorialText->text, gp->tutrialString.front());
        }
    }
}

// Going left from the first line wraps to the last, while going right from the last does not wrap
// but closes the box. Calling HitRightButton directly leaves time stopped; only the click on the
// box's button goes on to restart time and show the HUD.
TEST_F(LevelTest, TutorialLinesWrapBackwardsAndReadingPastTheLastClosesTheBox) {
    Lumo_Gameplay* gp = Enter(0);
    ASSERT_GE(gp->tutrialString.size(), 5u);
    gp->HitLeftButton();
    EXPECT_EQ(gp->tutorialText->text, gp->tutrialString.back());
    gp->HitRightButton();  // past the last: closes, time stays stopped
    EXPECT_FALSE(Active("tutorialDialogueBox"));
    EXPECT_EQ(lumo::Time::TimeScale(), 0.0f);

    // The box's own right arrow at the last line goes on into the level.
    gp->ShowTutorial();
    // The first line is already showing, so the loop starts at 1 and makes one step fewer than
    // there are lines, stopping on the last.
    for (size_t i = 1; i < gp->tutrialString.size(); ++i) gp->HitRightButton();
    EXPECT_EQ(gp->tutorialText->text, gp->tutrialString.back());
    Click("HitRightButton");
    EXPECT_FALSE(Active("tutorialDialogueBox"));
    EXPECT_EQ(lumo::Time::TimeScale(), 1.0f);
    Frames(1);
    EXPECT_TRUE(Active("GamePanel"));
}

TEST_F(LevelTest, ExactlyZeroDoesNotFailAndTheFirstFrameBelowFailsOnce) {
    Lumo_Gameplay* gp = Enter(2);
    Frames(1);
    // The remaining time is set to one frame's length, so the next subtraction gives exactly 0.
    // Failure needs a value below zero, which comes one frame later.
    gp->currentLevelTime = lumo::Time::DeltaTime();  // the next frame lands on 0 exactly
    Frames(1);
    EXPECT_EQ(gp->currentLevelTime, 0.0f);
    EXPECT_FALSE(gp->isTimeEnded);
    EXPECT_EQ(ui().Find("LostPanel"), nullptr);
    EXPECT_EQ(Hud()->timeText->text, "00:00");
    Frames(1);
    EXPECT_TRUE(gp->isTimeEnded);
    EXPECT_NE(ui().Find("LostPanel"), nullptr);
    lumo::LogCapture log;
    gp->LevelFailed();  // the water's request after the clock's changes nothing
    Frames(60);
    // Still one request after both the clock's failure and the extra LevelFailed call: isTimeEnded
    // being set must keep the second from showing the panel and its ad again.
    EXPECT_EQ(Sent("TestADShowNative", "104"), 1);
    EXPECT_EQ(log.Count("显示"), 0);
    EXPECT_LT(gp->currentLevelTime, -0.9f);  // the clock runs on below zero
}

// A switch enters the passenger mode when the level is not in it and leaves it when it is,
// whatever count of switches the store has from earlier runs: the first switch of a fresh
// installation (count 0) enters it, rather than "leaving" it onto a parked countdown of 0.
TEST_F(LevelTest, AModeSwitchEntersThePassengerModeAndTheNextOneLeavesIt) {
    for (int stored : {0, 5}) {
        SCOPED_TRACE(stored);
        lumo::Prefs::SetInt("TestNo", stored);
        Lumo_Gameplay* gp = Enter(3);
        AcceptObjective();
        // Two seconds are spent first so the level's clock differs from its starting value;
        // otherwise a reset could pass for a restore when the mode is left.
        RunFor(2);
        float levelTime = gp->currentLevelTime;
        int levelStop = lumo::Prefs::GetInt("CurrentParkingNumber");
        gp->ChangeGameMode();
        EXPECT_EQ(lumo::Prefs::GetInt("TestNo"), stored + 1);
        // The passenger round has its own clock of 600 s. The level's time and stop are set aside
        // here and must come back unchanged on the next switch.
        EXPECT_EQ(gp->currentLevelTime, 600.0f);
        EXPECT_TRUE(gp->inPassengerMode);
        EXPECT_TRUE(Active("Levels10"));
        EXPECT_TRUE(Active("Levels3"));  // for half a second of real time
        // The old level object goes half a second after the switch, so 0.6 s is enough to see it
        // gone. The same wait is needed after switching back.
        RunFor(0.6);
        EXPECT_FALSE(Active("Levels3"));
        EXPECT_EQ(gp->PlayedLevelObject(), At("Levels10"));
        EXPECT_EQ(ui().Find("LostPanel"), nullptr);

        gp->ChangeGameMode();
        EXPECT_FALSE(gp->inPassengerMode);
        EXPECT_NEAR(gp->currentLevelTime, levelTime, 0.01f);
        RunFor(0.6);
        EXPECT_TRUE(Active("Levels3"));
        EXPECT_FALSE(Active("Levels10"));
        EXPECT_EQ(lumo::Prefs::GetInt("CurrentParkingNumber"), levelStop);
        EXPECT_EQ(At("Levels3")->GetComponent<Lumo_StopHandlerScript>()->currentIndex, levelStop);
        EXPECT_EQ(ui().Find("LostPanel"), nullptr);
        ui().HidePanel<MsgPanel>();  // the passenger round announced its first fare meanwhile
        RunFor(0.6);
    }
}

// A restart asks for a video first and does nothing to the level until the reply comes. On
// "callFail" the same controller goes on, with less than 0.2 s lost. On "callMsg" the scene is
// loaded again with a full clock.
TEST_F(LevelTest, RestartAfterAFailedVideoKeepsTheRunAndAfterAWatchedOneReloadsTheLevel) {
    Lumo_Gameplay* gp = Enter(5);
    RunFor(1);
    float before = gp->currentLevelTime;
    gp->restart();
    EXPECT_EQ(Sent("ADShowVideo", "buy"), 1);
    ScriptedTransport::Reply("callFail", "closed");
    Frames(2);
    EXPECT_EQ(Sent("ADShowTost", "Advertising Playback Failed"), 1);
    EXPECT_EQ(lumo::SceneManager::ActiveSceneName(), "GameScene");
    ASSERT_EQ(lumo::GameObject::Find("GamePlay")->GetComponent<Lumo_Gameplay>(), gp);
    EXPECT_LT(gp->currentLevelTime, before);
    EXPECT_GT(gp->currentLevelTime, before - 0.2f);

    // The reload destroys the controller, so gp must not be used after the frames below; the Ref
    // is what can still be asked.
    lumo::Ref<Lumo_Gameplay> old(gp);
    gp->restart();
    ScriptedTransport::Reply("callMsg", "watched");
    Frames(3);
    EXPECT_EQ(Sent("ADShowTost", "Rewards Have Been Distributed"), 1);
    Lumo_Gameplay* again = lumo::GameObject::Find("GamePlay")->GetComponent<Lumo_Gameplay>();
    EXPECT_FALSE(old);  // the scene was built anew
    ASSERT_NE(again, nullptr);
    EXPECT_NEAR(again->currentLevelTime, again->timeLeft[5], 0.1f);
}

TEST_F(LevelTest, ObjectiveOkShowsTheHudAndTheStandAlonePauseHoldsTheCar) {
    Lumo_Gameplay* gp = Enter(1);
    lumo::Time::SetTimeScale(0);  // as an announced objective leaves it
    lumo::GameObject::Find("GamePlay")->SendMessage(MsgPanel::kOkMessage, "");
    EXPECT_EQ(lumo::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(Active("objectiveDialogue"));
    EXPECT_TRUE(Active("GamePlayControls"));
    Frames(1);
    EXPECT_TRUE(Active("GamePanel"));

    // Pausing makes the car's body kinematic, hides the controls, stops time and silences the
    // sound. Resuming has to undo each of these, or the car would stay frozen in a running level.
    gp->puaseButtonClicked();
    EXPECT_TRUE(Body(1)->IsKinematic());
    EXPECT_TRUE(Active("PuaseDailogue"));
    EXPECT_FALSE(Active("GamePlayControls"));
    EXPECT_EQ(lumo::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(lumo::AudioListener::IsPaused());
    gp->ResumeButtonClicked();
    EXPECT_FALSE(Body(1)->IsKinematic());
    EXPECT_FALSE(Active("PuaseDailogue"));
    EXPECT_EQ(lumo::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(lumo::AudioListener::IsPaused());
    EXPECT_EQ(Sent("ADShowNative", "108"), 1);
}

// The list holds a single exit while the car is of slot 2, so the exit is not picked by the
// level's slot. The stop comes from the stored number, and its map marker is switched on again.
// Time is stopped beforehand to show that leaving the wash restarts it.
TEST_F(LevelTest, TheWashExitPutsTheCarOutsideAndResumesTheStoredStop) {
    Lumo_Gameplay* gp = Enter(2);
    auto* exit = lumo::GameObject::Create("exit0");
    exit->transform()->SetPosition({52, 0.5f, 10});
    gp->outsidSpawnPosition = {exit->transform()};
    lumo::Prefs::SetInt("CurrentLevelNumber", 2);
    lumo::Prefs::SetInt("CurrentParkingNumber", 0);
    lumo::Time::SetTimeScale(0);
    gp->OutOfTheWashStation();
    EXPECT_EQ(lumo::Time::TimeScale(), 1.0f);
    EXPECT_EQ(At("CurrentLevelVehicle2")->transform()->Position(), (lumo::Vec3{52, 0.5f, 10}));
    auto* stops = At("Levels2")->GetComponent<Lumo_StopHandlerScript>();
    EXPECT_EQ(stops->currentIndex, 0);
    EXPECT_TRUE(stops->Stop(0)->GetComponent<MapMarker>()->isActive);

    // A stored stop the level does not have ends the step with an error line.
    lumo::Prefs::SetInt("CurrentParkingNumber", 7);
    lumo::LogCapture log;
    gp->OutOfTheWashStation();
    EXPECT_EQ(log.Count("no stop 7"), 1);
}

// The stored dirt flag reads 0 for a dirty car and 1 for a washed one, and the controller follows
// it from frame to frame. Setting 0 shows the hint, turns on the station's marker and aims the
// arrow of this level's slot at the station; setting 1 removes the hint and the marker.
TEST_F(LevelTest, ADirtyCarPointsTheArrowHintAndMapToTheFirstStation) {
    Lumo_Gameplay* gp = Enter(2);
    auto* station = lumo::GameObject::Create("station0");
    station->transform()->SetPosition({-52, 0, 78});
    gp->allServiceStations = {station};
    Frames(1);
    EXPECT_FALSE(Active("servstattexObject"));
    lumo::Prefs::SetInt("isDirtyTexture", 0);  // a dirt zone
    Frames(1);
    EXPECT_TRUE(Active("servstattexObject"));
    EXPECT_EQ(gp->ServiceStationText[0]->text, "Go To Service Station To Wash the Vehicle");
    EXPECT_TRUE(gp->servStatMarkerForDot->GetComponent<MapMarker>()->isActive);
    EXPECT_EQ(gp->arrowDirectionScript[2]->lookAtTarget->Position(), (lumo::Vec3{-52, 0, 78}));
    lumo::Prefs::SetInt("isDirtyTexture", 1);  // washed
    Frames(1);
    EXPECT_FALSE(Active("servstattexObject"));
    EXPECT_FALSE(gp->servStatMarkerForDot->GetComponent<MapMarker>()->isActive);
}

TEST_F(LevelTest, TheStandAlonePanelDriverHoldsSoundUntilAPanelCloses) {
    Enter(1);
    auto* panels = lumo::GameObject::Create("GUIManager")->AddComponent<Lumo_GUIManager>();
    // The panels are assigned before the first frame, because by the end of that frame the driver
    // has hidden the pause panel and paused the sound, with time still running.
    panels->pausePanel = lumo::GameObject::Create("pausePanel");
    panels->tipsPanel = lumo::GameObject::Create("tipsPanel");
    Frames(1);
    EXPECT_TRUE(lumo::AudioListener::IsPaused());
    EXPECT_EQ(lumo::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(panels->pausePanel->ActiveSelf());
    panels->ShowPausePanel();
    EXPECT_EQ(lumo::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(panels->pausePanel->ActiveSelf());
    EXPECT_EQ(Sent("ADShowNative", "101"), 1);
    // Closing the tips panel is enough to bring back both sound and time, even though it was the
    // pause panel that stopped the clock.
    panels->HideTipsPanel();
    EXPECT_FALSE(panels->tipsPanel->ActiveSelf());
    EXPECT_FALSE(lumo::AudioListener::IsPaused());
    EXPECT_EQ(lumo::Time::TimeScale(), 1.0f);
}

}  // namespace
}  // namespace level_test
