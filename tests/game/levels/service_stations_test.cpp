/*
 * Plays the wash, water, tyre, dirt, dust and floating-text pieces of one level without driving:
 * the tests hand the car's collider straight to each trigger's enter, stay or exit handler, then
 * step frames so delayed work can run. Results are read back from stored prefs, coins, panels,
 * cameras and the material the car is drawn with. Order matters in the wash tests, because the car
 * must be dirty and past the entrance before the wash raises its bill.
 */
#include "engine/prefs/prefs.h"
#include "engine/render/render.h"
#include "game/levels/lumo_clean_textures.h"
#include "game/levels/lumo_dsuty_textures.h"
#include "game/levels/lumo_service_stops.h"
#include "tests/game/levels/level_fixture.h"

namespace level_test {
namespace {

// Also the index of everything kept per vehicle: with 7 the tests use CurrentLevelVehicle7,
// dummyVehicles7 and entry 7 of the dust lists.
constexpr int kSlot = 7;

// Each test starts in a freshly entered level whose objective is already accepted. A test that
// calls Enter again gets a new scene, so pointers taken before that must not be used afterwards.
class StationTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        gp = Enter(kSlot);
        ASSERT_NE(gp, nullptr);
        AcceptObjective();  // the washes, the tyres and the texts run on game time
    }
    template <class T> T* On(const std::string& path) { return At(path)->GetComponent<T>(); }
    Lumo_CleanTextures* Wash() { return On<Lumo_CleanTextures>("allServiceStations0"); }
    lumo::GameObject* Car() { return At("CurrentLevelVehicle" + std::to_string(kSlot)); }
    lumo::Collider* CarCollider() { return Car()->GetComponent<lumo::BoxCollider>(); }
    // Tests compare the returned pointers, so "clean again" means the very same material object is
    // back on the body, not merely one that looks alike.
    std::shared_ptr<lumo::Material> Paint() {
        return Car()->transform()->Find("Body")->gameObject()->GetComponent<lumo::MeshRenderer>()->DrawnMaterial();
    }
    // 0 means dirty and 1 clean; the default of -1 keeps a flag that was never written from
    // passing as either.
    int Dirty() { return lumo::Prefs::GetInt("isDirtyTexture", -1); }
    // Into the dirt zone and then through the entrance into the wash: the bill is up.
    void DirtyCarAtTheBill() {
        On<Lumo_DsutyTextures>("dirtZones0")->OnTriggerEnter(CarCollider());
        // The dirt zone changes the flag and the paint only on the next frame; without this step
        // the car would reach the wash still clean.
        Frames(1);
        On<Lumo_SetServicestationIndex>("allServiceStations0/entrance")->OnTriggerEnter(CarCollider());
        Wash()->OnTriggerEnter(CarCollider());
    }
    // Both halves are needed: the wash camera is on and the real car is hidden while its dummy
    // stands in.
    bool Washing() { return Active("allServiceStations0/serviceShopCam") && !Car()->ActiveSelf(); }

    Lumo_Gameplay* gp = nullptr;
};

TEST_F(StationTest, EveryStationCountsItselfIntoTheParkingNumberAndStandsIdle) {
    // Entered again with a stored parking number: each station adds one as it starts.
    lumo::Prefs::SetInt("CurrentParkingNumber", 3);
    // SetUp has already entered the level once, so the stored 3 only counts for stations started
    // by this second entry. Each keeps the number it found and then adds one: 3 and 4 are kept, 5
    // is left in the prefs.
    gp = Enter(kSlot);
    Frames(1);
    ASSERT_EQ(gp->allServiceStations.size(), 2u);
    EXPECT_EQ(lumo::Prefs::GetInt("CurrentParkingNumber", 0), 5);
    EXPECT_EQ(On<Lumo_CleanTextures>("allServiceStations0")->currentParking, 3);
    EXPECT_EQ(On<Lumo_CleanTextures>("allServiceStations1")->currentParking, 4);
    for (int k = 0; k < 10; ++k) EXPECT_FALSE(Active("allServiceStations0/dummyVehicles" + std::to_string(k))) << k;
    EXPECT_TRUE(Active("allServiceStations0/parkingMarker"));
    EXPECT_TRUE(Active("DriveCamera"));
    EXPECT_FALSE(Active("allServiceStations0/showers0"));
    EXPECT_FALSE(Wash()->moveablePart->GetComponent<lumo::Animator>()->Enabled());
}

TEST_F(StationTest, TheBillChargesFiveHundredOrGivesThemWhenTheyAreMissing) {
    struct Case { int coins; int afterFirst; bool washesFirst; int afterSecond; };
    // With 500 the bill takes everything. With 499 the first accept only adds 500, giving 999, and
    // the second accept pays, leaving 499.
    for (Case c : {Case{500, 0, true, 0}, Case{499, 999, false, 499}, Case{2000, 1500, true, 1500}}) {
        SCOPED_TRACE(c.coins);
        // The case before ends with the car hidden in the wash, so each one needs a level of its
        // own.
        gp = Enter(kSlot);
        Frames(1);
        profile().SetCoins(c.coins);
        DirtyCarAtTheBill();
        EXPECT_TRUE(Active("ServiceStation0/billConfirmationPanel"));
        EXPECT_TRUE(Active("allServiceStations0/billPaymetCam"));
        EXPECT_FALSE(Active("DriveCamera"));
        EXPECT_FALSE(Active("allServiceStations0/parkingMarker"));
        EXPECT_EQ(lumo::Time::TimeScale(), 0.0f);

        lumo::LogCapture log;
        Click("ServiceStation0/billConfirmationPanel/CarServiceAnimation");
        EXPECT_EQ(profile().Coins(), c.afterFirst);
        EXPECT_EQ(Washing(), c.washesFirst);
        EXPECT_EQ(lumo::Time::TimeScale(), 1.0f);
        if (!c.washesFirst) {
            EXPECT_EQ(log.Count("___Have not enough money!!!"), 1);
            EXPECT_TRUE(Active("ServiceStation0/billConfirmationPanel"));  // the next accept pays
            Click("ServiceStation0/billConfirmationPanel/CarServiceAnimation");
            EXPECT_TRUE(Washing());
        }
        EXPECT_EQ(profile().Coins(), c.afterSecond);
        EXPECT_EQ(Wash()->currentCash->text, std::to_string(c.afterSecond));
        EXPECT_FALSE(Active("ServiceStation0/billConfirmationPanel"));
    }
}

TEST_F(StationTest, TheCarIsCleanTheFrameAfterPaymentAndBackAtTheExitTenSecondsLater) {
    profile().SetCoins(600);
    auto clean = Paint();
    DirtyCarAtTheBill();
    EXPECT_EQ(Dirty(), 0);
    EXPECT_NE(Paint(), clean);
    // Called directly instead of through the button; 600 coins cover the bill, so one call is
    // enough to start the wash.
    Wash()->CarServiceAnimation();
    EXPECT_EQ(Dirty(), 0);  // not in the frame of the payment
    lumo::GameObject* dummy = At("allServiceStations0/dummyVehicles" + std::to_string(kSlot));
    EXPECT_TRUE(dummy->ActiveSelf());
    EXPECT_NE(dummy->transform()->Find("Body")->gameObject()->GetComponent<lumo::MeshRenderer>()->DrawnMaterial()->mainTexture,
              nullptr);  // the dummy car comes in dirty
    Frames(1);
    EXPECT_EQ(Dirty(), 1);
    EXPECT_EQ(Paint(), clean);
    EXPECT_TRUE(Active("allServiceStations0/showers0"));
    EXPECT_TRUE(Wash()->moveablePart->GetComponent<lumo::Animator>()->Enabled());

    // 588 frames after the one above make about 9.8 s, still washing; 20 more reach about 10.15 s,
    // so the two checks bracket the ten-second end.
    Frames(int(9.8f * 60));
    EXPECT_TRUE(Washing());
    Frames(20);
    EXPECT_FALSE(Washing());
    EXPECT_TRUE(Car()->ActiveSelf());
    EXPECT_TRUE(Active("DriveCamera"));
    EXPECT_FALSE(dummy->ActiveSelf());
    EXPECT_FALSE(Active("allServiceStations0/showers0"));
    lumo::Transform* exit = gp->outsidSpawnPosition[0].Get();
    EXPECT_LT(lumo::Vec3::Distance(Car()->transform()->Position(), exit->Position()), 0.5f);
    // The sequence starts over at stop 0: its objective, with time stopped.
    EXPECT_NE(ui().Find("MsgPanel"), nullptr);
    EXPECT_EQ(lumo::Time::TimeScale(), 0.0f);
}

TEST_F(StationTest, DecliningTheBillCompletesTheLevel) {
    profile().SetCoins(100);
    DirtyCarAtTheBill();
    Click("ServiceStation0/billConfirmationPanel/NoReactionMethod");
    EXPECT_FALSE(Active("ServiceStation0/billConfirmationPanel"));
    EXPECT_TRUE(Active("DriveCamera"));
    EXPECT_FALSE(Active("allServiceStations0/billPaymetCam"));
    // Nothing is charged for declining: the 100 coins only gain the 325 of a completed level, and
    // the car stays dirty.
    EXPECT_EQ(profile().Coins(), 425);
    EXPECT_NE(ui().Find("WinPanel"), nullptr);
    EXPECT_EQ(Dirty(), 0);
}

TEST_F(StationTest, WaterLogsEveryEntryButAsksForTheLostPanelOnce) {
    auto* water = On<Lumo_WaterDetector>("water0");
    lumo::LogCapture log;
    water->OnTriggerEnter(CarCollider());
    EXPECT_NE(ui().Find("LostPanel"), nullptr);
    // Hidden by hand so that a second request would show up as the panel coming back.
    ui().HidePanel("LostPanel");
    Frames(60);
    ASSERT_EQ(ui().Find("LostPanel"), nullptr);
    water->OnTriggerEnter(CarCollider());
    Frames(1);
    EXPECT_EQ(log.Count("level Failed in water detector"), 2);
    EXPECT_EQ(ui().Find("LostPanel"), nullptr);
}

TEST_F(StationTest, TheTyreGaugeNeedsFourSecondsInTheStopAndFiresOnce) {
    auto* tyres = On<Lumo_TiresChanger>("tyreStops0/currentObject");
    lumo::Image* gauge = tyres->parking.Get();
    EXPECT_FALSE(gauge->gameObject()->ActiveSelf());
    // 50 physics steps a second: 199 steps are just short of 4 s.
    for (int i = 0; i < 199; ++i) tyres->OnTriggerStay(CarCollider());
    EXPECT_TRUE(gauge->gameObject()->ActiveSelf());
    // 199 steps of 0.02 s are 3.98 s, which is 0.995 of the gauge.
    EXPECT_GT(gauge->fillAmount, 0.98f);
    EXPECT_FALSE(tyres->isParkingFill);
    tyres->OnTriggerExit(CarCollider());  // leaving starts it over
    EXPECT_EQ(gauge->fillAmount, 0.0f);
    EXPECT_FALSE(gauge->gameObject()->ActiveSelf());

    // 200 steps make the full 4 s; the two spare ones allow for rounding in the summed fill, and
    // the loop stops as soon as the gauge fires.
    for (int i = 0; i < 202 && !tyres->isParkingFill; ++i) tyres->OnTriggerStay(CarCollider());
    EXPECT_TRUE(tyres->isParkingFill);
    EXPECT_FALSE(gauge->gameObject()->ActiveSelf());
    Frames(1);
    EXPECT_TRUE(Active("objectivePanel"));
    EXPECT_EQ(TextAt("objectivePanel/objectiveText")->text, "Go to Parking Lot");
    EXPECT_FALSE(Active("tyreStops0/nextObject"));
    // The pad gives way to the next object 3 s after the gauge fires; the two extra frames carry
    // the test past that moment.
    Frames(3 * 60 + 2);
    EXPECT_TRUE(Active("tyreStops0/nextObject"));
    EXPECT_FALSE(Active("tyreStops0/currentObject"));
}

TEST_F(StationTest, DirtStaysUntilAWashAndEveryEntryIsLogged) {
    auto* dirt = On<Lumo_DsutyTextures>("dirtZones0");
    auto clean = Paint();
    lumo::LogCapture log;
    dirt->OnTriggerEnter(CarCollider());
    EXPECT_EQ(Dirty(), 1);  // from the next frame
    Frames(1);
    EXPECT_EQ(Dirty(), 0);
    auto dirty = Paint();
    EXPECT_NE(dirty, clean);
    EXPECT_NE(dirty->mainTexture, nullptr);
    dirt->OnTriggerExit(CarCollider());
    // A second entry while already dirty is logged again but must leave the same dirty material in
    // place.
    dirt->OnTriggerEnter(CarCollider());
    Frames(1);
    EXPECT_EQ(log.Count("___isDirty"), 2);
    EXPECT_EQ(Dirty(), 0);
    EXPECT_EQ(Paint(), dirty);
}

TEST_F(StationTest, DustPlaysTheSlotsFourEffectsOnlyWhileTheCarIsInTheZone) {
    auto* dust = On<Lumo_PlayDustParticles>("dustZones0");
    // An effect of the car's slot counts 1 and one of another slot 100, so 4 can only mean the
    // right effect in all four lists. Three right and one wrong would give 103.
    auto playing = [&] {
        int n = 0;
        for (auto* list : {&dust->dust1, &dust->dust2, &dust->dust3, &dust->dust4})
            for (size_t k = 0; k < list->size(); ++k) n += (*list)[k]->IsPlaying() ? (k == kSlot ? 1 : 100) : 0;
        return n;
    };
    EXPECT_EQ(playing(), 0);
    dust->OnTriggerStay(CarCollider());
    EXPECT_EQ(playing(), 4);
    // Half a second for the started effect to emit something; IsPlaying alone would not show that
    // particles appear.
    Frames(30);
    EXPECT_GT((*dust->dust1[kSlot]).ParticleCount(), 0);
    dust->OnTriggerExit(CarCollider());
    EXPECT_EQ(playing(), 0);
}

TEST_F(StationTest, TheFloatingTextHidesWhenTheFirstOfTwoWaitsEnds) {
    auto* pop = lumo::FindObjectOfType<Lumo_SetPopDirtText>();
    ASSERT_NE(pop, nullptr);
    lumo::GameObject* text = pop->floatingTextObject.Get();
    EXPECT_FALSE(text->ActiveSelf());
    pop->ShowFloatingText();
    Frames(3 * 60);
    pop->ShowFloatingText();
    EXPECT_TRUE(text->ActiveSelf());
    // Counted from the first call this is just over 5 s, but only about 2 s from the second. The
    // second call starts its own wait and does not extend the first, which hides the text for
    // both.
    Frames(2 * 60 + 2);
    EXPECT_FALSE(text->ActiveSelf());
}

}  // namespace
}  // namespace level_test
