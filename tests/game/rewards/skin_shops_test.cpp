// The character shops with their real layouts and items (content/shops/shops.json) over
// the shell.
#include "game/rewards/skin_shops.h"

#include "content/shops/shop_data.h"
#include "content/ui/shell_layouts.h"
#include "content/ui/character_shop_layouts.h"
#include "engine/prefs/prefs.h"
#include "game/rewards/reward_panels.h"
#include "game/shell/level_panel.h"
#include "tests/game/rewards/rewards_fixture.h"
#include "tests/support/engine_fixture.h"

namespace rewards_test {
namespace {

using lumo::Prefs;

// One skin or wearable list of a shop, as the tests walk it.
struct ShopList {
    const char* panel;    // the panel's type name
    const char* tile;     // the tiles' name, + index
    const char* prefix;   // record key prefix
    const char* current;  // current key
    bool wears;           // ShopPanel's wearables (its tab switched first)
};
constexpr ShopList kShop{"ShopPanel", "skinItems", "RunItemSkin", "CurrentSkinNum", false};
constexpr ShopList kWear{"ShopPanel", "wearItems", "RunItemWear", "CurrentWearNum", true};
constexpr ShopList kSkinShop{"SkinShopPanel", "skinItems", "MorvaItemSkin", "CurrentMorvaSkinNum", false};
constexpr ShopList kUnlockShop{"UnlockSkinShopPanel", "skinItems", "QuillonItemSkin", "CurrentQuillonSkinNum", false};

class SkinShopTest : public RewardTest {
protected:
    void SetUp() override {
        RewardTest::SetUp();
        content::shell::RegisterCharacterShopLayouts();
        std::string error;
        // The shops' content is loaded into data, so expected counts and prices follow it instead
        // of being repeated here. A load error stops the test before a tile index is used.
        auto loaded = content::shops::LoadShops(error);
        ASSERT_TRUE(loaded) << error;
        data = *loaded;
    }

    // An open panel is left as it is, so a test can switch between skins and wearables within
    // ShopPanel. For that panel the tab is clicked on each call, because kShop and kWear share it
    // and the other tab may be showing.
    void OpenShop(const ShopList& s) {
        if (!IsOpen(s.panel)) {
            ui().ShowPanel(s.panel);
            RunFor(1.2);
        }
        if (s.wears) Click("ShopPanel/WearBtn");
        else if (std::string(s.panel) == "ShopPanel") Click("ShopPanel/RoleBtn");
        Frames(1);  // a tab's tiles wire their buttons when first shown
    }
    // Builds the path that Click and Active take, for example ShopPanel/skinItems1/buyBtn for tile
    // 1 of kShop with the child buyBtn.
    std::string Tile(const ShopList& s, int i, const std::string& child = "") {
        std::string path = std::string(s.panel) + "/" + s.tile + std::to_string(i);
        return child.empty() ? path : path + "/" + child;
    }
    size_t Count(const ShopList& s) {
        if (s.wears) return data.wears.size();
        if (std::string(s.panel) == "ShopPanel") return data.shopSkins.size();
        if (std::string(s.panel) == "SkinShopPanel") return data.skinShopSkins.size();
        return data.unlockSkins.size();
    }
    // For lists sold for coins only. kUnlockShop matches neither test and would read
    // skinShopSkins, so it must not be passed in.
    int Price(const ShopList& s, int i) {
        if (s.wears) return data.wears[size_t(i)].price;
        if (std::string(s.panel) == "ShopPanel") return data.shopSkins[size_t(i)].price;
        return data.skinShopSkins[size_t(i)].price;
    }
    // 0 is not owned, 1 is owned and 2 is in use. A missing key reads as 0, the same as an item
    // that was not bought.
    int Record(const ShopList& s, int i) { return Prefs::GetInt(s.prefix + std::to_string(i), 0); }
    // The items in use, in the store and as the tiles show them.
    std::vector<int> InUse(const ShopList& s) {
        std::vector<int> ids;
        for (int i = 0; i < int(Count(s)); ++i)
            if (Record(s, i) == 2) ids.push_back(i);
        return ids;
    }
    std::vector<int> ShownInUse(const ShopList& s) {
        std::vector<int> ids;
        for (int i = 0; i < int(Count(s)); ++i)
            if (Active(Tile(s, i, "UsedBtn"))) ids.push_back(i);
        return ids;
    }
    // The preview's figures shown (by skin id) and its wearables shown (by wear id).
    std::vector<int> Shown(const std::string& parent, const char* prefix, size_t count) {
        std::vector<int> ids;
        for (size_t i = 0; i < count; ++i)
            if (Active(parent + "/" + prefix + std::to_string(i))) ids.push_back(int(i));
        return ids;
    }

    content::shops::ShopsData data;
};

TEST_F(SkinShopTest, AFreshProfileWearsSkinZeroInEveryShopAndNoWearable) {
    Profile(10, 1);
    for (const ShopList& s : {kShop, kSkinShop, kUnlockShop}) {
        SCOPED_TRACE(s.panel);
        OpenShop(s);
        EXPECT_EQ(InUse(s), std::vector<int>{0});
        // The key must be written as an integer, not just read as 0 by default; the -1 below keeps
        // a missing key apart from a stored 0.
        EXPECT_EQ(Prefs::KindOf(s.current), "int");
        EXPECT_EQ(Prefs::GetInt(s.current, -1), 0);
        for (int i = 1; i < int(Count(s)); ++i) EXPECT_EQ(Record(s, i), 0) << i;
        EXPECT_EQ(Shown(std::string(s.panel) + "/stage", "skins", Count(s)), std::vector<int>{0});
    }
    EXPECT_EQ(ShownInUse(kShop), std::vector<int>{0});
    EXPECT_EQ(ShownInUse(kSkinShop), std::vector<int>{0});
    EXPECT_TRUE(Active("UnlockSkinShopPanel/skinItems0/mark"));
    EXPECT_TRUE(Active("UnlockSkinShopPanel/skinItems1/unlockBtn"));

    // Skin prices read "X" + price.
    EXPECT_EQ(TextAt(Tile(kSkinShop, 1, "priceText"))->text, std::string("X").append(std::to_string(Price(kSkinShop, 1))));

    // The loop left all three shops open. The two opened after ShopPanel are hidden, and OpenShop
    // then finds ShopPanel still open and only switches its tab.
    ui().HidePanel<UnlockSkinShopPanel>();
    ui().HidePanel<SkinShopPanel>();
    RunFor(0.6);
    OpenShop(kWear);
    EXPECT_TRUE(InUse(kWear).empty());
    // A skin is chosen by default but a wearable is not, so the current key must be absent, not
    // hold 0, which would mean wearable 0.
    EXPECT_FALSE(Prefs::HasKey("CurrentWearNum"));
    EXPECT_TRUE(ShownInUse(kWear).empty());
    for (int i = 0; i < int(Count(kWear)); ++i) {
        EXPECT_TRUE(Active(Tile(kWear, i, "buyBtn")));
        EXPECT_EQ(TextAt(Tile(kWear, i, "priceText"))->text, std::to_string(Price(kWear, i)));
    }
    EXPECT_TRUE(Shown("ShopPanel/stage/wears", "wears", Count(kWear)).empty());
    EXPECT_FALSE(Active("ShopPanel/RoleForm"));
}

TEST_F(SkinShopTest, BuyingTakesTheExactPriceOrSendsForCoinsAndStoresNothing) {
    MainPanel* main = Menu();
    for (const ShopList& s : {kShop, kWear, kSkinShop}) {
        SCOPED_TRACE(std::string(s.tile).append(" of ").append(s.panel));
        OpenShop(s);
        int price = Price(s, 1);
        // A price of 0 would make the balance below negative and the refusal meaningless.
        ASSERT_GT(price, 0);

        // One coin short: the coin dialog, and the store as it was.
        profile().SetCoins(price - 1);
        std::vector<std::string> keys = Prefs::Keys();
        Click(Tile(s, 1, "buyBtn"));
        EXPECT_TRUE(IsOpen("GetCoinsPanel"));
        EXPECT_EQ(profile().Coins(), price - 1);
        EXPECT_EQ(Prefs::Keys(), keys);
        EXPECT_EQ(Record(s, 1), 0);
        ui().HidePanel<GetCoinsPanel>();
        RunFor(0.6);

        // The exact price: 0 coins left, owned, the use button out.
        profile().SetCoins(price);
        Click(Tile(s, 1, "buyBtn"));
        EXPECT_EQ(profile().Coins(), 0);
        // The -1 default makes a missing key fail here, since the balance of 0 has to be stored.
        EXPECT_EQ(Prefs::GetInt("TestCoins", -1), 0);
        EXPECT_EQ(Record(s, 1), 1);
        EXPECT_FALSE(IsOpen("GetCoinsPanel"));
        EXPECT_TRUE(Active(Tile(s, 1, "UseBtn")));
        EXPECT_FALSE(Active(Tile(s, 1, "buyBtn")));
        EXPECT_FALSE(Active(Tile(s, 1, "priceObj")));
        EXPECT_EQ(TextAt(std::string(s.panel) + "/coins")->text, "0");
        EXPECT_EQ(main->coins->text, "0");
    }
}

TEST_F(SkinShopTest, ASkinTileOfTheShopBuysInTheShopsOwnRecords) {
    OpenShop(kShop);
    // Coins for two items, of which one is bought: the price of item 2 has to remain at the end,
    // so a second charge or a charge for the use would show.
    profile().SetCoins(Price(kShop, 1) + Price(kShop, 2));
    Click(Tile(kShop, 1, "buyBtn"));
    Click(Tile(kShop, 1, "UseBtn"));
    EXPECT_EQ(Record(kShop, 1), 2);
    EXPECT_EQ(Prefs::GetInt("CurrentSkinNum"), 1);
    // rfind with position 0 looks only at the start of the key, so npos means that the key does
    // not begin with Morva, the prefix of SkinShopPanel's item records.
    for (const std::string& key : Prefs::Keys()) EXPECT_EQ(key.rfind("Morva", 0), std::string::npos) << key;
    EXPECT_FALSE(IsOpen("SkinShopPanel"));
    EXPECT_EQ(profile().Coins(), Price(kShop, 2));
}

TEST_F(SkinShopTest, AfterEveryUseExactlyOneItemIsInUseInTheStoreAndOnTheTiles) {
    profile().SetCoins(1000000);
    for (const ShopList& s : {kShop, kWear, kSkinShop}) {
        SCOPED_TRACE(std::string(s.tile).append(" of ").append(s.panel));
        OpenShop(s);
        int last = int(Count(s)) - 1;
        for (int i : {1, last}) Click(Tile(s, i, "buyBtn"));
        // The order goes down to item 0 and back to 1, so an item is used both for the first time
        // and again after it lost its place. Each list ends on 1, which the preview checks after
        // the loop rely on.
        for (int i : {last, 1, 0, 1}) {
            // Skin 0 is owned from the start, but wearable 0 is not and has to be bought before
            // its use button can be clicked.
            if (s.wears && i == 0) Click(Tile(s, 0, "buyBtn"));
            Click(Tile(s, i, "UseBtn"));
            EXPECT_EQ(InUse(s), std::vector<int>{i});
            EXPECT_EQ(ShownInUse(s), std::vector<int>{i});
            EXPECT_EQ(Prefs::GetInt(s.current, -1), i);
            // Every other bought item offers its use button again.
            for (int other : {0, 1, last})
                if (other != i && Record(s, other) == 1) {
                    EXPECT_TRUE(Active(Tile(s, other, "UseBtn"))) << other;
                }
        }
    }
    // The previews follow: the skin in use, and the wearable in use over it.
    EXPECT_EQ(Shown("ShopPanel/stage", "skins", Count(kShop)), std::vector<int>{1});
    EXPECT_EQ(Shown("ShopPanel/stage/wears", "wears", Count(kWear)), std::vector<int>{1});
    EXPECT_EQ(Shown("SkinShopPanel/stage", "skins", Count(kSkinShop)), std::vector<int>{1});
}

// A kill at any save of a purchase or a use leaves the store before or after it, never
// the coins without the skin or two skins in use.
TEST_F(SkinShopTest, APurchaseAndAUseReachTheStoreWhole) {
    const int price = Price(kSkinShop, 2);
    // The starting values must be put in the store before this runs: it drops the profile
    // singleton and opens the panel again, so that nothing from the previous run carries over in
    // them.
    auto reopen = [&] {
        if (IsOpen("SkinShopPanel")) ui().HidePanel<SkinShopPanel>();
        RunFor(0.6);
        BrawnManager::ResetInstanceForTests();
        OpenShop(kSkinShop);
    };
    lumo::test::KillAtEachSave(
        [&] {
            // The 5 extra coins show the exact charge: price + 5 and record 0 before, 5 and record
            // 1 after. Any other pair, such as 5 and 0, is a purchase stored by halves.
            Prefs::SetInt("TestCoins", price + 5);
            reopen();
        },
        [&] { Click(Tile(kSkinShop, 2, "buyBtn")); },
        [&](int kept, int total) {
            std::string file = std::to_string(Prefs::GetInt("TestCoins")) + " " + std::to_string(Record(kSkinShop, 2));
            EXPECT_EQ(file, kept < total ? std::to_string(price + 5) + " 0" : "5 1");
        });
    lumo::test::KillAtEachSave(
        [&] {
            // Skin 0 is in use and skin 2 is owned. Using skin 2 changes three keys, from 21 0 to
            // 12 2; a store cut off between them could read 22 0, with two skins in use, or 11 0,
            // with none.
            Prefs::SetInt("MorvaItemSkin0", 2);
            Prefs::SetInt("CurrentMorvaSkinNum", 0);
            Prefs::SetInt("MorvaItemSkin2", 1);
            reopen();
        },
        [&] { Click(Tile(kSkinShop, 2, "UseBtn")); },
        [&](int kept, int total) {
            std::string file = std::to_string(Record(kSkinShop, 0)) + std::to_string(Record(kSkinShop, 2)) + " " +
                               std::to_string(Prefs::GetInt("CurrentMorvaSkinNum"));
            EXPECT_EQ(file, kept < total ? "21 0" : "12 2");
        });
}

TEST_F(SkinShopTest, WearEquipShowsOnlyOneOfTheFirstFourWearables) {
    struct Case {
        int stored;  // "CurrentWearNum"; -2 for none stored
        int shown;   // -1 for none
    };
    // Objects 4 and 5 exist in the list but stay hidden when their number is stored, so the limit
    // is the first four places and not the length of the list. -2 never reaches the store; that
    // case has no key at all.
    for (Case c : {Case{-2, -1}, Case{-1, -1}, Case{0, 0}, Case{3, 3}, Case{4, -1}, Case{5, -1}}) {
        SCOPED_TRACE(c.stored);
        Prefs::DeleteKey("CurrentWearNum");
        if (c.stored != -2) Prefs::SetInt("CurrentWearNum", c.stored);
        lumo::GameObject* person = lumo::GameObject::Create("person");
        auto* equip = person->AddComponent<WearEquip>();
        std::vector<lumo::GameObject*> wears;
        for (int i = 0; i < 6; ++i) {
            wears.push_back(lumo::GameObject::Create("wear" + std::to_string(i), person->transform()));
            equip->wears.emplace_back(wears.back());
        }
        Frames(1);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(wears[size_t(i)]->ActiveSelf(), i == c.shown) << i;
        lumo::GameObject::Destroy(person);
        Frames(1);
    }
}

TEST_F(SkinShopTest, TheUnlockDialogAsksForTheSkinAndAWatchedVideoUnlocksIt) {
    Profile(10, 3);
    OpenShop(kUnlockShop);
    auto* shop = dynamic_cast<UnlockSkinShopPanel*>(ui().Find("UnlockSkinShopPanel"));
    Click(Tile(kUnlockShop, 2, "unlockBtn"));
    EXPECT_EQ(shop->tempId, 2);
    ASSERT_TRUE(IsOpen("UnlockPanel"));
    RunFor(1.2);
    EXPECT_TRUE(Active("UnlockPanel/skinTexts"));
    EXPECT_FALSE(Active("UnlockPanel/levelTexts"));

    // A failed video changes nothing and the dialog stays to try again.
    std::vector<std::string> keys = Prefs::Keys();
    Click("UnlockPanel/unLockBtn");
    // The name sent with the video tells the dialog's two uses apart: unlockSkin for a skin,
    // unLock for the next level.
    EXPECT_EQ(Sent("TestADShowVideo", "unlockSkin"), 1);
    EXPECT_EQ(Sent("TestADShowVideo", "unLock"), 0);
    Video(false);
    EXPECT_EQ(Sent("ADShowAlert", "Failed to claim skin!"), 1);
    EXPECT_EQ(Prefs::Keys(), keys);
    EXPECT_EQ(Record(kUnlockShop, 2), 0);
    EXPECT_EQ(profile().Levels(), 3);
    EXPECT_TRUE(IsOpen("UnlockPanel"));

    Click("UnlockPanel/unLockBtn");
    Video(true);
    EXPECT_EQ(Record(kUnlockShop, 2), 1);
    // Still 3: a skin video must not fall into the level path and unlock level 4 as well.
    EXPECT_EQ(profile().Levels(), 3);
    EXPECT_EQ(Sent("ADShowAlert", "Congratulations on successfully obtaining a new skin!"), 1);
    RunFor(0.6);
    EXPECT_FALSE(IsOpen("UnlockPanel"));
    EXPECT_FALSE(Active(Tile(kUnlockShop, 2, "unlockBtn")));
    EXPECT_TRUE(Active(Tile(kUnlockShop, 2, "unlockedBtn")));

    // Used: the mark and the preview move to it, one skin in use.
    Click(Tile(kUnlockShop, 2, "unlockedBtn"));
    EXPECT_EQ(InUse(kUnlockShop), std::vector<int>{2});
    EXPECT_EQ(Prefs::GetInt("CurrentQuillonSkinNum"), 2);
    EXPECT_EQ(Shown("UnlockSkinShopPanel/stage", "skins", Count(kUnlockShop)), std::vector<int>{2});
    EXPECT_TRUE(Active(Tile(kUnlockShop, 2, "mark")));
    EXPECT_FALSE(Active(Tile(kUnlockShop, 0, "mark")));
    EXPECT_TRUE(Active(Tile(kUnlockShop, 0, "unlockedBtn")));
}

TEST_F(SkinShopTest, AVideoThatPlayedWhileTheShopClosedStillUnlocksTheSkin) {
    OpenShop(kUnlockShop);
    Click(Tile(kUnlockShop, 3, "unlockBtn"));
    RunFor(1.2);
    Click("UnlockPanel/unLockBtn");
    ui().HidePanel<UnlockPanel>();
    ui().HidePanel<UnlockSkinShopPanel>();
    RunFor(0.6);
    // The answer must find the shop already gone, or the test could pass through an open panel and
    // prove nothing.
    ASSERT_FALSE(IsOpen("UnlockSkinShopPanel"));
    Video(true);
    EXPECT_EQ(Record(kUnlockShop, 3), 1);
    // Opened again, the skin is there to use.
    OpenShop(kUnlockShop);
    EXPECT_TRUE(Active(Tile(kUnlockShop, 3, "unlockedBtn")));
    // Unlocking only makes the skin owned (1); skin 0 stays in use until another is chosen.
    EXPECT_EQ(InUse(kUnlockShop), std::vector<int>{0});
}

TEST_F(SkinShopTest, TheUnlockDialogOpenedAloneStillUnlocksTheNextLevel) {
    Profile(10, 3);
    // No shop has asked for a skin, so the same dialog turns to the next level: 3 becomes 4, and
    // no Quillon record is written.
    ui().ShowPanel<UnlockPanel>();
    RunFor(1.2);
    EXPECT_TRUE(Active("UnlockPanel/levelTexts"));
    EXPECT_FALSE(Active("UnlockPanel/skinTexts"));
    Click("UnlockPanel/unLockBtn");
    EXPECT_EQ(Sent("TestADShowVideo", "unLock"), 1);
    Video(true);
    EXPECT_EQ(profile().Levels(), 4);
    for (const std::string& key : Prefs::Keys()) EXPECT_EQ(key.rfind("Quillon", 0), std::string::npos) << key;
}

TEST_F(SkinShopTest, ACoinVideoPutsTheOpenShopsCountersUp) {
    profile().SetCoins(7);
    OpenShop(kShop);
    // Both shops stay open, since the check is that one grant updates the counter of the other
    // shop as well as the one whose button was clicked.
    OpenShop(kSkinShop);
    Click("SkinShopPanel/GetCoinsBtn");
    RunFor(1.2);
    Click("GetCoinsPanel/freeBtn");
    Video(true);
    std::string coins = std::to_string(7 + GetCoinsPanel::kCoins);
    EXPECT_EQ(TextAt("ShopPanel/coins")->text, coins);
    EXPECT_EQ(TextAt("SkinShopPanel/coins")->text, coins);
}

TEST(ShopDataTest, ARefusedFileNamesTheField) {
    // Valid content with one entry per list; each case breaks one thing in a fresh copy, so the
    // changes don't pile up.
    auto base = [] {
        nlohmann::json skin = {{"name", "A"}, {"nameCh", "甲"}, {"price", 0}, {"shirt", "#112233"},
                               {"trousers", "#112233"}, {"hair", "#112233"}, {"skin", "#112233"}};
        nlohmann::json wear = {{"name", "Cap"}, {"nameCh", "帽"}, {"price", 10}, {"kind", "cap"}, {"color", "#ff0000"}};
        return nlohmann::json{{"shopSkins", {skin}}, {"skinShopSkins", {skin}}, {"unlockSkins", {skin}}, {"wears", {wear}}};
    };
    std::string error;
    // The unchanged content has to pass first, or a refusal below could come from something other
    // than the change.
    ASSERT_TRUE(content::shops::ParseShops(base(), "shops.json", error)) << error;

    struct Case {
        std::function<void(nlohmann::json&)> change;
        const char* error;
    };
    // The refused changes are a first skin that costs 100 instead of 0, an unknown kind, five
    // wearables, and a missing hair colour.
    const Case cases[] = {
        {[](nlohmann::json& j) { j["skinShopSkins"][0]["price"] = 100; }, "shops.json: skinShopSkins[0].price"},
        {[](nlohmann::json& j) { j["wears"][0]["kind"] = "boots"; }, "shops.json: wears[0].kind: unknown kind \"boots\""},
        {[](nlohmann::json& j) { j["wears"] = nlohmann::json::array({j["wears"][0], j["wears"][0], j["wears"][0],
                                                                       j["wears"][0], j["wears"][0]}); },
         "shops.json: wears"},
        {[](nlohmann::json& j) { j["unlockSkins"][0].erase("hair"); }, "shops.json: unlockSkins[0].hair"},
    };
    for (const Case& c : cases) {
        nlohmann::json j = base();
        c.change(j);
        EXPECT_FALSE(content::shops::ParseShops(j, "shops.json", error));
        // Compares the start of the message only, so more text may follow the field. A result of 0
        // means that it begins with the expected words.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

}  // namespace
}  // namespace rewards_test
