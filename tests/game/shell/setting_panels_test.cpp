#include "game/shell/exit_panel.h"
#include "game/shell/logout_panel.h"
#include "game/shell/probability_panel.h"
#include "game/shell/setting_panel.h"
#include "game/shell/sidebar_panel.h"
#include "game/shell/bk_music.h"
#include "game/shell/language_manager.h"
#include "tests/game/shell/shell_flow_fixture.h"

namespace shell_flow_test {
namespace {

class SettingPanelsTest : public FlowTest {
protected:
    void TearDown() override {
        LanguageManager::mLanguage = Language::English;
        FlowTest::TearDown();
    }
    // Answers every channel request made so far with config.
    void AnswerChannel(const std::string& config) {
        int pending = int(ClientIdeMessage::Instance()->ActionCh.size());
        for (int i = 0; i < pending; ++i) ScriptedTransport::Reply("callChannel", config);
        Frames(1);
    }
    SettingPanel* OpenSettings() {
        SettingPanel* p = ui().ShowPanel<SettingPanel>();
        Frames(1);  // Init asks the channel
        RunFor(0.5);
        return p;
    }
    int ClickSounds() {
        int n = 0;
        for (lumo::GameObject* go : lumo::GameObject::FindGameObjectsWithTag("TempSounds"))
            n += go->name() == "SoundTemp_Sounds/Button" && !go->IsDestroying();
        return n;
    }
};

TEST_F(SettingPanelsTest, TheChannelDecidesTheMailLineLogoutAndAudioButtons) {
    struct Case {
        const char* config;
        Language language;
        bool logout, mail;
        const char* mailText;
        bool audio;
    };
    const Case cases[] = {
        {R"({"channelName":"oppo_rpk","showMail":true,"mail":"a@b.cn","showLogout":true})", Language::English, true,
         true, "Email:a@b.cn", false},
        {R"({"channelName":"vivo","showMail":true,"mail":"k@v.cn","showLogout":false})", Language::Chinese, false, true,
         "客服邮箱:k@v.cn", true},
        {R"({"channelName":"oppo","showMail":false})", Language::English, false, false, "Email:", false},
        {R"({"channelName":"huawei","showLogout":true})", Language::English, true, false, "Email:", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        LanguageManager::mLanguage = c.language;
        OpenSettings();
        // Until the channel answers, the layout's visibility holds.
        EXPECT_FALSE(Active("SettingPanel/logoutBtn"));
        EXPECT_TRUE(Active("SettingPanel/musicOpenBtn"));
        AnswerChannel(c.config);
        EXPECT_EQ(Active("SettingPanel/logoutBtn"), c.logout);
        EXPECT_EQ(Active("SettingPanel/email"), c.mail);
        EXPECT_EQ(TextAt("SettingPanel/email")->text, c.mailText);
        // Quit stands in the middle when it is alone, beside logout otherwise.
        SettingPanel* panel = ui().GetPanel<SettingPanel>();
        ASSERT_TRUE(panel && panel->exitBtn);
        EXPECT_EQ(lumo::GetRect(panel->exitBtn->gameObject())->AnchoredPosition().x == 0.0f, !c.logout);
        // With neither audio rows nor the mail line the card shrinks to its header and buttons.
        ASSERT_TRUE(panel->card);
        EXPECT_EQ(lumo::GetRect(panel->card->gameObject())->SizeDelta().y < panel->cardSize.y, !c.audio && !c.mail);
        for (const char* b : {"musicOpenBtn", "musicCloseBtn", "soundOpenBtn", "soundCloseBtn"})
            EXPECT_EQ(Active(std::string("SettingPanel/") + b), c.audio) << b;
        ui().HidePanel<SettingPanel>();
        RunFor(0.6);
    }
    EXPECT_EQ(Sent("ADShowNative", "101"), 4);  // on every show
    EXPECT_EQ(Sent("ADShowNative", "106"), 4);  // on every hide
}

TEST_F(SettingPanelsTest, TheAudioButtonsSwitchTheStoredVolumes) {
    OpenSettings();
    Click("SettingPanel/musicCloseBtn");
    Click("SettingPanel/soundCloseBtn");
    EXPECT_FLOAT_EQ(lumo::Prefs::GetFloat("MusicValue", 1), 0.0f);
    EXPECT_FLOAT_EQ(lumo::Prefs::GetFloat("SoundValue", 1), 0.0f);
    Click("SettingPanel/musicOpenBtn");
    EXPECT_FLOAT_EQ(lumo::Prefs::GetFloat("MusicValue", 0), 1.0f);
    EXPECT_FLOAT_EQ(BKMusic::Instance()->SoundValue, 0.0f);
}

TEST_F(SettingPanelsTest, ExitAsksTheChannelThenShowsItsDialogOrQuitsAtOnce) {
    SettingPanel* settings = OpenSettings();
    AnswerChannel("{}");
    (void)settings;

    // No answer: the exit panel waits hidden, nothing quits.
    Click("SettingPanel/exitBtn");
    Frames(2);
    ASSERT_NE(ui().Find("ExitPanel"), nullptr);
    EXPECT_FALSE(Active("ExitPanel"));
    EXPECT_EQ(transport->CountSent("ADShowQuit"), 0);

    // The game's own dialog: no hides it with the click sound, and does not quit.
    AnswerChannel(R"({"showExit":true})");
    EXPECT_TRUE(Active("ExitPanel"));
    EXPECT_EQ(Sent("ADShowNative", "101"), 2);
    RunFor(0.5);
    int sounds = ClickSounds();
    Click("ExitPanel/noBtn");
    EXPECT_EQ(ClickSounds(), sounds + 1);
    RunFor(0.6);
    EXPECT_EQ(ui().Find("ExitPanel"), nullptr);
    EXPECT_EQ(transport->CountSent("ADShowQuit"), 0);

    // Yes hides it, then quits through the channel.
    Click("SettingPanel/exitBtn");
    AnswerChannel(R"({"showExit":true})");
    RunFor(0.5);
    transport->ClearSent();
    Click("ExitPanel/yesBtn");
    EXPECT_EQ(transport->CountSent("ADShowQuit"), 1);
    RunFor(0.6);
    EXPECT_EQ(ui().Find("ExitPanel"), nullptr);

    // A channel without the game's dialog leaves through its own exit straight away.
    Click("SettingPanel/exitBtn");
    AnswerChannel(R"({"showExit":false})");
    EXPECT_EQ(transport->CountSent("ADShowQuit"), 2);
    EXPECT_FALSE(Active("ExitPanel"));
}

TEST_F(SettingPanelsTest, LogoutAndSidebarSendTheirMessagesAndClose) {
    RunFor(0.1);
    ui().ShowPanel<LogoutPanel>();
    Frames(1);
    RunFor(0.5);
    Click("LogoutPanel/yesBtn");
    EXPECT_EQ(transport->CountSent("onLogout"), 1);
    Click("LogoutPanel/noBtn");
    RunFor(0.6);
    EXPECT_EQ(ui().Find("LogoutPanel"), nullptr);

    ui().ShowPanel<SidebarPanel>();
    EXPECT_EQ(Sent("ADShowNative", "108"), 1);
    Frames(1);
    RunFor(0.5);
    Click("SidebarPanel/okBtm");
    EXPECT_EQ(transport->CountSent("onShowSideCardView"), 1);
    RunFor(0.6);
    EXPECT_EQ(ui().Find("SidebarPanel"), nullptr);
}

TEST_F(SettingPanelsTest, TheMenusSidebarEntranceFollowsTheChannelAndOpensTheOffer) {
    lumo::Prefs::SetInt(BrawnManager::firstValueName, 1);
    ui().ShowPanel("MainPanel");
    Frames(2);  // the entrance asks when it starts
    AnswerChannel(R"({"showSideCard":false})");
    EXPECT_FALSE(Active("MainPanel/sidebar"));
    ui().HidePanel("MainPanel");
    RunFor(0.6);  // gone; the next menu is a new one
    ui().ShowPanel("MainPanel");
    Frames(2);
    AnswerChannel(R"({"showSideCard":true})");
    ASSERT_TRUE(Active("MainPanel/sidebar"));
    RunFor(1.2);
    Click("MainPanel/sidebarBtn");
    EXPECT_NE(ui().Find("SidebarPanel"), nullptr);
}

// What the wheel shows of its own draw is tested against the draw (turn_panel_test).
TEST_F(SettingPanelsTest, TheOddsShowEachPrizesShareOfTheWeights) {
    struct Case {
        float weight, total;
        const char* text;
    };
    for (Case c : {Case{1, 7, "14.3%"}, Case{0, 7, "0%"}, Case{1, 4, "25%"}, Case{1, 0, "0%"}, Case{2, 3, "66.7%"}})
        EXPECT_EQ(ProbabilityPanel::ChanceText(c.weight, c.total), c.text) << c.weight << "/" << c.total;
}

}  // namespace
}  // namespace shell_flow_test
