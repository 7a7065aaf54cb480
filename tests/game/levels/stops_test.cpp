// The stop sequence and its parking stops in the game scene as the game builds it. Slot 2
// plays a destination, a pick-up and a drop-off; the car is put straight into each zone.
#include <memory>

#include "engine/physics/vehicle.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render.h"
#include "game/levels/level_result.h"
#include "game/levels/lumo_destination_script.h"
#include "game/levels/lumo_drop_paarking.h"
#include "game/levels/lumo_pick_civilian_point.h"
#include "game/levels/lumo_service_stops.h"
#include "game/levels/lumo_stop_handler_script.h"
#include "game/shell/win_panel.h"
#include "game/levels/minimap.h"
#include "game/shell/brawn_manager.h"
#include "tests/game/levels/level_fixture.h"
#include "tests/support/engine_fixture.h"

namespace level_test {
namespace {

using lumo::GameObject;

class StopsTest : public LevelTest {
protected:
    static constexpr int kSlot = 2;

    void SetUp() override {
        LevelTest::SetUp();
        log_ = std::make_unique<lumo::LogCapture>();
    }
    void TearDown() override {
        log_.reset();
        LevelTest::TearDown();
    }

    Lumo_StopHandlerScript* Sequence() {
        return At("Levels" + std::to_string(slot_))->GetComponent<Lumo_StopHandlerScript>();
    }
    GameObject* StopAt(int i) { return Sequence()->SequenceViseStops.at(size_t(i)).Get(); }
    GameObject* Car() { return At("CurrentLevelVehicle" + std::to_string(slot_)); }
    int Announcements() { return log_->Count("______11"); }

    // Runs until the next stop is announced, checks that time stands still, and accepts it
    // as the message panel's OK does.
    void Accept() {
        int before = announced_;
        for (int i = 0; i < 600 && Announcements() == before; ++i) Frames(1);
        ASSERT_GT(Announcements(), before) << "no stop was announced";
        announced_ = Announcements();
        EXPECT_EQ(lumo::Time::TimeScale(), 0.0f);
        Frames(1);  // the stop starts
        MsgPanel* msg = UIManager::Instance().GetPanel<MsgPanel>();
        ASSERT_NE(msg, nullptr);
        msg->OnOk();
        EXPECT_EQ(lumo::Time::TimeScale(), 1.0f);
    }
    void ParkIn(GameObject* stop) {
        Car()->transform()->SetPosition(stop->transform()->Position() + lumo::Vec3{0, 0.3f, 0});
        Car()->transform()->SetRotation(stop->transform()->Rotation());
        Car()->GetComponent<lumo::Rigidbody>()->SetVelocity({});
    }
    void Leave(GameObject* stop) {
        Car()->transform()->SetPosition(stop->transform()->Position() + lumo::Vec3{0, 0.3f, 30});
    }
    // Plays the destination (stop 0) and the pick-up (stop 1) up to the drop-off's announcement.
    Lumo_Pick_Civilian_Point* PlayToDropOff() {
        Accept();
        ParkIn(StopAt(0));
        RunFor(4.2);
        Accept();
        auto* pick = StopAt(1)->GetComponent<Lumo_Pick_Civilian_Point>();
        ParkIn(StopAt(1));
        RunFor(3.5);  // the gauge fills, then the passenger walks in
        RunFor(3);
        return pick;
    }

    std::unique_ptr<lumo::LogCapture> log_;
    int announced_ = 0;
    int slot_ = kSlot;
};

TEST(DropOffCash, TheTotalIsShownWithADollarSignAndANegativeOneAsZeros) {
    struct Case { int cash; const char* text; };
    for (Case c : {Case{1200, "1200 $"}, {0, "0 $"}, {250, "250 $"}, {-5, " 00 $"}})
        EXPECT_EQ(Lumo_Drop_paarking::CashText(c.cash), c.text) << c.cash;
}

TEST_F(StopsTest, GaugesFillAtTheirRatesResetOnLeavingAndStandStillWhileTimeIsStopped) {
    Enter(kSlot);
    Accept();
    EXPECT_EQ(TextAt("MsgPanel/message")->text, Sequence()->ObjectiveString[0]);
    auto* dest = StopAt(0)->GetComponent<Lumo_DestinationScript>();
    lumo::Image* gauge = dest->parking.Get();
    ParkIn(StopAt(0));
    RunFor(3.6);  // 90 % of the destination's 4 s
    EXPECT_TRUE(gauge->gameObject()->ActiveSelf());
    EXPECT_NEAR(gauge->fillAmount, 0.9f, 0.02f);
    Leave(StopAt(0));
    Frames(3);
    EXPECT_EQ(gauge->fillAmount, 0.0f);
    EXPECT_FALSE(gauge->gameObject()->ActiveSelf());
    ParkIn(StopAt(0));
    RunFor(3.9);
    EXPECT_FALSE(dest->isParkingFill);
    RunFor(0.2);
    EXPECT_TRUE(dest->isParkingFill);

    // The pick-up is announced: with the clock stopped its gauge does not move.
    int before = announced_;
    for (int i = 0; i < 10 && Announcements() == before; ++i) Frames(1);
    ASSERT_EQ(lumo::Time::TimeScale(), 0.0f);
    Frames(1);
    auto* pick = StopAt(1)->GetComponent<Lumo_Pick_Civilian_Point>();
    ParkIn(StopAt(1));
    RunFor(2);
    EXPECT_EQ(pick->parkingImage->fillAmount, 0.0f);
    Accept();
    RunFor(3.0);  // 90 % of 10/3 s
    EXPECT_FALSE(pick->isParkingFill);
    EXPECT_NEAR(pick->parkingImage->fillAmount, 0.9f, 0.02f);
    Leave(StopAt(1));
    Frames(3);
    EXPECT_EQ(pick->parkingImage->fillAmount, 0.0f);
    ParkIn(StopAt(1));
    RunFor(3.25);
    EXPECT_FALSE(pick->isParkingFill);
    RunFor(0.2);
    EXPECT_TRUE(pick->isParkingFill);
}

TEST_F(StopsTest, ThePassengerWalksToTheParkedCarBoardsAndIsDroppedAtTheMatchingLocation) {
    for (uint64_t seed : {3u, 11u, 20u}) {
        lumo::Random::Seed(seed);
        announced_ = 0;
        log_->Clear();
        Enter(kSlot);
        Accept();
        ParkIn(StopAt(0));
        RunFor(4.2);
        Accept();
        auto* pick = StopAt(1)->GetComponent<Lumo_Pick_Civilian_Point>();
        EXPECT_EQ(lumo::Prefs::GetInt("RandomIntforPickandDrop"), pick->rand);
        EXPECT_EQ(StopAt(1)->transform()->Position(), pick->pickUpLocations[size_t(pick->rand)]->Position());
        GameObject* who = pick->civillian[size_t(pick->randomInt)].Get();
        ASSERT_TRUE(who->ActiveSelf());
        EXPECT_EQ(who->transform()->Position(), pick->civilianSpawnPoints[size_t(pick->rand)]->Position());
        ParkIn(StopAt(1));
        RunFor(3.45);
        ASSERT_TRUE(pick->isParkingFill);
        EXPECT_TRUE(Active("PickCamera"));
        EXPECT_FALSE(Active("DriveCamera"));
        EXPECT_TRUE(Active("fadeinout_image"));
        EXPECT_FALSE(Active("LevelCanvas/Controls"));
        EXPECT_FALSE(Car()->GetComponent<lumo::Vehicle>()->CanControl());  // held while the passenger walks
        EXPECT_TRUE(pick->mt[size_t(pick->randomInt)]->Isparked);
        lumo::Animator* anim = who->GetComponent<lumo::Animator>();
        EXPECT_TRUE(anim->GetBool("Walk"));
        EXPECT_FALSE(anim->GetBool("Idle"));

        RunFor(3);  // walks in and boards; the pick-up is not the last stop
        EXPECT_FALSE(who->ActiveSelf());
        EXPECT_EQ(lumo::Prefs::GetInt("ThankUindex", -1), who->CompareTag("Civilian Male") ? 0 : 1);
        EXPECT_TRUE(Active("DriveCamera"));
        EXPECT_FALSE(Active("PickCamera"));
        EXPECT_TRUE(Active("GamePlayControls"));
        EXPECT_TRUE(Car()->GetComponent<lumo::Vehicle>()->CanControl());
        EXPECT_TRUE(log_->Contains("___This is not Final!"));
        // The finished pick-up leaves the map, also when the boarded passenger leaves its zone.
        Frames(3);
        EXPECT_FALSE(pick->mapmarker[size_t(pick->rand)]->GetComponent<MapMarker>()->isActive);
        Accept();
        auto* drop = StopAt(2)->GetComponent<Lumo_Drop_paarking>();
        EXPECT_EQ(drop->rand, pick->rand) << seed;
        EXPECT_EQ(StopAt(2)->transform()->Position(), drop->dropLocations[size_t(pick->rand)]->Position());
        EXPECT_EQ(lumo::Prefs::GetInt("CurrentParkingNumber"), 2);
    }
}

TEST_F(StopsTest, ThreeStopsWithACleanCarCompleteOneFrameAfterTheLastHandOver) {
    Enter(kSlot);
    int coins = profile().Coins();
    PlayToDropOff();
    auto* drop = StopAt(2)->GetComponent<Lumo_Drop_paarking>();
    Accept();
    EXPECT_EQ(Announcements(), 3);
    ParkIn(StopAt(2));
    for (int i = 0; i < 400 && !drop->isParkingFill; ++i) Frames(1);
    ASSERT_TRUE(drop->isParkingFill);
    EXPECT_EQ(lumo::Prefs::GetInt("Cash"), 250);
    EXPECT_EQ(TextAt("currentCash")->text, "250 $");
    EXPECT_FALSE(Car()->ActiveSelf());
    EXPECT_FALSE(Active("GamePlayControls"));  // the last stop keeps them hidden
    // The last stop hands over a frame after its gauge fired; the level completes a frame later.
    Frames(1);
    EXPECT_EQ(Sequence()->currentIndex, 3);
    EXPECT_EQ(ui().Find("WinPanel"), nullptr);
    Frames(1);
    EXPECT_NE(ui().Find("WinPanel"), nullptr);
    EXPECT_EQ(profile().Coins(), coins + 325);
    EXPECT_EQ(lumo::Prefs::GetInt("TotalLevelUnlocked"), 2);
    EXPECT_TRUE(Sequence()->winbool);
    EXPECT_FALSE(Active("GamePlayControls"));
    // The finished drop-off is off the map, although the hidden car has left its zone.
    EXPECT_FALSE(drop->mapmarker[size_t(drop->rand)]->GetComponent<MapMarker>()->isActive);
}

// Once won, the run is over: the clock stops, and neither the clock, the water, a wash
// declined nor the last stop again decides it a second time.
TEST_F(StopsTest, AWonLevelStopsItsClockAndNothingDecidesItAgain) {
    Lumo_Gameplay* gp = Enter(kSlot);
    PlayToDropOff();
    Accept();
    ParkIn(StopAt(2));
    for (int i = 0; i < 400 && !ui().Find("WinPanel"); ++i) Frames(1);
    ASSERT_NE(ui().Find("WinPanel"), nullptr);
    int coins = profile().Coins();
    int unlocked = lumo::Prefs::GetInt("TotalLevelUnlocked");
    lumo::LogCapture after;
    gp->currentLevelTime = 0.5f;
    RunFor(30);
    EXPECT_EQ(gp->currentLevelTime, 0.5f);
    EXPECT_EQ(ui().Find("LostPanel"), nullptr);
    gp->LevelFailed();  // the water's request
    Sequence()->showGameOver();  // a wash declined
    Frames(2);
    EXPECT_EQ(ui().Find("LostPanel"), nullptr);
    EXPECT_EQ(profile().Coins(), coins);
    EXPECT_EQ(lumo::Prefs::GetInt("TotalLevelUnlocked"), unlocked);
    EXPECT_EQ(after.Count("显示"), 0);  // no panel shown again: no second result
}

// A car standing in the last zone when the clock runs out: the level is lost, and the gauge
// that would have finished the stop stands still, so nothing is paid, unlocked or won.
TEST_F(StopsTest, ALevelLostInTheLastZoneIsNotWonWhenItsGaugeWouldFill) {
    Lumo_Gameplay* gp = Enter(kSlot);
    PlayToDropOff();
    Accept();
    auto* drop = StopAt(2)->GetComponent<Lumo_Drop_paarking>();
    ParkIn(StopAt(2));
    RunFor(2);
    ASSERT_FALSE(drop->isParkingFill);
    int coins = profile().Coins();
    int cash = lumo::Prefs::GetInt("Cash");
    gp->currentLevelTime = 0.05f;
    RunFor(5);
    EXPECT_NE(ui().Find("LostPanel"), nullptr);
    EXPECT_FALSE(drop->isParkingFill);
    EXPECT_EQ(ui().Find("WinPanel"), nullptr);
    EXPECT_EQ(profile().Coins(), coins);
    EXPECT_EQ(lumo::Prefs::GetInt("Cash"), cash);
    EXPECT_EQ(lumo::Prefs::GetInt("TotalLevelUnlocked", 1), 1);
    EXPECT_LT(gp->currentLevelTime, -4.0f);  // the clock runs on below zero
    // A late hand-over (a passenger already walking, a wash declined) changes nothing either.
    Sequence()->ActivateNewSpot();
    Sequence()->showGameOver();
    Frames(2);
    EXPECT_EQ(Sequence()->currentIndex, 2);
    EXPECT_EQ(ui().Find("WinPanel"), nullptr);
    EXPECT_EQ(profile().Coins(), coins);
}

TEST_F(StopsTest, ADirtyCarRestartsTheSequenceAtStopZeroWithANewPassenger) {
    Lumo_Gameplay* gp = Enter(kSlot);
    // While the car is dirty the controller moves the route arrow's target to the wash.
    auto* station = GameObject::Create("station0");
    station->transform()->SetPosition({-104, 0, 104});
    gp->allServiceStations = {station};
    int coins = profile().Coins();
    Accept();
    ParkIn(StopAt(0));
    RunFor(4.2);
    Accept();
    lumo::Prefs::SetInt("isDirtyTexture", 0);  // a dirt zone on the way to the pick-up
    auto* pick = StopAt(1)->GetComponent<Lumo_Pick_Civilian_Point>();
    ParkIn(StopAt(1));
    RunFor(6.5);
    Accept();
    auto* drop = StopAt(2)->GetComponent<Lumo_Drop_paarking>();
    ParkIn(StopAt(2));
    for (int i = 0; i < 400 && !drop->isParkingFill; ++i) Frames(1);
    EXPECT_EQ(lumo::Prefs::GetInt("Cash"), 200);
    Frames(2);
    EXPECT_EQ(Sequence()->currentIndex, 0);
    EXPECT_EQ(Announcements(), 4);
    EXPECT_EQ(lumo::Time::TimeScale(), 0.0f);
    EXPECT_EQ(TextAt("MsgPanel/message")->text, Sequence()->ObjectiveString[0]);
    EXPECT_TRUE(StopAt(0)->ActiveSelf());
    EXPECT_FALSE(StopAt(2)->ActiveSelf());
    EXPECT_TRUE(Car()->ActiveSelf());
    EXPECT_FALSE(pick->isParkingFill);
    EXPECT_FALSE(drop->isParkingFill);
    int shown = 0;
    for (size_t i = 0; i < pick->civillian.size(); ++i) {
        EXPECT_FALSE(pick->mt[i]->Isparked);
        if (!pick->civillian[i]->ActiveSelf()) continue;
        ++shown;
        EXPECT_EQ(int(i), pick->randomInt);
        EXPECT_EQ(pick->civillian[i]->transform()->Position(), pick->civilianSpawnPoints[size_t(pick->rand)]->Position());
        // Back beside the pick-up, not carried off with the arrow's target.
        EXPECT_LT(lumo::Vec3::Distance(pick->civillian[i]->transform()->Position(), StopAt(1)->transform()->Position()), 6);
    }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(ui().Find("WinPanel"), nullptr);
    EXPECT_EQ(profile().Coins(), coins);

    // The second round plays like the first: the destination takes the car again, and the
    // pick-up, live again, is back on the map.
    Accept();
    ParkIn(StopAt(0));
    RunFor(4.2);
    EXPECT_EQ(Announcements(), 5);
    EXPECT_EQ(Sequence()->currentIndex, 1);
    EXPECT_TRUE(pick->mapmarker[size_t(pick->rand)]->GetComponent<MapMarker>()->isActive);
}

TEST_F(StopsTest, AWashSendingTheCarBackToStopZeroGoesOnFromThere) {
    Enter(kSlot);
    Accept();
    ParkIn(StopAt(0));
    RunFor(4.2);
    Accept();  // the pick-up is the current stop
    auto* pick = StopAt(1)->GetComponent<Lumo_Pick_Civilian_Point>();
    MapMarker* pickMarker = pick->mapmarker[size_t(pick->rand)]->GetComponent<MapMarker>();
    EXPECT_TRUE(pickMarker->isActive);
    Sequence()->ActivateCurrentStop(0);  // as the wash does after washing
    EXPECT_EQ(Sequence()->currentIndex, 0);
    EXPECT_FALSE(pickMarker->isActive);  // not the stop to drive to now
    Accept();
    ParkIn(StopAt(0));
    RunFor(4.2);
    EXPECT_EQ(Sequence()->currentIndex, 1);
    EXPECT_TRUE(StopAt(1)->ActiveSelf());
    EXPECT_TRUE(pickMarker->isActive);
}

// Slot 5 starts with a tyre stop: the pad, "Go to Parking Lot", 3 s later the lot, whose
// gauge hands over. A wash sending the car back to stop 0 plays the tyre change again; the
// city's own tyre stop stays hidden while the level runs.
TEST_F(StopsTest, ATyreStopChangesTheTyresThenSendsTheCarToTheLotAndPlaysAgainAfterARestart) {
    slot_ = 5;
    Enter(slot_);
    GameObject* cityTyres = At("tyreStops0");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Accept();
        EXPECT_FALSE(cityTyres->ActiveSelf());
        GameObject* stage = StopAt(0);
        lumo::Transform* padAt = stage->transform()->Find("currentObject");
        lumo::Transform* lotAt = stage->transform()->Find("nextObject");
        ASSERT_TRUE(padAt && lotAt);
        GameObject* pad = padAt->gameObject();
        GameObject* lot = lotAt->gameObject();
        auto* tyres = pad->GetComponent<Lumo_TiresChanger>();
        EXPECT_TRUE(pad->ActiveSelf());
        EXPECT_FALSE(lot->ActiveSelf());
        EXPECT_FALSE(tyres->isParkingFill);
        ParkIn(pad);
        RunFor(3.5);
        EXPECT_FALSE(tyres->isParkingFill);
        RunFor(0.7);
        EXPECT_TRUE(tyres->isParkingFill);
        EXPECT_TRUE(tyres->objectivePanel->ActiveSelf());
        EXPECT_EQ(tyres->objectiveText->text, "Go to Parking Lot");
        EXPECT_EQ(Sequence()->currentIndex, 0);
        RunFor(3.1);
        EXPECT_FALSE(pad->ActiveSelf());
        EXPECT_TRUE(lot->ActiveSelf());
        EXPECT_FALSE(tyres->objectivePanel->ActiveSelf());  // the line said where to go
        ParkIn(lot);
        RunFor(4.2);
        EXPECT_EQ(Sequence()->currentIndex, 1);
        EXPECT_FALSE(stage->ActiveSelf());
        EXPECT_TRUE(StopAt(1)->ActiveSelf());
        Sequence()->ActivateCurrentStop(0);  // as the wash does after washing
    }
}

// The cash total stops at the top of int rather than wrapping round to a negative one.
TEST_F(StopsTest, AFareOnAHugeCashTotalStaysAtTheTop) {
    Enter(kSlot);
    lumo::Prefs::SetInt("Cash", 2147483600);
    PlayToDropOff();
    auto* drop = StopAt(2)->GetComponent<Lumo_Drop_paarking>();
    Accept();
    ParkIn(StopAt(2));
    for (int i = 0; i < 400 && !drop->isParkingFill; ++i) Frames(1);
    ASSERT_TRUE(drop->isParkingFill);
    EXPECT_EQ(lumo::Prefs::GetInt("Cash"), 2147483647);
    EXPECT_EQ(TextAt("currentCash")->text, "2147483647 $");
}

// A win pays 325 coins, unlocks the next stand-alone level and advances the shell's
// progress in one write: a kill at any save leaves all of it or none.
TEST_F(StopsTest, AWinsCoinsAndUnlocksSurviveAKillTogether) {
    Enter(kSlot);
    auto file = [] {
        return std::to_string(lumo::Prefs::GetInt("TestCoins")) + " " +
               std::to_string(lumo::Prefs::GetInt("TotalLevelUnlocked")) + " " +
               std::to_string(lumo::Prefs::GetInt("TestLevels"));
    };
    lumo::test::KillAtEachSave(
        [&] {
            BrawnManager::ResetInstanceForTests();
            LevelResult::Reset();  // each attempt is a run of its own
            profile().tempLevelId = kSlot;
            lumo::Prefs::SetInt("TestCoins", 100);
            lumo::Prefs::SetInt("CurrentLevelNumber", kSlot);
            lumo::Prefs::SetInt("TotalLevelUnlocked", 3);
            lumo::Prefs::SetInt("TestLevels", kSlot);
        },
        [&] { Sequence()->showGameOver(); },
        [&](int kept, int total) { EXPECT_EQ(file(), kept < total ? "100 3 2" : "425 4 3"); });
}

TEST_F(StopsTest, CompletionUnlocksTheNextLevelOnlyFromTheHighestAndNeverPastTen) {
    Enter(kSlot);
    struct Case { int level, unlocked, after; };
    for (Case c : {Case{0, 1, 2}, {2, 5, 5}, {9, 10, 10}, {2, 3, 4}, {4, 2, 3}}) {
        lumo::Prefs::SetInt("CurrentLevelNumber", c.level);
        lumo::Prefs::SetInt("TotalLevelUnlocked", c.unlocked);
        int coins = profile().Coins();
        LevelResult::Reset();  // each case is a run of its own
        Sequence()->showGameOver();
        EXPECT_EQ(lumo::Prefs::GetInt("TotalLevelUnlocked"), c.after) << c.level << " " << c.unlocked;
        EXPECT_EQ(profile().Coins(), coins + 325);
    }
}

}  // namespace
}  // namespace level_test
