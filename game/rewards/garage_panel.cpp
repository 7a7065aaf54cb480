/*
 * Shows the menu scene's cars one page at a time and lets the player buy one, put one in use or
 * drive off. Init finds the scene, binds the buttons and loads the stored records into the
 * BikeItem states; from then on the pages are drawn from those states, so buying and using must
 * update both the record and the item. pageIndex selects the car, ShowPage brings out its model,
 * and ChangeState sets the controls to match.
 */
#include "game/rewards/garage_panel.h"

#include "engine/prefs/prefs.h"
#include "game/bridge/ad_show.h"
#include "game/rewards/reward_panels.h"
#include "game/rewards/shop_records.h"
#include "game/rewards/shop_hub_panel.h"
#include "game/shell/bk_music.h"
#include "game/shell/brawn_manager.h"
#include "game/shell/game_freeze.h"
#include "game/shell/main_panel.h"
#include "game/shell/scene_scripts.h"
#include "game/shell/ui_manager.h"

namespace {
// Built on the first call and shared by all the garage's reads and writes, so they agree on the
// key names.
const shop::Records& CarRecords() {
    static const shop::Records records{GaragePanel::kRecordPrefix, GaragePanel::kCurrentKey};
    return records;
}
}  // namespace

int GaragePanel::CurrentBike() { return lumo::Prefs::GetInt(kCurrentKey, 0); }

// Entries that are gone or are not a BikeItem are dropped, so a position here can differ from the
// one in bikeItems. pageIndex counts in this filtered list.
std::vector<BikeItem*> GaragePanel::Bikes() const {
    std::vector<BikeItem*> bikes;
    if (MenuScene* scene = menuScene.Get())
        for (const lumo::Ref<lumo::Component>& item : scene->bikeItems)
            if (auto* bike = dynamic_cast<BikeItem*>(item.Get())) bikes.push_back(bike);
    return bikes;
}

// Null when there are no cars or the page is out of range; callers must check.
BikeItem* GaragePanel::Shown() const {
    std::vector<BikeItem*> bikes = Bikes();
    if (pageIndex < 0 || pageIndex >= int(bikes.size())) return nullptr;
    return bikes[size_t(pageIndex)];
}

void GaragePanel::Init() {
    // Must come first: LoadStates and InitBike below reach the cars through it.
    menuScene = lumo::FindObjectOfType<MenuScene>();
    if (!menuScene) lumo::Log::Error("GaragePanel: no MenuScene here; the garage has no cars");
    ChangeCoins();
    lumo::Ref<GaragePanel> self(this);
    auto bind = [self](lumo::Button* button, const char* what, const char* sound, void (*op)(GaragePanel&)) {
        if (!button) {
            lumo::Log::Error(std::string("GaragePanel 缺少按钮: ") + what);
            return;
        }
        button->onClick.AddListener([self, sound, op] {
            if (GaragePanel* p = self.Get(); p && !p->IsLeaving()) op(*p);
            // Played outside the check, so a click on a closing panel still sounds but does
            // nothing else.
            BKMusic::Instance()->PlaySound(sound);
        });
    };
    bind(backBtn.Get(), "backBtn", "Sounds/Button", [](GaragePanel& p) { p.Back(); });
    bind(getCoinsBtn.Get(), "getCoinsBtn", "Sounds/Button",
         [](GaragePanel&) { UIManager::Instance().ShowPanel<GetCoinsPanel>(); });
    bind(prevBtn.Get(), "prevBtn", "Sounds/CarStart", [](GaragePanel& p) { p.PagePrev(); });
    bind(nextBtn.Get(), "nextBtn", "Sounds/CarStart", [](GaragePanel& p) { p.PageNext(); });
    bind(buyBtn.Get(), "buyBtn", "Sounds/Button", [](GaragePanel& p) { p.BuyBike(); });
    bind(useBtn.Get(), "useBtn", "Sounds/Button", [](GaragePanel& p) { p.UseBike(); });
    // Optional, hence the test here: bind would log a missing button as an error.
    if (driveBtn) bind(driveBtn.Get(), "driveBtn", "Sounds/Button", [](GaragePanel& p) { p.Drive(); });
    LoadStates();
    InitBike();
}

void GaragePanel::ShowPanel() {
    BasePanel::ShowPanel();
    // The cars stand in the menu scene behind the menu's picture: the menu and the hub go
    // while the garage is open.
    UIManager& ui = UIManager::Instance();
    // Must be noted before the hub is hidden below. A hub that is already closing does not count
    // as open.
    if (ShopHubPanel* hub = dynamic_cast<ShopHubPanel*>(ui.Find(PanelTypeName<ShopHubPanel>())); hub && !hub->IsLeaving())
        hubWasOpen_ = true;
    ui.HidePanel<ShopHubPanel>();
    ui.HidePanel<MainPanel>();
    InitBike();
    AdShow::AdCom();
}

void GaragePanel::HidePanel(std::function<void()> cellBack) {
    // Returns to the first page, so the first car's model is the one left out in the menu scene.
    InitBike();
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdHome();
}

void GaragePanel::Back() {
    // Copied first, so nothing after the hide has to read this panel's members. The menu is shown
    // before the hub, which belongs over it.
    bool hub = hubWasOpen_;
    UIManager& ui = UIManager::Instance();
    ui.HidePanel<GaragePanel>();
    ui.ShowPanel<MainPanel>();
    if (hub) ui.ShowPanel<ShopHubPanel>();
}

void GaragePanel::ChangeCoins() {
    if (coins) coins->text = std::to_string(BrawnManager::Instance().Coins());
}

// The starter car's record is written before it is read back, so a fresh profile shows car 0 as in
// use straight away. Stored values 0, 1 and 2 match CarState; a 5 becomes Not.
void GaragePanel::LoadStates() {
    lumo::Prefs::Batch together;
    for (BikeItem* bike : Bikes()) {
        if (bike->id == 0 && CarRecords().Read(0) == 0) CarRecords().StartInUse(0);
        int stored = CarRecords().Read(bike->id);
        // A record that is none of the three (a hand-edited store) reads as not owned.
        bike->state = stored >= 0 && stored <= 2 ? CarState(stored) : CarState::Not;
    }
}

void GaragePanel::InitBike() {
    pageIndex = 0;
    if (!menuScene) menuScene = lumo::FindObjectOfType<MenuScene>();
    ShowPage();
}

// Only the shown car's model out, and its state.
void GaragePanel::ShowPage() {
    std::vector<BikeItem*> bikes = Bikes();
    for (size_t i = 0; i < bikes.size(); ++i) bikes[i]->gameObject()->SetActive(int(i) == pageIndex);
    if (BikeItem* bike = Shown()) {
        ChangeState(bike->state);
        return;
    }
    // No cars here (a scene without them, or a refused garage file): nothing to buy or use.
    for (lumo::GameObject* control : {priceObj.Get(), usedBtn.Get(), buyBtn ? buyBtn->gameObject() : nullptr,
                                      useBtn ? useBtn->gameObject() : nullptr})
        if (control) control->SetActive(false);
}

// Changes the controls alone; the caller has already set the item's state and the record. The buy
// button, the use button and the in-use mark exclude one another.
void GaragePanel::ChangeState(CarState state) {
    BikeItem* bike = Shown();
    if (price) price->text = "X" + std::to_string(bike ? bike->price : 0);
    if (priceObj) priceObj->SetActive(state == CarState::Not);
    if (buyBtn) buyBtn->gameObject()->SetActive(state == CarState::Not);
    if (useBtn) useBtn->gameObject()->SetActive(state == CarState::Owned);
    if (usedBtn) usedBtn->SetActive(state == CarState::Used);
}

// Wraps round: with 4 cars, page 3 leads to 0, and PagePrev goes from 0 to 3.
void GaragePanel::PageNext() {
    int count = int(Bikes().size());
    if (count == 0) return;
    pageIndex = pageIndex + 1 >= count ? 0 : pageIndex + 1;
    ShowPage();
    AdShow::AdCom();
}

void GaragePanel::PagePrev() {
    int count = int(Bikes().size());
    if (count == 0) return;
    pageIndex = pageIndex - 1 < 0 ? count - 1 : pageIndex - 1;
    ShowPage();
    AdShow::AdCom();
}

// The item's state changes only after the sale has gone through. The car becomes Owned, not Used,
// so the use button takes the place of the buy button.
void GaragePanel::BuyBike() {
    BikeItem* bike = Shown();
    if (!bike) {
        lumo::Log::Error("GaragePanel: no car on page " + std::to_string(pageIndex));
        return;
    }
    if (bike->state != CarState::Not) return;  // owned already: nothing to sell
    if (!CarRecords().Buy(bike->id, bike->price)) return;  // short of coins: the coin dialog is up
    bike->state = CarState::Owned;
    ChangeCoins();
    ChangeState(CarState::Owned);
}

void GaragePanel::UseBike() {
    BikeItem* bike = Shown();
    if (!bike) {
        lumo::Log::Error("GaragePanel: no car on page " + std::to_string(pageIndex));
        return;
    }
    if (bike->state == CarState::Not) return;  // only a car the player owns goes in use
    // The car in use before drops back to Owned while the ids are gathered. With car 0 in use and
    // car 2 chosen, 0 becomes Owned and 2 Used. Choosing the car already in use demotes it here
    // and restores it below.
    std::vector<int> ids;
    for (BikeItem* other : Bikes()) {
        ids.push_back(other->id);
        if (other->state == CarState::Used) other->state = CarState::Owned;
    }
    CarRecords().Use(ids, bike->id);
    bike->state = CarState::Used;
    ChangeState(CarState::Used);
}

void GaragePanel::Drive() {
    // Released before the load, so no freeze is carried into the drive.
    GameFreeze::ReleaseAll();
    lumo::SceneManager::LoadScene(kFreeDriveScene);
}
