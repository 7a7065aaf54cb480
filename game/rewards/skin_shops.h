#pragma once
// The character shops: ShopPanel (skins and wearables for coins, what the walker in the
// plaza wears), SkinShopPanel (skins for coins) and UnlockSkinShopPanel (skins for a
// rewarded video), their item tiles, and WearEquip, the wearable on a character.
//
// Every shop keeps its own records in the store: prefix + the item's id holds 0 (not
// owned), 1 (owned) or 2 (in use), and a current key holds the id of the item in use.
// Exactly one skin of a shop is in use; the skin with id 0 starts owned and in use. No
// wearable starts in use.
//
// An operation's id is the item's place in its panel's list; the record key takes that
// item's own id (the layouts give them the same numbers).
//
// One write: a purchase and the coins it takes, or a use and the records it turns over,
// reach the store together (Prefs::Batch), so a crash never leaves coins paid for nothing
// or two items in use.
//
// A skin tile sends its buttons to the shop it sits in. (Sent always to the skin shop, a
// tile of ShopPanel would charge the coins there and own the skin shop's skin of that
// number, leaving ShopPanel's skin unbought.) A tile outside both shops sends them to the
// skin shop, fetched through the panel manager.
//
// A rewarded video that played to the end unlocks its skin even when the shop closed
// while it ran: the player has paid with their time.
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "game/rewards/shop_records.h"
#include "game/shell/base_panel.h"

// ---- item tiles ----

// The fields a priced tile shares: SkinItem and WearItem.
class PricedItem : public lumo::Component {
public:
    int id = 0;
    int price = 0;  // coins
    int state = 0;  // 0 not owned, 1 owned, 2 in use
    lumo::Ref<lumo::GameObject> priceObj;
    lumo::Ref<lumo::Text> priceText;
    lumo::Ref<lumo::Button> buyBtn, UseBtn, UsedBtn;

    // 0: the price and the buy button; 1: only the use button; 2: only the in-use mark;
    // any other value changes nothing shown.
    void UpdateState(int state);
};

class SkinItem : public PricedItem {
public:
    // The price as "X" + price; the buttons to the shop it sits in (see the top).
    void Start() override;
};

class WearItem : public PricedItem {
public:
    // The price alone; the buttons to ShopPanel's wearables.
    void Start() override;
};

class UnlockSkinItem : public lumo::Component {
public:
    int id = 0;
    int state = 0;
    lumo::Ref<lumo::Button> unlockBtn, unlockedBtn;

    // 0: the unlock button; 1: the unlocked one; any other value changes nothing shown.
    void UpdateState(int state);
    // unlockBtn asks UnlockSkinShopPanel to unlock this skin, then the click sound.
    void Start() override;
};

// Shows the wearable in use (ShopPanel's "CurrentWearNum") on a character: one of the
// first four entries of wears, or none.
class WearEquip : public lumo::Component {
public:
    static constexpr int kShown = 4;  // entries past the fourth are never shown
    std::vector<lumo::Ref<lumo::GameObject>> wears;
    void Init();
    void Start() override { Init(); }
};

// A shop's preview character: the skin in use, and a mark on the tile in use. skins and
// marks go by item id; either may be shorter or empty.
class SkinPreview : public lumo::Component {
public:
    std::vector<lumo::Ref<lumo::GameObject>> skins;
    std::vector<lumo::Ref<lumo::GameObject>> marks;
    lumo::Ref<WearEquip> wear;  // the wearable on the preview (ShopPanel's)
    void Show(int current);
    bool WantsUpdate() const override { return false; }
};

// ---- the shops ----

// What the three shops share: their show and hide with the ad hooks.
class CharacterShopPanel : public BasePanel {
public:
    PanelHome Home() const override { return PanelHome::Menu; }
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;
};

class ShopPanel : public CharacterShopPanel {
public:
    static constexpr const char* kSkinPrefix = "RunItemSkin";
    static constexpr const char* kCurrentSkin = "CurrentSkinNum";
    static constexpr const char* kWearPrefix = "RunItemWear";
    static constexpr const char* kCurrentWear = "CurrentWearNum";

    lumo::Ref<lumo::Text> coins;
    lumo::Ref<lumo::Button> CloseBtn, RoleBtn, WearBtn, GetCoinsBtn;
    lumo::Ref<lumo::GameObject> RoleForm, WearForm;  // the skins' and the wearables' tabs
    std::vector<lumo::Ref<SkinItem>> skinItems;
    std::vector<lumo::Ref<WearItem>> wearItems;
    std::string SaveSkinName = kSkinPrefix;
    std::string SaveWearName = kWearPrefix;
    lumo::Ref<SkinPreview> preview;
    lumo::Selectable* CancelTarget() const override { return CloseBtn.Get(); }
    lumo::Selectable* DefaultFocus() const override { return RoleBtn.Get(); }

    void Init() override;
    void ChangeCoins();
    void ChangeBrawn() {}
    void ChangeRoleForm();
    void ChangeWearForm();
    void Buy(int id);
    void Use(int id);
    void BuyWear(int id);
    void UseWear(int id);
    void RefItem();
    void RefWearItem();

private:
    shop::Records Skins() const { return {SaveSkinName, kCurrentSkin}; }
    shop::Records Wears() const { return {SaveWearName, kCurrentWear}; }
};

class SkinShopPanel : public CharacterShopPanel {
public:
    static constexpr const char* kSkinPrefix = "MorvaItemSkin";
    static constexpr const char* kCurrentSkin = "CurrentMorvaSkinNum";

    lumo::Ref<lumo::Text> coins;
    lumo::Ref<lumo::Button> CloseBtn, GetCoinsBtn;
    std::vector<lumo::Ref<SkinItem>> skinItems;
    std::string SaveSkinName = kSkinPrefix;
    std::string SaveCurrentSkinName = kCurrentSkin;
    lumo::Ref<SkinPreview> preview;
    lumo::Selectable* CancelTarget() const override { return CloseBtn.Get(); }
    lumo::Selectable* DefaultFocus() const override { return GetCoinsBtn.Get(); }

    void Init() override;
    void ChangeCoins();
    void Buy(int id);
    void Use(int id);
    void RefItem();

private:
    shop::Records Skins() const { return {SaveSkinName, SaveCurrentSkinName}; }
};

class UnlockSkinShopPanel : public CharacterShopPanel {
public:
    static constexpr const char* kSkinPrefix = "QuillonItemSkin";
    static constexpr const char* kCurrentSkin = "CurrentQuillonSkinNum";

    lumo::Ref<lumo::Button> CloseBtn;
    std::vector<lumo::Ref<UnlockSkinItem>> skinItems;
    std::string SaveSkinName = kSkinPrefix;
    std::string SaveCurrentSkinName = kCurrentSkin;
    int tempId = 0;  // the skin waiting for its video
    lumo::Ref<SkinPreview> preview;
    lumo::Selectable* CancelTarget() const override { return CloseBtn.Get(); }
    lumo::Selectable* DefaultFocus() const override { return CloseBtn.Get(); }

    void Init() override;
    // Keeps id waiting and asks in the unlock dialog, whose button then runs UnLockSkin.
    void UnLock(int id);
    // Rewarded video "unlockSkin" for the skin waiting.
    void UnLockSkin();
    void Use(int id);
    void RefItem();

private:
    shop::Records Skins() const { return {SaveSkinName, SaveCurrentSkinName}; }
};
