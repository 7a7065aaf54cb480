/*
 * Opens panels by name from a table of buttons and hides its own card while one of them is up.
 * Open stores the name in open_; Update looks that panel up until it is missing or leaving, then
 * clears the name and shows the card. An empty open_ means there is nothing to wait for.
 */
#include "game/rewards/shop_hub_panel.h"

#include "game/rewards/reward_panels.h"
#include "game/shell/ui_manager.h"

const std::array<ShopHubPanel::Entrance, 6> ShopHubPanel::kEntrances = {{
    {&ShopHubPanel::garageBtn, "garageBtn", "GaragePanel"},
    {&ShopHubPanel::shopPanelBtn, "shopPanelBtn", "ShopPanel"},
    {&ShopHubPanel::skinShopBtn, "skinShopBtn", "SkinShopPanel"},
    {&ShopHubPanel::unlockSkinShopBtn, "unlockSkinShopBtn", "UnlockSkinShopPanel"},
    {&ShopHubPanel::luckyDrawBtn, "luckyDrawBtn", "DrawPanel"},
    {&ShopHubPanel::nineGridBtn, "nineGridBtn", "GirdPanel"},
}};

void ShopHubPanel::Init() {
    lumo::Ref<ShopHubPanel> self(this);
    rewards::BindButton(closeBtn.Get(), "ShopHubPanel", "closeBtn", [] { UIManager::Instance().HidePanel<ShopHubPanel>(); });
    for (const Entrance& entrance : kEntrances) {
        std::string panel = entrance.panel;
        rewards::BindButton((this->*entrance.button).Get(), "ShopHubPanel", entrance.field, [self, panel] {
            if (ShopHubPanel* hub = self.Get()) hub->Open(panel);
        });
    }
}

void ShopHubPanel::Open(const std::string& panel) {
    if (IsLeaving()) return;
    // When the panel cannot be shown, open_ and the card stay untouched, so the hub remains
    // usable.
    if (!UIManager::Instance().ShowPanel(panel)) return;
    open_ = panel;
    ShowCard(false);
}

void ShopHubPanel::Update() {
    if (open_.empty()) return;
    BasePanel* shop = UIManager::Instance().Find(open_);
    if (shop && !shop->IsLeaving()) return;
    // Cleared so that the next Update returns early.
    open_.clear();
    ShowCard(true);
}

void ShopHubPanel::ShowCard(bool shown) {
    if (lumo::RectTransform* form = formTransForm.Get()) form->gameObject()->SetActive(shown);
}
