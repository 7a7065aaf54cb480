#pragma once
// The gun shop: one gun at a time, with its model, name, price and five attribute bars,
// sold for coins. Gun 0 is every player's from the start; the others are bought once and
// kept in the store under "TarnbyGun" + the gun's number (1 when owned). A player short of
// coins is sent to the free-coin dialog.
//
// The bars fill from empty to the gun's values at one hundredth every hundredth of a second
// of game time, each time a gun is shown. Showing another gun while the bars still fill
// stops the fills under way, so every bar ends at the shown gun's value.
//
// It lives in the scenes that open it (the target range), on the panel canvas.
#include <string>
#include <vector>

#include "engine/time/time.h"
#include "engine/ui/ui.h"
#include "game/shell/base_panel.h"

// A gun model in the shop; all but state come from the layout.
class GunsItem : public lumo::Component {
public:
    int id = 0;            // its place in the shop's gun list
    std::string name;      // English
    std::string nameCh;    // Chinese
    int price = 0;         // coins
    int state = 0;         // 1 owned (read from the store when shown)
    float Damage = 0, Accuracy = 0, FireRate = 0, Portablity = 0, Bullets = 0;  // 0..1, the bars
    bool WantsUpdate() const override { return false; }
};

class GunShopPanel : public BasePanel {
public:
    PanelHome Home() const override { return PanelHome::Level; }
    static constexpr const char* kSaveGunName = "TarnbyGun";
    static constexpr float kFillStep = 0.01f;  // of a bar, every kFillStep seconds of game time

    std::vector<lumo::Ref<GunsItem>> gunsItems;
    lumo::Ref<lumo::Button> buyBtn, coinsBtn, closeBtn;
    lumo::Ref<lumo::Text> GunName, GunPrice, coins;
    lumo::Ref<lumo::Image> damageBar, accuracyBar, fireRateBar, portablityBar, bulletsBar;
    std::string saveGunName = kSaveGunName;
    int selectGunId = 0;
    lumo::Selectable* CancelTarget() const override { return closeBtn.Get(); }
    lumo::Selectable* DefaultFocus() const override { return buyBtn.Get(); }

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;
    // Shows gun id: its model, name, bars, and price or "Owned".
    void GetGun(int id);
    // Buys gun id, or opens the free-coin dialog when the coins do not reach its price.
    void BuyGun(int id);
    void ChangeCoins();
    // Fills img from 0 to amount (a timed routine on game time).
    lumo::Routine SetFiller(lumo::Ref<lumo::Image> img, float amount);

    // Whether the player owns gun id: gun 0 always, another once bought.
    static bool IsOwned(int id);
    static std::string SaveKey(int id) { return kSaveGunName + std::to_string(id); }

private:
    GunsItem* Gun(int id) const;
    std::vector<lumo::RoutineHandle> fills_;
};
