// The gun shop with its real layout and guns (content/range/guns.json) over the shell.
#include "game/rewards/gun_shop_panel.h"

#include "content/ui/range_layouts.h"
#include "engine/prefs/prefs.h"
#include "game/rewards/image_manage.h"
#include "game/rewards/reward_panels.h"
#include "game/shell/language_manager.h"
#include "game/shell/msg_panel.h"
#include "tests/game/rewards/rewards_fixture.h"

namespace rewards_test {
namespace {

// Checks the shop against the guns it has loaded, taking names, prices and bar values from the gun
// items themselves. Changed gun data therefore needs no new numbers here, as long as there are at
// least two guns and each one after gun 0 has a price.
class GunShopTest : public RewardTest {
protected:
    void SetUp() override {
        RewardTest::SetUp();
        content::shell::RegisterRangeLayouts();
    }
    void TearDown() override {
        // The language is static and would carry over into later tests if a Chinese pass were the
        // last to set it.
        LanguageManager::mLanguage = Language::English;
        RewardTest::TearDown();
    }
    GunShopPanel* Shop() { return Open<GunShopPanel>(); }
    std::string Price() { return TextAt("GunShopPanel/GunPrice")->text; }
    bool BuyShown() { return Active("GunShopPanel/buyBtn"); }
    // A gun's id is its place in gunsItems; at() throws on an id outside the list.
    GunsItem* Gun(GunShopPanel* shop, int id) { return shop->gunsItems.at(size_t(id)).Get(); }
};

TEST_F(GunShopTest, AFreshProfileOwnsGunZeroAndSeesThePriceOfEveryOther) {
    for (Language language : {Language::English, Language::Chinese}) {
        // Set before the shop opens, since the texts of gun 0 are read straight after opening.
        LanguageManager::mLanguage = language;
        bool zh = language == Language::Chinese;
        GunShopPanel* shop = Shop();
        ASSERT_GE(shop->gunsItems.size(), 2u);
        EXPECT_EQ(shop->selectGunId, 0);
        EXPECT_EQ(Price(), zh ? "已拥有" : "Owned");
        EXPECT_FALSE(BuyShown());
        // Opening the shop is enough to record gun 0 as owned; nothing was bought.
        EXPECT_EQ(lumo::Prefs::GetInt("TarnbyGun0", 0), 1);
        EXPECT_EQ(TextAt("GunShopPanel/GunName")->text, zh ? Gun(shop, 0)->nameCh : Gun(shop, 0)->name);
        // Starts at 1 because gun 0 is owned and shows no price.
        for (size_t id = 1; id < shop->gunsItems.size(); ++id) {
            Click("GunShopPanel/GetGun" + std::to_string(id));
            GunsItem* gun = Gun(shop, int(id));
            EXPECT_GT(gun->price, 0);
            EXPECT_EQ(Price(), std::to_string(gun->price) + (zh ? " 金币" : " Coins"));
            EXPECT_TRUE(BuyShown());
            // Only the shown gun's model is out.
            for (size_t other = 0; other < shop->gunsItems.size(); ++other)
                EXPECT_EQ(Gun(shop, int(other))->gameObject()->ActiveSelf(), other == id);
        }
        ui().HidePanel<GunShopPanel>();
        RunFor(1);
    }
}

TEST_F(GunShopTest, BuyingShortOpensTheCoinDialogAndWithEnoughTheGunIsOwned) {
    // The menu is opened first so that its own coin counter exists and can be checked after the
    // purchase.
    MainPanel* main = Menu();
    GunShopPanel* shop = Shop();
    int price = Gun(shop, 1)->price;
    // One coin short is the closest amount that must still be refused.
    profile().SetCoins(price - 1);
    Click("GunShopPanel/GetGun1");
    Click("GunShopPanel/buyBtn");
    EXPECT_TRUE(IsOpen("GetCoinsPanel"));
    EXPECT_EQ(profile().Coins(), price - 1);
    EXPECT_FALSE(GunShopPanel::IsOwned(1));
    EXPECT_TRUE(BuyShown());

    // A watched coin video there puts the shop's counter up too.
    RunFor(1.2);
    Click("GetCoinsPanel/freeBtn");
    Video(true);
    RunFor(0.6);
    EXPECT_EQ(TextAt("GunShopPanel/coins")->text, std::to_string(price - 1 + GetCoinsPanel::kCoins));

    Click("GunShopPanel/buyBtn");
    // The balance was price - 1 + kCoins, and paying the price leaves kCoins - 1, whatever the gun
    // costs.
    EXPECT_EQ(profile().Coins(), GetCoinsPanel::kCoins - 1);
    EXPECT_EQ(lumo::Prefs::GetInt("TarnbyGun1", 0), 1);
    EXPECT_TRUE(GunShopPanel::IsOwned(1));
    EXPECT_EQ(Price(), "Owned");
    EXPECT_FALSE(BuyShown());
    // Shop and menu each have a counter of their own, and both must follow the one balance.
    EXPECT_EQ(TextAt("GunShopPanel/coins")->text, std::to_string(GetCoinsPanel::kCoins - 1));
    EXPECT_EQ(main->coins->text, std::to_string(GetCoinsPanel::kCoins - 1));
    ASSERT_TRUE(IsOpen("MsgPanel"));
    EXPECT_EQ(dynamic_cast<MsgPanel*>(ui().Find("MsgPanel"))->message->text, "Buy item successful!");
    // Shown again, the gun stays the player's.
    shop->GetGun(1);
    EXPECT_EQ(Price(), "Owned");
}

TEST_F(GunShopTest, EveryBarFillsFromZeroToTheShownGunsValue) {
    GunShopPanel* shop = Shop();
    // Listed in the same order as values() below, because the two lists are compared by index.
    auto bars = [&] {
        return std::vector<float>{shop->damageBar->fillAmount, shop->accuracyBar->fillAmount,
                                  shop->fireRateBar->fillAmount, shop->portablityBar->fillAmount,
                                  shop->bulletsBar->fillAmount};
    };
    auto values = [&](int id) {
        GunsItem* g = Gun(shop, id);
        return std::vector<float>{g->Damage, g->Accuracy, g->FireRate, g->Portablity, g->Bullets};
    };
    int last = int(shop->gunsItems.size()) - 1;
    // Moves to another gun and back, so the bars are also seen to restart from zero after they
    // have been full.
    for (int id : {last, 0, last}) {
        shop->GetGun(id);
        // Read before any frame runs: the bars must be emptied by the call itself, not by the
        // first step of the filling.
        for (float fill : bars()) EXPECT_EQ(fill, 0.0f);
        Frames(10);  // a tenth of the way at most
        for (float fill : bars()) EXPECT_LE(fill, 0.11f);
        RunFor(1.8);
        std::vector<float> want = values(id), got = bars();
        // The bars need not land exactly on the value; an end within about a hundredth of it is
        // accepted.
        for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 0.011f) << "gun " << id << " bar " << i;
    }
    // A gun shown while the bars still rise for another ends at its own values.
    shop->GetGun(last);
    // Leaves the first filling unfinished. If it kept running beside the new one, the bars could
    // end at the values of the wrong gun.
    Frames(20);
    shop->GetGun(0);
    RunFor(1.8);
    std::vector<float> want = values(0), got = bars();
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 0.011f) << "bar " << i;
}

TEST_F(GunShopTest, TheItemRowIsLabelledAndPicturedInOrder) {
    Shop();
    auto* row = At("GunShopPanel/ImageManage")->GetComponent<ImageManage>();
    ASSERT_EQ(row->dirs.size(), 10u);
    // The entry carries a number and a dash that the label leaves out: "1-随机汽车" becomes "随机汽车".
    // Entries count from 1 and the text objects from 0.
    EXPECT_EQ(row->dirs[0], "1-随机汽车");
    EXPECT_EQ(TextAt("GunShopPanel/texts0")->text, "随机汽车");
    EXPECT_EQ(TextAt("GunShopPanel/texts8")->text, "手雷*10");
    EXPECT_EQ(TextAt("GunShopPanel/texts9")->text, "子弹无限");
    // Pairs pictures and slots by index, so a row with the right sprites in another order fails.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(row->images[size_t(i)]->GetComponent<lumo::Image>()->sprite, row->imageList[size_t(i)]);
}

TEST_F(GunShopTest, AShortItemRowStopsWithAnError) {
    // Has to exist before the frame below, in which the row fills its labels and reports the gap.
    lumo::LogCapture log;
    auto* row = lumo::GameObject::Create("row")->AddComponent<ImageManage>();
    // Gives the row a single text. Entry 0 is still labelled, and the error names entry 1, the
    // first one missing.
    row->texts.emplace_back(lumo::GameObject::Create("t")->AddComponent<lumo::Text>());
    Frames(1);
    EXPECT_EQ(row->texts[0]->text, "随机汽车");
    EXPECT_TRUE(log.Contains("ImageManage: texts has no entry 1"));
}

}  // namespace
}  // namespace rewards_test
