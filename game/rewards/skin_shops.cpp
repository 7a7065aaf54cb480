/*
 * Carries a press on a shop tile through to the stored records, then redraws the shop from those
 * records. The tile calls its panel, whose Buy or Use finds the item by its place in the list and
 * hands the item's own id to shop::Records; on success the panel reads the store again and passes
 * the states to the tiles and the current id to the preview. The templates at the top hold the
 * steps the panels share, and each panel supplies its own records. Tiles and previews only mirror
 * the store, so a changed record shows after a RefItem or RefWearItem. Unlocking takes a longer
 * way, through a dialog and a video, and its shop may be gone before the record is written.
 */
#include "game/rewards/skin_shops.h"

#include "engine/prefs/prefs.h"
#include "game/bridge/ad_show.h"
#include "game/bridge/client_ide.h"
#include "game/bridge/client_ide_system.h"
#include "game/rewards/reward_panels.h"
#include "game/shell/bk_music.h"
#include "game/shell/brawn_manager.h"
#include "game/shell/level_panel.h"
#include "game/shell/ui_manager.h"

namespace {

void Show(const lumo::Ref<lumo::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
// Buttons land here and are switched through their game object; the plain overload above takes the
// game objects. Both skip an empty reference, so a layout may leave a part out.
template <class B>
void Show(const lumo::Ref<B>& button, bool shown) {
    if (button) button->gameObject()->SetActive(shown);
}

void ClickSound() { BKMusic::Instance()->PlaySound("Sounds/Button"); }

// The item at place id of a panel's list, or null with an error line.
template <class Item>
Item* ItemAt(const std::vector<lumo::Ref<Item>>& items, int id, const char* panel) {
    // The list's place decides, not the item's own id: a list of 4 takes ids 0 to 3. An empty
    // entry gives null just as 4 or -1 does.
    Item* item = id >= 0 && size_t(id) < items.size() ? items[size_t(id)].Get() : nullptr;
    if (!item) lumo::Log::Error(std::string(panel) + ": 没有物品 " + std::to_string(id));
    return item;
}

// Gathers the items' own ids, skipping empty entries. UseItem passes the whole list to
// Records::Use because putting one item in use also turns over the record of another.
template <class Item>
std::vector<int> Ids(const std::vector<lumo::Ref<Item>>& items) {
    std::vector<int> ids;
    for (const auto& item : items)
        if (item) ids.push_back(item->id);
    return ids;
}

// Sends each tile the state now in the store, which is how a change made through Records becomes
// visible.
template <class Item>
void Refresh(const std::vector<lumo::Ref<Item>>& items, const shop::Records& records) {
    for (const auto& item : items)
        if (item) item->UpdateState(records.Read(item->id));
}

// Init's loading of a skin list: the skin with id 0 starts in use.
template <class Item>
void LoadSkins(const std::vector<lumo::Ref<Item>>& items, const shop::Records& records) {
    for (const auto& item : items) {
        if (!item) continue;
        // Only a record still at 0 is started. Once the player has moved on to skin 3, skin 0
        // holds 1, and opening the shop again must not put it back in use. This comes before
        // UpdateState so that the tile already shows the new state.
        if (item->id == 0 && records.Read(0) == 0) records.StartInUse(0);
        item->UpdateState(records.Read(item->id));
    }
}

// Buys item id of a panel's list; true when bought (the caller refreshes what it shows).
template <class Item>
bool BuyItem(const std::vector<lumo::Ref<Item>>& items, int id, const char* panel, const shop::Records& records) {
    Item* item = ItemAt(items, id, panel);
    // A missing item stops here, before Buy can touch any coins.
    return item && records.Buy(item->id, item->price);
}

// Puts item id of a panel's list in use; true when it is.
template <class Item>
bool UseItem(const std::vector<lumo::Ref<Item>>& items, int id, const char* panel, const shop::Records& records) {
    Item* item = ItemAt(items, id, panel);
    if (!item) return false;
    records.Use(Ids(items), item->id);
    return true;
}

void ShowCoins(const lumo::Ref<lumo::Text>& coins) {
    if (coins) coins->text = std::to_string(BrawnManager::Instance().Coins());
}

void ShowPreview(const lumo::Ref<SkinPreview>& preview, const shop::Records& records) {
    // The default 0 agrees with LoadSkins, where skin 0 is the one that starts in use.
    if (SkinPreview* p = preview.Get()) p->Show(lumo::Prefs::GetInt(records.currentKey, 0));
}

}  // namespace

// ---- item tiles ----

void PricedItem::UpdateState(int s) {
    state = s;
    switch (s) {
        case 0:
            // Each case sets all four parts, since the tile may come from any earlier state and a
            // part left out would keep its old look.
            Show(priceObj, true), Show(buyBtn, true), Show(UseBtn, false), Show(UsedBtn, false);
            break;
        case 1:
            Show(priceObj, false), Show(buyBtn, false), Show(UseBtn, true), Show(UsedBtn, false);
            break;
        case 2:
            Show(priceObj, false), Show(buyBtn, false), Show(UseBtn, false), Show(UsedBtn, true);
            break;
        default:
            break;
    }
}

void SkinItem::Start() {
    if (priceText) priceText->text = std::string("X").append(std::to_string(price));
    lumo::Ref<lumo::GameObject> self(gameObject());
    // The id is copied into the click handlers here, so it has to be set before Start runs; a
    // later change would not reach the buttons.
    const int itemId = id;
    // The shop this tile sits in, looked up at the click: the panel may be made again.
    auto send = [self, itemId](bool buy) {
        lumo::GameObject* tile = self.Get();
        if (!tile) return;
        if (ShopPanel* shop = tile->GetComponentInParent<ShopPanel>()) {
            // A closing ShopPanel swallows the click. Falling through to the lookup below would
            // buy or use the skin shop's item of the same number instead.
            if (shop->IsLeaving()) return;
            buy ? shop->Buy(itemId) : shop->Use(itemId);
            return;
        }
        SkinShopPanel* shop = tile->GetComponentInParent<SkinShopPanel>();
        if (!shop) shop = UIManager::Instance().GetPanel<SkinShopPanel>();
        if (!shop || shop->IsLeaving()) return;
        buy ? shop->Buy(itemId) : shop->Use(itemId);
    };
    if (buyBtn) buyBtn->onClick.AddListener([send] { send(true); });
    if (UseBtn) UseBtn->onClick.AddListener([send] { send(false); });
}

void WearItem::Start() {
    if (priceText) priceText->text = std::to_string(price);
    const int itemId = id;
    // Looked up at every press; null when ShopPanel is not there or is already closing, and the
    // press then does nothing.
    auto shop = [] {
        ShopPanel* panel = UIManager::Instance().GetPanel<ShopPanel>();
        return panel && !panel->IsLeaving() ? panel : nullptr;
    };
    if (buyBtn) buyBtn->onClick.AddListener([shop, itemId] {
        if (ShopPanel* p = shop()) p->BuyWear(itemId);
    });
    if (UseBtn) UseBtn->onClick.AddListener([shop, itemId] {
        if (ShopPanel* p = shop()) p->UseWear(itemId);
    });
}

void UnlockSkinItem::UpdateState(int s) {
    state = s;
    if (s == 0) Show(unlockBtn, true), Show(unlockedBtn, false);
    else if (s == 1) Show(unlockBtn, false), Show(unlockedBtn, true);
}

void UnlockSkinItem::Start() {
    const int itemId = id;
    // The press only opens the question; the record changes later, in UnLockSkin. The sound plays
    // even if no shop took the press.
    if (unlockBtn) unlockBtn->onClick.AddListener([itemId] {
        UnlockSkinShopPanel* shop = UIManager::Instance().GetPanel<UnlockSkinShopPanel>();
        if (shop && !shop->IsLeaving()) shop->UnLock(itemId);
        ClickSound();
    });
}

void WearEquip::Init() {
    for (const auto& wear : wears) Show(wear, false);
    // Wearable 0 is a real one, so -1 has to stand for none. With no stored choice, or a stored 4
    // or more, all stay hidden after the loop above.
    int current = lumo::Prefs::GetInt(ShopPanel::kCurrentWear, -1);
    if (current >= 0 && current < kShown && size_t(current) < wears.size()) Show(wears[size_t(current)], true);
}

void SkinPreview::Show(int current) {
    // The :: is needed because this class's own Show hides the free functions of that name.
    // Entries are matched by place, so a current id past the end of a list leaves that whole list
    // hidden.
    for (size_t i = 0; i < skins.size(); ++i) ::Show(skins[i], int(i) == current);
    for (size_t i = 0; i < marks.size(); ++i) ::Show(marks[i], int(i) == current);
    if (WearEquip* w = wear.Get()) w->Init();
}

// ---- the shops ----

void CharacterShopPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdCom();
}

void CharacterShopPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdHome();
}

// ---- ShopPanel ----

void ShopPanel::Init() {
    ChangeCoins();
    rewards::BindButton(CloseBtn.Get(), "ShopPanel", "CloseBtn", [] { UIManager::Instance().HidePanel<ShopPanel>(); });
    rewards::BindButton(GetCoinsBtn.Get(), "ShopPanel", "GetCoinsBtn",
                        [] { UIManager::Instance().ShowPanel<GetCoinsPanel>(); });
    lumo::Ref<ShopPanel> self(this);
    rewards::BindButton(RoleBtn.Get(), "ShopPanel", "RoleBtn", [self] {
        if (ShopPanel* p = self.Get()) p->ChangeRoleForm();
    });
    rewards::BindButton(WearBtn.Get(), "ShopPanel", "WearBtn", [self] {
        if (ShopPanel* p = self.Get()) p->ChangeWearForm();
    });
    LoadSkins(skinItems, Skins());
    // The wearables are only refreshed, not run through LoadSkins, which would put wearable 0 in
    // use on a first visit.
    RefWearItem();
    ShowPreview(preview, Skins());
}

// The text holds the balance as of this call, so Buy has to call it after the coins are taken.
void ShopPanel::ChangeCoins() { ShowCoins(coins); }

void ShopPanel::ChangeRoleForm() {
    Show(RoleForm, true);
    Show(WearForm, false);
}

void ShopPanel::ChangeWearForm() {
    Show(RoleForm, false);
    Show(WearForm, true);
}

void ShopPanel::Buy(int id) {
    ClickSound();
    // A refused purchase leaves the tiles and the coin text as they are, since no new state needs
    // showing.
    if (!BuyItem(skinItems, id, "ShopPanel", Skins())) return;
    ChangeCoins();
    RefItem();
}

void ShopPanel::Use(int id) {
    ClickSound();
    if (UseItem(skinItems, id, "ShopPanel", Skins())) RefItem();
}

void ShopPanel::BuyWear(int id) {
    if (!BuyItem(wearItems, id, "ShopPanel", Wears())) return;
    ChangeCoins();
    RefWearItem();
}

void ShopPanel::UseWear(int id) {
    if (UseItem(wearItems, id, "ShopPanel", Wears())) RefWearItem();
}

void ShopPanel::RefItem() {
    Refresh(skinItems, Skins());
    ShowPreview(preview, Skins());
}

void ShopPanel::RefWearItem() {
    Refresh(wearItems, Wears());
    // Only the wearable on the preview is redone; the skin shown there does not depend on the wear
    // records.
    if (SkinPreview* p = preview.Get())
        if (WearEquip* w = p->wear.Get()) w->Init();
}

// ---- SkinShopPanel ----

void SkinShopPanel::Init() {
    ChangeCoins();
    rewards::BindButton(CloseBtn.Get(), "SkinShopPanel", "CloseBtn",
                        [] { UIManager::Instance().HidePanel<SkinShopPanel>(); });
    rewards::BindButton(GetCoinsBtn.Get(), "SkinShopPanel", "GetCoinsBtn",
                        [] { UIManager::Instance().ShowPanel<GetCoinsPanel>(); });
    LoadSkins(skinItems, Skins());
    ShowPreview(preview, Skins());
}

void SkinShopPanel::ChangeCoins() { ShowCoins(coins); }

void SkinShopPanel::Buy(int id) {
    ClickSound();
    if (!BuyItem(skinItems, id, "SkinShopPanel", Skins())) return;
    ChangeCoins();
    // Runs after Records has written the purchase, because RefItem takes the tile's new state from
    // the store.
    RefItem();
}

void SkinShopPanel::Use(int id) {
    ClickSound();
    if (UseItem(skinItems, id, "SkinShopPanel", Skins())) RefItem();
}

void SkinShopPanel::RefItem() {
    Refresh(skinItems, Skins());
    ShowPreview(preview, Skins());
}

// ---- UnlockSkinShopPanel ----

void UnlockSkinShopPanel::Init() {
    rewards::BindButton(CloseBtn.Get(), "UnlockSkinShopPanel", "CloseBtn",
                        [] { UIManager::Instance().HidePanel<UnlockSkinShopPanel>(); });
    LoadSkins(skinItems, Skins());
    ShowPreview(preview, Skins());
}

void UnlockSkinShopPanel::UnLock(int id) {
    // Checked before the dialog opens, so the player is not asked about a skin the list does not
    // have.
    if (!ItemAt(skinItems, id, "UnlockSkinShopPanel")) return;
    // One place for one waiting skin: a second UnLock before the video replaces the first.
    tempId = id;
    UnlockPanel* dialog = UIManager::Instance().ShowPanel<UnlockPanel>();
    if (!dialog) return;
    lumo::Ref<UnlockSkinShopPanel> self(this);
    dialog->UnlockInstead([self] {
        if (UnlockSkinShopPanel* shop = self.Get()) shop->UnLockSkin();
        else UIManager::Instance().HidePanel<UnlockPanel>();  // its shop has gone: nothing waits
    });
}

void UnlockSkinShopPanel::UnLockSkin() {
    UnlockSkinItem* item = ItemAt(skinItems, tempId, "UnlockSkinShopPanel");
    if (!item) return;
    // The key is worked out before the video and captured by value, so the callback can write the
    // record without the shop or tempId.
    const std::string key = Skins().Key(item->id);
    lumo::Ref<UnlockSkinShopPanel> self(this);
    ClientIdeSystem::Control(ClientIde::Video, "unlockSkin", true, [self, key](bool success) {
        // A failed video writes nothing and leaves the dialog open.
        if (!success) {
            AdShow::AdAlert("领取皮肤失败!", "Failed to claim skin!");
            return;
        }
        // A skin owned already keeps its record: one in use stays in use.
        if (lumo::Prefs::GetInt(key, 0) == 0) {
            lumo::Prefs::SetInt(key, 1);
            lumo::Prefs::Save();
        }
        // Redrawing needs a living shop, while the dialog and the message below are handled either
        // way.
        if (UnlockSkinShopPanel* shop = self.Get()) shop->RefItem();
        UIManager::Instance().HidePanel<UnlockPanel>();
        AdShow::AdAlert("恭喜成功获得新皮肤!", "Congratulations on successfully obtaining a new skin!");
    });
}

void UnlockSkinShopPanel::Use(int id) {
    if (UseItem(skinItems, id, "UnlockSkinShopPanel", Skins())) RefItem();
}

void UnlockSkinShopPanel::RefItem() {
    Refresh(skinItems, Skins());
    // An unlock writes only the skin's record and not the current key, so the preview stays the
    // same then; it changes after Use.
    ShowPreview(preview, Skins());
}
