// The shops' hub with its real layout, from the main menu's shop entrance.
#include "game/rewards/shop_hub_panel.h"

#include <utility>

#include "content/ui/shop_layouts.h"
#include "engine/assets/assets.h"
#include "game/shell/main_panel.h"
#include "tests/game/rewards/rewards_fixture.h"

namespace rewards_test {
namespace {

// Each hub button and the panel it opens, by the names tools and scripts use.
constexpr const char* kHub[][2] = {
    {"garageBtn", "GaragePanel"},       {"shopPanelBtn", "ShopPanel"},  {"skinShopBtn", "SkinShopPanel"},
    {"unlockSkinShopBtn", "UnlockSkinShopPanel"}, {"luckyDrawBtn", "DrawPanel"}, {"nineGridBtn", "GirdPanel"},
};

// Stands in for shop I, which other parts of the game build.
template <int I>
struct StandIn : BasePanel {
    static constexpr const char* kPanelName = kHub[I][1];
    void Init() override {}
};

template <int... I>
void RegisterStandIns(std::integer_sequence<int, I...>) {
    (RegisterPanelLayout<StandIn<I>>([](StandIn<I>&) {}), ...);
}

class ShopHubTest : public RewardTest {
protected:
    void SetUp() override {
        RewardTest::SetUp();
        content::shell::RegisterShopLayouts();
    }
    ShopHubPanel* Hub() {
        Menu();
        RunFor(1.4);
        Click("MainPanel/shopBtn");
        RunFor(1.2);
        return dynamic_cast<ShopHubPanel*>(ui().Find("ShopHubPanel"));
    }
};

TEST_F(ShopHubTest, EveryButtonOpensItsShopAndTheHubIsThereAgainWhenItCloses) {
    ASSERT_NE(Hub(), nullptr);
    // A shop this build lacks (if any): one log line, and the hub stays as it was.
    for (const auto& [button, panel] : kHub) {
        if (lumo::Assets::HasPrefab(std::string("UI/") + panel)) continue;
        Click(std::string("ShopHubPanel/") + button);
        Frames(2);
        EXPECT_FALSE(IsOpen(panel));
        EXPECT_TRUE(Active(std::string("ShopHubPanel/") + button));
        break;
    }

    // The layouts register once for the whole program, so the stand-ins come after.
    RegisterStandIns(std::make_integer_sequence<int, 6>{});
    for (const auto& [button, panel] : kHub) {
        SCOPED_TRACE(button);
        Click(std::string("ShopHubPanel/") + button);
        Frames(2);
        EXPECT_TRUE(IsOpen(panel));
        // The hub stays, its card out of the way, and is back as the shop starts to close.
        EXPECT_TRUE(IsOpen("ShopHubPanel"));
        EXPECT_FALSE(Active(std::string("ShopHubPanel/") + button));
        ui().HidePanel(panel);
        Frames(1);
        EXPECT_TRUE(Active(std::string("ShopHubPanel/") + button));
        RunFor(1.2);
        EXPECT_FALSE(IsOpen(panel));
        EXPECT_TRUE(Active(std::string("ShopHubPanel/") + button));
    }
    Click("ShopHubPanel/closeBtn");
    RunFor(1.2);
    EXPECT_FALSE(IsOpen("ShopHubPanel"));
    EXPECT_TRUE(Active("MainPanel/playBtn"));
}

}  // namespace
}  // namespace rewards_test
