/*
 * Shows one gun at a time and sells it for coins. GetGun is the centre: opening the panel and
 * finishing a purchase both go through it, and it rereads ownership from the store, restarts the
 * bar fills and sets price and buy button. BuyGun therefore has to write the store before calling
 * it. selectGunId links the shown gun to the buy button.
 */
#include "game/rewards/gun_shop_panel.h"

#include "engine/prefs/prefs.h"
#include "game/bridge/ad_show.h"
#include "game/rewards/reward_panels.h"
#include "game/shell/brawn_manager.h"
#include "game/shell/msg_panel.h"
#include "game/shell/ui_manager.h"

bool GunShopPanel::IsOwned(int id) { return id == 0 || lumo::Prefs::GetInt(SaveKey(id), 0) == 1; }

void GunShopPanel::Init() {
    GetGun(0);
    ChangeCoins();
    lumo::Ref<GunShopPanel> self(this);
    rewards::BindButton(coinsBtn.Get(), "GunShopPanel", "coinsBtn", [] { UIManager::Instance().ShowPanel<GetCoinsPanel>(); });
    rewards::BindButton(closeBtn.Get(), "GunShopPanel", "closeBtn", [] { UIManager::Instance().HidePanel<GunShopPanel>(); });
    // The gun number is read when the button is pressed, so the purchase is for whichever gun is
    // on show then.
    rewards::BindButton(buyBtn.Get(), "GunShopPanel", "buyBtn", [self] {
        if (GunShopPanel* p = self.Get(); p && !p->IsLeaving()) p->BuyGun(p->selectGunId);
    });
}

void GunShopPanel::ShowPanel() {
    BasePanel::ShowPanel();
    // Reopening goes back to gun 0 and rereads the balance, which may have changed while the panel
    // was closed.
    GetGun(0);
    ChangeCoins();
    AdShow::AdCom();
}

void GunShopPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdHome();
}

GunsItem* GunShopPanel::Gun(int id) const {
    for (const lumo::Ref<GunsItem>& gun : gunsItems)
        if (gun && gun->id == id) return gun.Get();
    return nullptr;
}

void GunShopPanel::GetGun(int id) {
    // An unknown number returns before anything is touched, so the previous gun stays shown and
    // selected.
    GunsItem* gun = Gun(id);
    if (!gun) {
        lumo::Log::Error("GunShopPanel: no gun " + std::to_string(id));
        return;
    }
    selectGunId = id;
    for (const lumo::Ref<GunsItem>& g : gunsItems)
        if (g) g->gameObject()->SetActive(g.Get() == gun);
    if (GunName) GunName->text = AdShow::AdFanYi(gun->nameCh, gun->name);

    // Fills still running for the gun shown before would go on raising the same bars.
    for (lumo::RoutineHandle& fill : fills_) StopRoutine(fill);
    fills_.clear();
    const std::pair<lumo::Image*, float> bars[] = {{damageBar.Get(), gun->Damage},
                                                   {accuracyBar.Get(), gun->Accuracy},
                                                   {fireRateBar.Get(), gun->FireRate},
                                                   {portablityBar.Get(), gun->Portablity},
                                                   {bulletsBar.Get(), gun->Bullets}};
    for (const auto& [bar, amount] : bars)
        if (bar) fills_.push_back(StartRoutine(SetFiller(bar, amount)));

    const std::string key = SaveKey(id);
    gun->state = lumo::Prefs::GetInt(key, 0);
    // Gun 0 is written to the store as owned whenever it is shown, so its key agrees with IsOwned,
    // which does not read the store for it.
    if (id == 0) {
        gun->state = 1;
        lumo::Prefs::SetInt(key, 1);
        lumo::Prefs::Save();
    }
    bool owned = gun->state == 1;
    if (GunPrice)
        GunPrice->text = owned ? AdShow::AdFanYi("已拥有", "Owned")
                               : std::to_string(gun->price) + AdShow::AdFanYi(" 金币", " Coins");
    // BuyGun charges for any gun it is given, so an owned gun must not offer the button.
    if (buyBtn) buyBtn->gameObject()->SetActive(!owned);
}

// The test precedes each step, so an amount between two steps, such as 0.755, ends near 0.76. The
// image is checked again after the wait because it may have gone meanwhile.
lumo::Routine GunShopPanel::SetFiller(lumo::Ref<lumo::Image> img, float amount) {
    if (!img) co_return;
    img->SetFillAmount(0);
    while (img && img->fillAmount < amount) {
        co_await lumo::WaitForSeconds{kFillStep};
        if (img) img->SetFillAmount(img->fillAmount + kFillStep);
    }
}

void GunShopPanel::BuyGun(int id) {
    GunsItem* gun = Gun(id);
    if (!gun) {
        lumo::Log::Error("GunShopPanel: no gun " + std::to_string(id));
        return;
    }
    BrawnManager& profile = BrawnManager::Instance();
    // A balance equal to the price is enough: 500 coins buy a gun at 500, while 499 open the
    // dialog and change nothing.
    if (profile.Coins() < gun->price) {
        UIManager::Instance().ShowPanel<GetCoinsPanel>();
        return;
    }
    profile.DelCoins(gun->price);
    lumo::Prefs::SetInt(SaveKey(id), 1);
    lumo::Prefs::Save();
    // Rereads the mark just written, which turns the price into the owned label and hides the buy
    // button.
    GetGun(id);
    ChangeCoins();
    rewards::RefreshMainCoins();
    if (MsgPanel* msg = UIManager::Instance().ShowPanel<MsgPanel>())
        if (msg->message) msg->message->text = AdShow::AdFanYi("购买商品成功!", "Buy item successful!");
}

void GunShopPanel::ChangeCoins() {
    if (coins) coins->text = std::to_string(BrawnManager::Instance().Coins());
}
