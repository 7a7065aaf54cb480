// The garage with its real layout over three cars standing in a bare menu scene.
#include "game/rewards/garage_panel.h"

#include "content/ui/shop_layouts.h"
#include "engine/prefs/prefs.h"
#include "game/rewards/reward_panels.h"
#include "game/rewards/shop_hub_panel.h"
#include "game/shell/scene_scripts.h"
#include "tests/game/rewards/rewards_fixture.h"
#include "tests/support/engine_fixture.h"

namespace rewards_test {
namespace {

// Car ids are not their places in the list: the records and the current key must use the id.
constexpr struct {
    // The place in this array is the garage's page index, while id names the stored record. Page 1
    // is car 7 at 1500 coins and page 2 is car 3 at 4000, so code that mixed up page and id would
    // touch the wrong key and fail the expected states.
    int id, price;
} kCars[] = {{0, 0}, {7, 1500}, {3, 4000}};

// Drives the garage through its buttons and compares three views of the same cars: the state in
// each BikeItem, the records in the store, and what the page shows. The cars belong to the menu
// scene and not to the panel, so they outlive the panel when it is closed and opened again within
// a test.
class GarageTest : public RewardTest {
protected:
    void SetUp() override {
        RewardTest::SetUp();
        content::shell::RegisterShopLayouts();
    }
    // The menu scene's script and its cars, as the menu scene lists them.
    void Stage() {
        scene = lumo::GameObject::Create("MenuScene")->AddComponent<MenuScene>();
        for (size_t i = 0; i < std::size(kCars); ++i) {
            auto* bike = lumo::GameObject::Create("bikeItems" + std::to_string(i))->AddComponent<BikeItem>();
            bike->id = kCars[i].id;
            bike->price = kCars[i].price;
            scene->bikeItems.emplace_back(bike);
        }
        Frames(1);
    }
    GaragePanel* Garage() {
        // The scene is built once per test, so reopening the garage meets the same cars with the
        // states they had. A test that wants another scene must set the member before calling
        // this.
        if (!scene) Stage();
        GaragePanel* garage = Open<GaragePanel>();
        return garage;
    }
    BikeItem* Bike(GaragePanel* g, int page) { return g->Bikes().at(size_t(page)); }
    // The key comes from the car's id: page 1 reads "RunItemBike7". A missing record reads as 0,
    // the same as a car not owned.
    int Record(int page) { return lumo::Prefs::GetInt(GaragePanel::RecordKey(kCars[page].id), 0); }
    // What the page shows: price and buy (P), use (U) or in use (I).
    std::string Looks() {
        // The three checks are independent, so two buttons shown together would give "UI" and fail
        // a test that expects one letter. P needs both the price and the buy button.
        std::string s;
        if (Active("GaragePanel/priceObj") && Active("GaragePanel/buyBtn")) s += "P";
        if (Active("GaragePanel/useBtn")) s += "U";
        if (Active("GaragePanel/usedBtn")) s += "I";
        return s;
    }
    // The states of the three cars in memory and in the store, e.g. "210/210".
    std::string States(GaragePanel* g) {
        // One digit per car in page order: 0 is not owned, 1 owned, 2 in use. "210/210" therefore
        // means car 0 in use, car 7 owned and car 3 not owned, with memory and store agreeing.
        std::string memory, store;
        for (int page = 0; page < int(std::size(kCars)); ++page) {
            memory += std::to_string(int(Bike(g, page)->state));
            store += std::to_string(Record(page));
        }
        return memory + "/" + store;
    }
    // Goes forward only and relies on paging to wrap: from page 2 to page 1 takes two clicks, by
    // way of 0. The page must be 0 to 2, or the loop does not end.
    void Page(GaragePanel* g, int page) {
        while (g->pageIndex != page) Click("GaragePanel/nextBtn");
    }
    MenuScene* scene = nullptr;
};

TEST_F(GarageTest, AFreshProfileDrivesCarZeroAndOwnsNoOther) {
    GaragePanel* g = Garage();
    EXPECT_EQ(States(g), "200/200");
    // The default of -1 tells a stored 0 from a missing key: opening the garage has to write the
    // choice of car 0.
    EXPECT_EQ(lumo::Prefs::GetInt("CurrentBikeNum", -1), 0);
    EXPECT_EQ(Looks(), "I");
    Click("GaragePanel/nextBtn");
    EXPECT_EQ(Looks(), "P");
    EXPECT_EQ(TextAt("GaragePanel/price")->text, "X1500");
    EXPECT_EQ(TextAt("GaragePanel/coins")->text, std::to_string(profile().Coins()));
}

TEST_F(GarageTest, AProfileThatDrivesAnotherCarKeepsIt) {
    // The records are laid down before the garage opens, since opening is what brings them into
    // the cars. Car 7 gets none and so gives the middle 0 of "102".
    lumo::Prefs::SetInt("RunItemBike0", 1);
    lumo::Prefs::SetInt("RunItemBike3", 2);
    lumo::Prefs::SetInt("CurrentBikeNum", 3);
    GaragePanel* g = Garage();
    EXPECT_EQ(States(g), "102/102");
    EXPECT_EQ(lumo::Prefs::GetInt("CurrentBikeNum"), 3);
    EXPECT_EQ(Looks(), "U");
}

TEST_F(GarageTest, BuyingTakesTheExactPriceAndOneCoinShortOpensTheCoinDialog) {
    struct Case {
        int coins;
        bool bought;
    };
    // The short case has to come first: a purchase stays in the store, so after it car 7 would be
    // owned and the page would have no buy button to click.
    for (Case c : {Case{1499, false}, Case{1500, true}}) {
        SCOPED_TRACE(c.coins);
        profile().SetCoins(c.coins);
        GaragePanel* g = Garage();
        Page(g, 1);
        Click("GaragePanel/buyBtn");
        EXPECT_EQ(IsOpen("GetCoinsPanel"), !c.bought);
        EXPECT_EQ(profile().Coins(), c.bought ? 0 : c.coins);
        EXPECT_EQ(States(g), c.bought ? "210/210" : "200/200");
        EXPECT_EQ(Looks(), c.bought ? "U" : "P");
        EXPECT_EQ(TextAt("GaragePanel/coins")->text, std::to_string(profile().Coins()));
        ui().HidePanel<GetCoinsPanel>();
        ui().HidePanel<GaragePanel>();
        // Gives the hidden panels time to leave before the next pass opens the garage again.
        RunFor(1.2);
    }
}

// A purchase and its coins, and a change of the car in use, each reach the file in one
// write: a kill at any save leaves all of it or none.
TEST_F(GarageTest, APurchaseOrAChangeOfCarSurvivesAKillWholeOrNotAtAll) {
    // Puts back the same starting point before every attempt. The panel and the profile object are
    // dropped first so that nothing held in memory from the attempt before reaches the next one,
    // and the garage is left on page 1, car 7.
    auto fresh = [&](int coins, int record1) {
        if (ui().Find("GaragePanel")) {
            ui().DestroyPanel("GaragePanel");
            Frames(1);
        }
        BrawnManager::ResetInstanceForTests();
        profile().SetCoins(coins);
        lumo::Prefs::SetInt("RunItemBike7", record1);
        lumo::Prefs::Save();
        Page(Garage(), 1);
    };
    auto file = [&] {
        // Reads as coins, the records of cars 0 and 7 side by side, then the id of the current
        // car. "2000 20 0" is 2000 coins, car 0 in use, car 7 not owned; after buying, 2000 - 1500
        // gives "500 21 0".
        return std::to_string(lumo::Prefs::GetInt("TestCoins")) + " " + std::to_string(Record(0)) +
               std::to_string(Record(1)) + " " + std::to_string(lumo::Prefs::GetInt("CurrentBikeNum"));
    };
    lumo::test::KillAtEachSave([&] { fresh(2000, 0); }, [&] { Click("GaragePanel/buyBtn"); },
                               [&](int kept, int total) { EXPECT_EQ(file(), kept < total ? "2000 20 0" : "500 21 0"); });
    // Changing cars touches three values: car 0 goes from 2 to 1, car 7 from 1 to 2, and the
    // current id from 0 to 7. A file with some of them changed would show two cars in use, or
    // none.
    lumo::test::KillAtEachSave([&] { fresh(0, 1); }, [&] { Click("GaragePanel/useBtn"); },
                               [&](int kept, int total) { EXPECT_EQ(file(), kept < total ? "0 21 0" : "0 12 7"); });
}

TEST_F(GarageTest, UsingACarLeavesExactlyOneInUseInMemoryAndInTheStore) {
    profile().SetCoins(10000);
    GaragePanel* g = Garage();
    Page(g, 1);
    Click("GaragePanel/buyBtn");
    Page(g, 2);
    Click("GaragePanel/buyBtn");
    EXPECT_EQ(States(g), "211/211");

    // Page 2 is car 3, so its digit becomes 2, car 0 drops to 1, and the current key holds 3, not
    // the page number.
    Click("GaragePanel/useBtn");
    EXPECT_EQ(States(g), "112/112");
    EXPECT_EQ(lumo::Prefs::GetInt("CurrentBikeNum"), 3);
    EXPECT_EQ(Looks(), "I");
    Page(g, 1);
    EXPECT_EQ(Looks(), "U");
    Click("GaragePanel/useBtn");
    EXPECT_EQ(States(g), "121/121");
    EXPECT_EQ(lumo::Prefs::GetInt("CurrentBikeNum"), 7);
    EXPECT_EQ(GaragePanel::CurrentBike(), 7);

    // A car the player does not own is not taken into use, and one owned is not sold again.
    profile().SetCoins(10000);
    // Ownership is taken away in both places, the store here and the car's own state on the next
    // line, so that neither copy can still vouch for the car.
    lumo::Prefs::SetInt("RunItemBike3", 0);
    Bike(g, 2)->state = CarState::Not;
    Page(g, 2);
    // Called directly because a page for a car not owned offers its price and has no use button to
    // click.
    g->UseBike();
    g->PageNext();
    g->PagePrev();
    EXPECT_EQ(States(g), "120/120");
    Page(g, 1);
    // 10000 coins would cover the 1500, so only the check on ownership can stop this second sale.
    g->BuyBike();
    EXPECT_EQ(States(g), "120/120");
    EXPECT_EQ(profile().Coins(), 10000);
}

TEST_F(GarageTest, PagingWrapsAndOpeningOrClosingShowsTheFirstCar) {
    GaragePanel* g = Garage();
    // Page index followed by one mark per car, # for the one standing out: "2..#" is page 2 with
    // the third car visible.
    auto shown = [&] {
        std::string s;
        for (BikeItem* bike : g->Bikes()) s += bike->gameObject()->ActiveSelf() ? "#" : ".";
        return std::to_string(g->pageIndex) + s;
    };
    EXPECT_EQ(shown(), "0#..");
    Click("GaragePanel/prevBtn");
    EXPECT_EQ(shown(), "2..#");
    Click("GaragePanel/nextBtn");
    EXPECT_EQ(shown(), "0#..");
    Click("GaragePanel/nextBtn");
    Click("GaragePanel/nextBtn");
    Click("GaragePanel/nextBtn");
    EXPECT_EQ(shown(), "0#..");
    Click("GaragePanel/nextBtn");
    EXPECT_EQ(shown(), "1.#.");
    ui().HidePanel<GaragePanel>();
    // Checked before any time runs: hiding puts the first car back at once, not when the panel has
    // finished leaving.
    EXPECT_EQ(shown(), "0#..");
    RunFor(1.2);
    g = Garage();
    Click("GaragePanel/nextBtn");
    ui().HidePanel<GaragePanel>();
    RunFor(1.2);
    g = ui().ShowPanel<GaragePanel>();
    EXPECT_EQ(shown(), "0#..");
}

TEST_F(GarageTest, WithoutCarsThereIsNothingToBuyOrUse) {
    lumo::GameObject::Create("MenuScene")->AddComponent<MenuScene>();
    Frames(1);
    // Setting the member keeps Garage() from building the three cars, so the panel opens on a
    // scene whose list is empty.
    scene = lumo::FindObjectOfType<MenuScene>();
    int coins = profile().Coins();
    GaragePanel* g = Garage();
    EXPECT_EQ(Looks(), "");
    g->BuyBike();
    g->UseBike();
    g->PageNext();
    EXPECT_EQ(g->pageIndex, 0);
    EXPECT_EQ(profile().Coins(), coins);
    // Still the default: with no car to choose, opening the garage must not write a current id,
    // whereas with cars it stores 0.
    EXPECT_EQ(lumo::Prefs::GetInt("CurrentBikeNum", -1), -1);
}

TEST_F(GarageTest, FromTheHubTheGarageTakesTheMenuAwayAndItsBackButtonBringsBothBack) {
    // The cars have to stand in the scene before the walk through the menus, because this test
    // opens the garage by its button and not through Garage().
    Stage();
    content::shell::RegisterShopLayouts();
    Menu();
    RunFor(1.4);
    Click("MainPanel/shopBtn");
    RunFor(1.2);
    Click("ShopHubPanel/garageBtn");
    RunFor(1.2);
    EXPECT_TRUE(IsOpen("GaragePanel"));
    EXPECT_FALSE(IsOpen("MainPanel"));
    EXPECT_FALSE(IsOpen("ShopHubPanel"));
    Click("GaragePanel/backBtn");
    RunFor(1.2);
    EXPECT_FALSE(IsOpen("GaragePanel"));
    EXPECT_TRUE(Active("MainPanel/playBtn"));
    EXPECT_TRUE(Active("ShopHubPanel/garageBtn"));
}

}  // namespace
}  // namespace rewards_test
