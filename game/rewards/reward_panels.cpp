/*
 * Runs three dialogs that each trade a rewarded video for a grant, and holds the small helpers for
 * the menu's counters and for button wiring. A press goes from the bound listener through an
 * IsLeaving check to ClientIdeSystem::Control, and the answer comes back as a bool. On success the
 * profile in BrawnManager changes first, then the visible counters or the tips panel follow.
 * Showing a dialog calls AdCom and hiding it calls AdHome, so the two overrides must stay paired.
 */
#include "game/rewards/reward_panels.h"

#include "engine/core/core.h"
#include "engine/prefs/prefs.h"
#include "game/bridge/ad_show.h"
#include "game/bridge/client_ide.h"
#include "game/bridge/client_ide_system.h"
#include "game/rewards/garage_panel.h"
#include "game/rewards/gun_shop_panel.h"
#include "game/rewards/skin_shops.h"
#include "game/shell/bk_music.h"
#include "game/shell/brawn_manager.h"
#include "game/shell/main_panel.h"
#include "game/shell/tips_panel.h"
#include "game/shell/ui_manager.h"

namespace rewards {

namespace {
// Null when nothing is found under the menu's type name or when the object found is of another
// type. dynamic_cast passes a null pointer through, so one test in the caller covers both cases.
MainPanel* LiveMainPanel() {
    return dynamic_cast<MainPanel*>(UIManager::Instance().Find(PanelTypeName<MainPanel>()));
}
}  // namespace

void RefreshMainCoins() {
    if (MainPanel* main = LiveMainPanel()) main->ChangeCoins();
}

void RefreshMainBrawns() {
    if (MainPanel* main = LiveMainPanel()) main->ChangeBrawn();
}

// The two names serve only the error line. A dialog with one unlinked button logs it and still
// gets its other buttons bound, because the caller simply goes on to the next call.
void BindButton(lumo::Button* button, const char* panel, const char* what, std::function<void()> action) {
    if (!button) {
        lumo::Log::Error(std::string(panel) + " 缺少按钮: " + what);
        return;
    }
    // The listener owns the action from here on, with everything the action captured. That is why
    // the callers capture a lumo::Ref to the panel and test it at the press, not a bare this.
    button->onClick.AddListener([action = std::move(action)] {
        action();
        BKMusic::Instance()->PlaySound("Sounds/Button");
    });
}

}  // namespace rewards

// ---- free coins ----

void GetCoinsPanel::Init() {
    lumo::Ref<GetCoinsPanel> self(this);
    rewards::BindButton(noBtn.Get(), "GetCoinsPanel", "noBtn", [] { UIManager::Instance().HidePanel<GetCoinsPanel>(); });
    rewards::BindButton(freeBtn.Get(), "GetCoinsPanel", "freeBtn", [self] {
        // A press while the dialog is already closing must not start a video.
        if (GetCoinsPanel* p = self.Get(); p && !p->IsLeaving()) p->GetCoins();
    });
}

void GetCoinsPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdCom();
}

void GetCoinsPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdHome();
}

// OnVideo is static, so the pending request carries no pointer to this dialog and the answer can
// be handled after the dialog is gone.
void GetCoinsPanel::GetCoins() { ClientIdeSystem::Control(ClientIde::Video, "Coins", true, &GetCoinsPanel::OnVideo); }

void GetCoinsPanel::OnVideo(bool success) {
    if (!success) {
        AdShow::AdAlert("领取金币失败!", "Failed to collect coins!");
        return;
    }
    // The ChangeCoins calls below carry no amount, so the profile has to hold the new total before
    // they run.
    BrawnManager::Instance().AddCoins(kCoins);
    rewards::RefreshMainCoins();
    // The shops' coin texts follow when they are open.
    UIManager& ui = UIManager::Instance();
    if (auto* shop = dynamic_cast<GunShopPanel*>(ui.Find(PanelTypeName<GunShopPanel>()))) shop->ChangeCoins();
    if (auto* garage = dynamic_cast<GaragePanel*>(ui.Find(PanelTypeName<GaragePanel>()))) garage->ChangeCoins();
    if (auto* shop = dynamic_cast<ShopPanel*>(ui.Find(PanelTypeName<ShopPanel>()))) shop->ChangeCoins();
    if (auto* shop = dynamic_cast<SkinShopPanel*>(ui.Find(PanelTypeName<SkinShopPanel>()))) shop->ChangeCoins();
    UIManager::Instance().HidePanel<GetCoinsPanel>();
    // The amount is written out in both texts and does not follow kCoins; change them together.
    AdShow::AdAlert("恭喜成功领取2000金币!", "Congratulations on successfully get 2000 coins!");
}

// ---- free brawns ----

void BrawnPanel::Init() {
    lumo::Ref<BrawnPanel> self(this);
    rewards::BindButton(noBtn.Get(), "BrawnPanel", "noBtn", [] { UIManager::Instance().HidePanel<BrawnPanel>(); });
    rewards::BindButton(freeBtn.Get(), "BrawnPanel", "freeBtn", [self] {
        if (BrawnPanel* p = self.Get(); p && !p->IsLeaving()) p->GetBrawn();
    });
}

void BrawnPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdCom();
}

void BrawnPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdHome();
}

void BrawnPanel::GetBrawn() { ClientIdeSystem::Control(ClientIde::Video, "Brawns", true, &BrawnPanel::OnVideo); }

// Depends on no panel instance, like its coin counterpart. This dialog can also be open in a
// level, where RefreshMainBrawns finds no menu and does nothing.
void BrawnPanel::OnVideo(bool success) {
    if (!success) {
        AdShow::AdAlert("领取体力失败!", "Failed to collect brawns!");
        return;
    }
    BrawnManager::Instance().AddBrawns(kBrawns);
    rewards::RefreshMainBrawns();
    UIManager::Instance().HidePanel<BrawnPanel>();
    AdShow::AdAlert("恭喜成功领取10体力!", "Congratulations on successfully get 10 brawns!");
}

// ---- gift pack ----

void PackPanel::Init() {
    lumo::Ref<PackPanel> self(this);
    rewards::BindButton(closeBtn.Get(), "PackPanel", "closeBtn", [] { UIManager::Instance().HidePanel<PackPanel>(); });
    rewards::BindButton(getPackBtn.Get(), "PackPanel", "getPackBtn", [self] {
        if (PackPanel* p = self.Get(); p && !p->IsLeaving()) p->GetPackReward();
    });
    RefreshGetButton();
}

void PackPanel::ShowPanel() {
    BasePanel::ShowPanel();
    RefreshGetButton();
    AdShow::AdCom();
}

void PackPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdHome();
}

// Runs at Init, at each show and after a grant, because the taken flag lives in the profile and
// the panel keeps no copy of it.
void PackPanel::RefreshGetButton() {
    if (getPackBtn) getPackBtn->gameObject()->SetActive(!BrawnManager::Instance().IsGetPack());
}

void PackPanel::GetPackReward() {
    lumo::Log::Info("获得礼包");
    lumo::Ref<PackPanel> self(this);
    // The answer captures the panel, unlike in the other two dialogs: while it lives, its
    // itemSprite goes to the tips panel and its button has to be hidden.
    ClientIdeSystem::Control(ClientIde::Video, "GetPackItem", true, [self](bool success) {
        if (!success) {
            AdShow::AdAlert("获得礼包奖励失败!", "Failed to obtain Package!");
            return;
        }
        PackPanel* p = self.Get();
        if (!p) {
            // Closed while the video played: the pack is still the player's.
            GrantPack();
            // No tips panel opens on this path, so the refresh that its callback would do is done
            // here.
            rewards::RefreshMainBrawns();
            return;
        }
        p->GetAllReward();
        p->RefreshGetButton();
    });
}

// Static, so that the answer can grant with no panel left. The batch lasts until the function
// returns and must enclose both profile calls.
void PackPanel::GrantPack() {
    // The brawns and the taken flag in one write: a crash between them would give the
    // pack again.
    lumo::Prefs::Batch together;
    BrawnManager& bm = BrawnManager::Instance();
    bm.AddBrawns(kBrawns);
    bm.GetPack();
}

// Grants before the tips panel is asked for, so the pack does not depend on that panel appearing.
// The menu's counters wait for the callback handed to UpdateContext.
void PackPanel::GetAllReward() {
    GrantPack();
    UIManager& ui = UIManager::Instance();
    ui.ShowPanel<TipsPanel>();
    if (TipsPanel* tips = ui.GetPanel<TipsPanel>())
        tips->UpdateContext(AdShow::AdFanYi("大礼包", "Gift Pack"), itemSprite, [] {
            rewards::RefreshMainBrawns();
            rewards::RefreshMainCoins();
        });
}
