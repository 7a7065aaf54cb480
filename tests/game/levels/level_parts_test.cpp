// The level's small behaviours on their own, each on a few bare objects: the controls hold,
// the fade, the pieces that follow a stop or a level, the tyre stage, the lot's arrow and
// the service places' texts.
#include <gtest/gtest.h>

#include "engine/physics/physics.h"
#include "engine/time/time.h"
#include "engine/ui/ui.h"
#include "game/levels/controls_hold.h"
#include "game/levels/fade_overlay.h"
#include "game/levels/lumo_arrow_direction.h"
#include "game/levels/lumo_destination_script.h"
#include "game/levels/lumo_service_stops.h"
#include "game/levels/lumo_stop_handler_script.h"
#include "game/levels/service_texts.h"
#include "game/levels/shown_links.h"
#include "game/shell/brawn_manager.h"
#include "tests/support/engine_fixture.h"

namespace level_test {
namespace {

using lumo::GameObject;

// Checks that the level's helper components answer when an object is shown or hidden. The tests
// build a few objects, wire a component's fields, switch an object with SetActive and mostly read
// the result straight away, so the reaction has to come within the switch and not on a later
// frame. The fade test also lets time pass, and the bill test runs a frame to finish a
// destruction. TyreStageTest adds a ready-built pad and lot, whose pointers its tests share and
// put into the state they need.
class LevelPartsTest : public lumo::test::EngineTest {};

// The hold reacts to the active state of its own object, Controls, and passes it on to the Vehicle
// of the listed cars. No frame runs between a switch and its checks.
TEST_F(LevelPartsTest, HiddenControlsTakeEveryCarFromTheDriverAndGiveItBackWhenShown) {
    GameObject* cars[2];
    GameObject* controls = GameObject::Create("Controls");
    auto* hold = controls->AddComponent<ControlsHold>();
    for (GameObject*& car : cars) {
        car = GameObject::Create("car");
        car->AddComponent<lumo::Rigidbody>();
        car->AddComponent<lumo::Vehicle>();
        hold->cars.push_back(car);
    }
    hold->cars.push_back(nullptr);  // a slot whose car is gone
    // The null entry has to be skipped here and again on showing, or the loop over the cars would
    // reach through a null pointer.
    controls->SetActive(false);
    for (GameObject* car : cars) EXPECT_FALSE(car->GetComponent<lumo::Vehicle>()->CanControl());
    controls->SetActive(true);
    for (GameObject* car : cars) EXPECT_TRUE(car->GetComponent<lumo::Vehicle>()->CanControl());
}

// The second round begins with the alpha of 0 left by the first, so reading 1 again proves that
// showing the object resets it.
TEST_F(LevelPartsTest, TheFadeStartsBlackEachTimeItShowsAndClearsOnRealTimeUnderAStoppedClock) {
    GameObject* canvas = lumo::CreateCanvas("Canvas");
    GameObject* fade = lumo::CreateUIObject("fadeinout_image", canvas->transform());
    auto* image = fade->AddComponent<lumo::Image>();
    fade->AddComponent<FadeOverlay>();
    // With the scale at 0, a fade counted in scaled time would stay at alpha 1 and fail the
    // halfway check.
    lumo::Time::SetTimeScale(0);
    for (int round = 0; round < 2; ++round) {
        fade->SetActive(false);
        fade->SetActive(true);
        EXPECT_FLOAT_EQ(image->color.a, 1.0f) << round;
        RunFor(FadeOverlay::kFadeSeconds * 0.5);
        EXPECT_NEAR(image->color.a, 0.5f, 0.05f) << round;
        // Together with the first half this makes 1.1 times kFadeSeconds; a linear fade without a
        // clamp would end at -0.1, which the exact compare with 0 rejects.
        RunFor(FadeOverlay::kFadeSeconds * 0.6);
        EXPECT_EQ(image->color.a, 0.0f) << round;  // clear, never below
    }
}

TEST_F(LevelPartsTest, AStopsGaugeAndALevelsOthersFollowWhetherItIsShown) {
    GameObject* canvas = lumo::CreateCanvas("Canvas");
    GameObject* gauge = lumo::CreateUIObject("gauge", canvas->transform());
    GameObject* stop = GameObject::Create("stop");
    stop->AddComponent<GaugeWithStop>()->gauge = gauge->AddComponent<lumo::Image>();
    stop->SetActive(false);
    EXPECT_FALSE(gauge->ActiveSelf());

    GameObject* level = GameObject::Create("level");
    level->SetActive(false);  // as levels are built
    GameObject* cityTyres = GameObject::Create("tyreStops0");
    // The level is still inactive, so the list is complete before the switch that uses it. The
    // null entry must be passed over both when hiding and when bringing back.
    level->AddComponent<HideWhileShown>()->others = {cityTyres, nullptr};
    level->SetActive(true);
    EXPECT_FALSE(cityTyres->ActiveSelf());
    level->SetActive(false);
    EXPECT_TRUE(cityTyres->ActiveSelf());
}

// A level's tyre stage as the scene builds it: the pad with its gauge and objective line,
// and the lot after it.
class TyreStageTest : public LevelPartsTest {
protected:
    // Builds the parts before the TyreStage that works on them, and leaves the lot hidden, as it
    // is before the tyres are changed. The changer sits on the pad it names as currentObject, so
    // putting the pad away also switches off the changer's own object.
    void SetUp() override {
        LevelPartsTest::SetUp();
        GameObject* canvas = lumo::CreateCanvas("Canvas");
        stage = GameObject::Create("stage");
        pad = GameObject::Create("currentObject", stage->transform());
        lot = GameObject::Create("nextObject", stage->transform());
        tyres = pad->AddComponent<Lumo_TiresChanger>();
        tyres->currentObject = pad;
        tyres->nextObject = lot;
        tyres->parking = lumo::CreateUIObject("parking", canvas->transform())->AddComponent<lumo::Image>();
        line = lumo::CreateUIObject("objective", canvas->transform());
        tyres->objectivePanel = line;
        dest = lot->AddComponent<Lumo_DestinationScript>();
        dest->parking = lumo::CreateUIObject("lotGauge", canvas->transform())->AddComponent<lumo::Image>();
        lot->SetActive(false);
        stage->AddComponent<TyreStage>()->changer = tyres;
    }
    GameObject *stage = nullptr, *pad = nullptr, *lot = nullptr, *line = nullptr;
    Lumo_TiresChanger* tyres = nullptr;
    Lumo_DestinationScript* dest = nullptr;
};

// The finished state is set by hand while the stage is hidden; showing the stage then has to undo
// it in one switch, with no frame run.
TEST_F(TyreStageTest, ShownAgainAfterAChangeThePadWaitsEmptyAndTheLotIsHidden) {
    // As it stands after one change: tyres done, the pad put away, the lot shown half full.
    stage->SetActive(false);
    tyres->isParkingFill = true;
    pad->SetActive(false);
    lot->SetActive(true);
    dest->isParkingFill = true;
    // Half full, so that the gauge reading 0 later shows a real reset and not a value that was 0
    // all along.
    dest->parking->SetFillAmount(0.5f);
    line->SetActive(true);
    stage->SetActive(true);
    EXPECT_TRUE(pad->ActiveSelf());
    EXPECT_FALSE(tyres->isParkingFill);
    EXPECT_FALSE(line->ActiveSelf());
    EXPECT_FALSE(lot->ActiveSelf());
    EXPECT_FALSE(dest->isParkingFill);
    EXPECT_EQ(dest->parking->fillAmount, 0.0f);
    // Put away with the line up ("Go to Parking Lot"): the line goes with it.
    line->SetActive(true);
    // The line hangs under the canvas and not under the stage, so hiding the stage does not hide
    // it through the hierarchy; TyreStage has to do it.
    stage->SetActive(false);
    EXPECT_FALSE(line->ActiveSelf());
}

// ArrowToLot does not turn an arrow itself: it moves the lookAtTarget of the route arrow that is
// shown to the lot's position.
TEST_F(TyreStageTest, TheLotOnceShownTakesTheShownRouteArrowAndHidesTheLine) {
    GameObject* level = GameObject::Create("level");
    auto* sequence = level->AddComponent<Lumo_StopHandlerScript>();
    GameObject* shownArrow = GameObject::Create("arrow0");
    GameObject* hiddenArrow = GameObject::Create("arrow1");
    GameObject* shownTarget = GameObject::Create("target0");
    GameObject* hiddenTarget = GameObject::Create("target1");
    auto* a0 = shownArrow->AddComponent<Lumo_ArrowDirection>();
    auto* a1 = hiddenArrow->AddComponent<Lumo_ArrowDirection>();
    a0->lookAtTarget = shownTarget->transform();
    a1->lookAtTarget = hiddenTarget->transform();
    hiddenArrow->SetActive(false);
    // One shown arrow, one hidden and one empty slot: the search must pick the first, leave the
    // second's target alone and step over the null.
    sequence->arrowDirectionScript = {a0, a1, nullptr};
    lot->transform()->SetPosition({40, 0, -12});
    // SetUp left the lot hidden, so level and objectiveLine are set before the lot is first shown.
    auto* toLot = lot->AddComponent<ArrowToLot>();
    toLot->level = level;
    toLot->objectiveLine = line;
    line->SetActive(true);
    lot->SetActive(true);
    EXPECT_FALSE(line->ActiveSelf());
    EXPECT_EQ(shownTarget->transform()->Position(), lumo::Vec3(40, 0, -12));
    // The hidden arrow's target is still at the origin, where it was created; at (40, 0, -12) it
    // would mean that both routes had been redirected.
    EXPECT_EQ(hiddenTarget->transform()->Position(), lumo::Vec3(0, 0, 0));
}

// The text goes 499, then 999 after the open bill sees 500 more. Closed, it keeps 999 while the
// coins drop to 499, and reopening reads 499 afresh.
TEST_F(LevelPartsTest, TheBillShowsTheCoinsAsItOpensAndFollowsThemOnlyWhileOpen) {
    BrawnManager& profile = BrawnManager::Instance();
    profile.SetCoins(499);
    GameObject* canvas = lumo::CreateCanvas("Canvas");
    GameObject* bill = lumo::CreateUIObject("billConfirmationPanel", canvas->transform());
    auto* balance = lumo::CreateUIObject("balance", bill->transform())->AddComponent<lumo::Text>();
    bill->SetActive(false);
    // Added while the bill is closed, so the coins field points at the text before the first
    // opening writes to it.
    bill->AddComponent<BillBalance>()->coins = balance;
    bill->SetActive(true);
    EXPECT_EQ(balance->text, "499");
    profile.AddCoins(500);  // an accept without enough coins gives them; the bill stays up
    EXPECT_EQ(balance->text, "999");
    bill->SetActive(false);
    profile.DelCoins(500);
    EXPECT_EQ(balance->text, "999");  // closed: not followed
    bill->SetActive(true);
    EXPECT_EQ(balance->text, "499");
    // The profile is reached through Instance() and not through the scene, so a listener left
    // behind by the bill would write to a destroyed text at the next change of coins.
    GameObject::Destroy(bill);
    Frames(1);
    profile.SetCoins(7);  // a bill gone with its scene is told nothing
}

TEST_F(LevelPartsTest, TheWashBannerShowsWithTheWashCameraAndTheFloatingTextGivesWay) {
    GameObject* banner = GameObject::Create("washBanner");
    GameObject* floating = GameObject::Create("floatingTextObject");
    GameObject* cam = GameObject::Create("serviceShopCam");
    cam->SetActive(false);
    // The camera is already inactive, so banner and floatingText are both set before the switch
    // that uses them.
    auto* follow = cam->AddComponent<WashBanner>();
    follow->banner = banner;
    follow->floatingText = floating;
    banner->SetActive(false);
    cam->SetActive(true);
    EXPECT_TRUE(banner->ActiveSelf());
    EXPECT_FALSE(floating->ActiveSelf());
    cam->SetActive(false);
    EXPECT_FALSE(banner->ActiveSelf());
}

}  // namespace
}  // namespace level_test
