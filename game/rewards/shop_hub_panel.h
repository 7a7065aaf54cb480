#pragma once
// The shops' hub, opened by the main menu's shop entrance: one button for each shop and
// draw (the garage, skins and wearables, the skin shop, the skins unlocked by video, the
// lucky draw and the nine-grid box). Each opens its panel by name, so a build without one
// of them logs one line when its button is pressed and shows nothing.
//
// The hub steps aside for the panel it opens: it stays open, its card hidden, while the
// shop is up (the shops are dialogs over the menu with a backdrop of their own, and two
// cards would show round each other's edges), and its card is back as soon as the shop
// starts to close, so the player who closes a shop is back at the hub; the hub's close
// button goes back to the main menu. A shop that needs the menu's own scene seen (the
// garage shows the cars standing in it) puts the hub away itself and brings it back.
#include <array>
#include <string>

#include "engine/ui/ui.h"
#include "game/shell/base_panel.h"

class ShopHubPanel : public BasePanel {
public:
    PanelHome Home() const override { return PanelHome::Menu; }

    lumo::Ref<lumo::Button> garageBtn;          // GaragePanel
    lumo::Ref<lumo::Button> shopPanelBtn;       // ShopPanel: skins and wearables
    lumo::Ref<lumo::Button> skinShopBtn;        // SkinShopPanel
    lumo::Ref<lumo::Button> unlockSkinShopBtn;  // UnlockSkinShopPanel
    lumo::Ref<lumo::Button> luckyDrawBtn;       // DrawPanel
    lumo::Ref<lumo::Button> nineGridBtn;        // GirdPanel
    lumo::Ref<lumo::Button> closeBtn;
    lumo::Selectable* CancelTarget() const override { return closeBtn.Get(); }
    lumo::Selectable* DefaultFocus() const override { return garageBtn.Get(); }

    // Each button's field and the panel it opens, in the hub's order.
    struct Entrance {
        lumo::Ref<lumo::Button> ShopHubPanel::*button;
        const char* field;
        const char* panel;
    };
    static const std::array<Entrance, 6> kEntrances;

    void Init() override;
    // Brings the card back once the shop it opened closes.
    void Update() override;
    // Opens the named shop over the hub; nothing while the hub falls out.
    void Open(const std::string& panel);
    // The shop the hub stepped aside for ("" when none).
    const std::string& OpenShop() const { return open_; }

private:
    void ShowCard(bool shown);
    std::string open_;
};
