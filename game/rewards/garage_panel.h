#pragma once
// The garage: the player pages through the cars standing in the menu scene, one a page,
// buys them with coins and chooses the one in use, which is the car of the free drive.
//
// The cars are BikeItem components on the car models of the menu scene; its MenuScene
// lists them in bikeItems. Each car's record is "RunItemBike" + its id (0 not owned, 1
// owned, 2 owned and in use); "CurrentBikeNum" holds the id of the car in use. Car 0 is
// every player's first car: the first time the garage opens it is stored as in use.
//
// A purchase and its record, and a change of the car in use, each reach the store in one
// file write, so a crash leaves both or neither (never coins gone for nothing, never two
// or no cars in use). Only a car not owned is sold, and only an owned one put in use: a
// button pressed twice in a frame, or a script, never charges twice or takes a car for
// nothing.
//
// The cars stand behind the main menu's picture, so while the garage is open the menu
// (and the shops' hub, when the garage was opened from it) is put away; the back button
// brings the menu back, and the hub over it when it was there.
#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "game/shell/base_panel.h"

class MenuScene;

enum class CarState { Not = 0, Owned = 1, Used = 2 };

// A car of the garage, on its model in the menu scene; id and price come from the scene,
// state from the store when the garage opens.
class BikeItem : public lumo::Component {
public:
    int id = 0;       // 0 is the car every player starts with
    int price = 0;    // coins
    CarState state = CarState::Not;
    bool WantsUpdate() const override { return false; }
};

class GaragePanel : public BasePanel {
public:
    PanelHome Home() const override { return PanelHome::Menu; }
    static constexpr const char* kRecordPrefix = "RunItemBike";
    static constexpr const char* kCurrentKey = "CurrentBikeNum";
    static constexpr const char* kFreeDriveScene = "FreeDrive";

    lumo::Ref<lumo::Text> coins;
    lumo::Ref<lumo::Button> getCoinsBtn;
    lumo::Ref<lumo::Text> price;
    lumo::Ref<lumo::GameObject> priceObj;
    lumo::Ref<lumo::Button> backBtn, prevBtn, nextBtn, buyBtn, useBtn;
    lumo::Ref<lumo::GameObject> usedBtn;   // the mark of the car in use
    lumo::Ref<lumo::Button> driveBtn;      // the free drive, in the car in use
    int pageIndex = 0;
    lumo::Ref<MenuScene> menuScene;        // found by type
    lumo::Selectable* CancelTarget() const override { return backBtn.Get(); }
    lumo::Selectable* DefaultFocus() const override { return nextBtn.Get(); }

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;
    void ChangeCoins();
    // Back to the first car, its state shown and only its model out.
    void InitBike();
    void ChangeState(CarState state);
    void PagePrev();
    void PageNext();
    // Buys the car shown, or opens the free-coin dialog when the coins do not reach its price.
    void BuyBike();
    // Puts the car shown in use.
    void UseBike();
    // The free drive in the car in use.
    void Drive();
    // Back to the main menu (and the hub, when the garage was opened from it).
    void Back();

    // The menu scene's cars, in its order.
    std::vector<BikeItem*> Bikes() const;
    static std::string RecordKey(int id) { return kRecordPrefix + std::to_string(id); }
    // The id of the car in use ("CurrentBikeNum", 0 before the garage ever opened).
    static int CurrentBike();

private:
    // Car 0 owned and in use on a fresh profile, then every car's state from the store.
    void LoadStates();
    void ShowPage();
    BikeItem* Shown() const;
    bool hubWasOpen_ = false;
};
