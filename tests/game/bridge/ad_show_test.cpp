/*
 * Exercises the ad hooks and the channel-dependent components from both ends of the bridge: the
 * messages the scripted transport records, and the effect of a reply the test queues. A typical
 * test calls a hook or makes a component, runs a frame so that it starts and asks, answers the
 * oldest question and then looks at visibility, text or the log. Questions of one kind are
 * answered in the order they were asked, so the order of creation decides whose answer comes next.
 * The language is a global flag read through a plain function, and each test starts with it false.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/time/time.h"
#include "engine/ui/ui.h"
#include "game/bridge/ad_show.h"
#include "game/bridge/ad_show_desktop.h"
#include "game/bridge/ad_show_icon.h"
#include "game/bridge/ad_show_not_btn_view.h"
#include "game/bridge/ad_show_side_bar.h"
#include "game/bridge/ad_show_turn.h"
#include "game/bridge/ad_show_view.h"
#include "game/bridge/adapt_screen.h"
#include "game/bridge/channel_transport.h"
#include "game/bridge/client_ide_message.h"
#include "game/bridge/client_ide_system.h"
#include "tests/game/channel_fixture.h"

namespace {

using lumo::GameObject;
using Sent = std::vector<SentMessage>;

// The game's language as the bridge is handed it.
bool g_chinese = false;
// SetLanguageSource is given the address of this function, so its answer has to live outside the
// fixture. A test flips g_chinese and the next text lookup follows, without installing the source
// again.
bool Chinese() { return g_chinese; }

// Gives each test an English language source, a receiver and an empty record of sent messages,
// plus helpers that pair a queued reply with the frame that delivers it.
class AdShowTest : public game_test::ChannelTest {
protected:
    void SetUp() override {
        ChannelTest::SetUp();
        g_chinese = false;
        AdShow::SetLanguageSource(&Chinese);
        MakeReceiver();
        // The frame runs before the record is cleared, so that what the receiver sends while it is
        // created and started is gone and tests can compare the whole of Sent().
        Frames(1);
        transport->ClearSent();  // "onReady"
    }
    void TearDown() override {
        ChannelTest::TearDown();
        g_chinese = false;
        // The source is static state of AdShow and would outlive the fixture, so it is taken away
        // again here.
        AdShow::SetLanguageSource(nullptr);
    }

    // The native side answers the oldest channel question; it arrives next frame.
    void AnswerChannel(const std::string& json) {
        ScriptedTransport::Reply("callChannel", json);
        Frames(1);
    }
    // The same path as AnswerChannel, for yes/no questions. The text goes through unchanged
    // because its exact spelling decides the answer.
    void AnswerBool(const std::string& text) {
        ScriptedTransport::Reply("callBool", text);
        Frames(1);
    }
    // An object with component T that starts on the next frame.
    template <class T>
    T* Make(const std::string& name = "Switch", lumo::Transform* parent = nullptr) {
        // The component has not started on return, so a test can still fill its fields or switch
        // its object off before the Frames call that makes it ask.
        return GameObject::Create(name, parent)->AddComponent<T>();
    }
};

// Each row holds the complete list of messages a hook must send, so an extra one, a missing one or
// a changed order fails. AdPause is the row with two: "101" goes out before the interstitial
// request.
TEST_F(AdShowTest, EveryHookSendsItsMessagesInOrder) {
    struct Case {
        const char* hook;
        std::function<void()> call;
        Sent sent;
    };
    const Case cases[] = {
        {"AdCom", AdShow::AdCom, {{"ADShowNative", "101"}}},
        {"AdLoad", AdShow::AdLoad, {{"ADShowNative", "102"}}},
        {"AdLoadEnd", AdShow::AdLoadEnd, {{"ADShowNative", "144"}}},
        {"AdWin", AdShow::AdWin, {{"TestADShowNative", "103"}}},
        {"AdLost", AdShow::AdLost, {{"TestADShowNative", "104"}}},
        {"AdLevelChoose", AdShow::AdLevelChoose, {{"ADShowNative", "105"}}},
        {"AdHome", AdShow::AdHome, {{"ADShowNative", "106"}}},
        {"AdOther", AdShow::AdOther, {{"ADShowNative", "107"}}},
        {"AdInGame", AdShow::AdInGame, {{"ADShowNative", "108"}}},
        {"AdInGamePause", AdShow::AdInGamePause, {{"ADShowNative", "109"}}},
        {"AdStartToGame", AdShow::AdStartToGame, {{"ADShowNative", "110"}}},
        {"AdPause", AdShow::AdPause, {{"ADShowNative", "101"}, {"TestADInterstitial", ""}}},
        {"AdQuit", AdShow::AdQuit, {{"ADShowQuit", ""}}},
        {"AdLogout", AdShow::AdLogout, {{"onLogout", ""}}},
        {"AdYscl", AdShow::AdYscl, {{"YinSiZhengCe", ""}}},
        {"AdMore", AdShow::AdMore, {{"ADShowMoreExciting", ""}}},
        {"AdSideBar", AdShow::AdSideBar, {{"onShowSideCardView", ""}}},
        {"AdVibLong", AdShow::AdVibLong, {{"onVibrateLong", ""}}},
        {"AdVibShort", AdShow::AdVibShort, {{"onVibrateShort", ""}}},
        {"AdAlert", [] { AdShow::AdAlert("领取成功", "Received"); }, {{"ADShowAlert", "Received"}}},
        {"AdAlert zh", [] {
             // The flag is set and put back inside the call because all rows share one test; left
             // true, it would carry over into the rows that follow.
             g_chinese = true;
             AdShow::AdAlert("领取成功", "Received");
             g_chinese = false;
         }, {{"ADShowAlert", "领取成功"}}},
        {"AdQuitFrom", [] { AdShow::AdQuitFrom(nullptr, nullptr); }, {{"onChannelInfo", ""}}},
        {"AdIsOppo", [] { AdShow::AdIsOppo(nullptr); }, {{"onChannelInfo", ""}}},
        {"AdDesktop", [] { AdShow::AdDesktop(nullptr, nullptr); }, {{"onInstallShortcut", ""}}},
    };
    for (const Case& c : cases) {
        // The record grows with each call. Without this the second row would be compared with
        // "101" and "102" together.
        transport->ClearSent();
        // No frame runs in this loop, so a hook has to send within the call itself.
        c.call();
        EXPECT_EQ(transport->Sent(), c.sent) << c.hook;
    }
}

// Looks at each component twice: it may not ask while it is merely created, and over the following
// frames it asks exactly once. Components of earlier rows stay alive, so they have to keep quiet
// during the later rows too.
TEST_F(AdShowTest, ComponentsAskOnceWhenTheyStart) {
    struct Case {
        const char* component;
        std::function<void()> make;
        SentMessage sent;
    };
    const Case cases[] = {
        {"AdShowDesktop", [this] { Make<AdShowDesktop>(); }, {"onHasShortcutInstalled", ""}},
        {"AdShowIcon", [this] { Make<AdShowIcon>(); }, {"onChannelInfo", ""}},
        {"AdShowSideBar", [this] { Make<AdShowSideBar>(); }, {"onChannelInfo", ""}},
        {"AdShowTurn", [this] { Make<AdShowTurn>(); }, {"onChannelInfo", ""}},
        {"AdShowView", [this] { Make<AdShowView>(); }, {"onChannelInfo", ""}},
        {"AdShowNotBtnView", [this] { Make<AdShowNotBtnView>(); }, {"showIconNavtive", "0_100"}},
        {"AdaptScreen", [this] { Make<AdaptScreen>(); }, {"onChannelInfo", ""}},
    };
    for (const Case& c : cases) {
        transport->ClearSent();
        c.make();
        EXPECT_TRUE(transport->Sent().empty()) << c.component << " asked before it started";
        // The first frame is enough for Start; the other two would show a component that asks
        // again in each frame.
        Frames(3);
        EXPECT_EQ(transport->Sent(), Sent{c.sent}) << c.component;
    }
}

TEST_F(AdShowTest, FanYiPicksChineseOnlyForChinese) {
    EXPECT_EQ(AdShow::AdFanYi("中", "en"), "en");
    EXPECT_EQ(AdShow::AdFanYiStrs({"一", "二"}, {"one", "two"}), (std::vector<std::string>{"one", "two"}));
    g_chinese = true;
    EXPECT_EQ(AdShow::AdFanYi("中", "en"), "中");
    EXPECT_EQ(AdShow::AdFanYiStrs({"一", "二"}, {"one", "two"}), (std::vector<std::string>{"一", "二"}));
    AdShow::SetLanguageSource(nullptr);  // nobody has said: English
    // g_chinese is still true at this point, so the English text can only come from the missing
    // source.
    EXPECT_EQ(AdShow::AdFanYi("中", "en"), "en");
}

// The result is a difference of dates, not of elapsed time: 23:59 plus 120 seconds is one day,
// while midnight plus 86399 seconds is none. It is negative when the end lies on an earlier date.
// The logged text has the end date first, then the start, without leading zeros.
TEST_F(AdShowTest, DayDiffCountsCalendarDaysOnTheWallClock) {
    struct Case {
        const char* start;
        double advance;  // seconds the clock moves between the two readings
        int days;
        const char* logged;
    };
    // The last row checked by hand: 365 days lead from 2026-01-01 to 2027-01-01, and the other 35
    // to 5 February, which makes 400.
    const Case cases[] = {
        {"2026-01-01 23:59:00", 120, 1, "2026/1/2-2026/1/1=1"},                // across midnight
        {"2026-01-01 12:00:00", 0, 0, "2026/1/1-2026/1/1=0"},                  // noon to noon
        {"2026-01-01 00:00:00", 86399, 0, "2026/1/1-2026/1/1=0"},              // the whole day
        {"2026-03-05 12:00:00", -86400, -1, "2026/3/4-2026/3/5=-1"},          // end a day earlier
        {"2026-03-05 00:00:30", -60, -1, "2026/3/4-2026/3/5=-1"},             // a minute back over midnight
        {"2025-12-31 23:00:00", 7200, 1, "2026/1/1-2025/12/31=1"},            // new year
        {"2028-02-28 10:00:00", 2 * 86400.0, 2, "2028/3/1-2028/2/28=2"},      // leap day
        {"2026-01-01 08:00:00", 400 * 86400.0, 400, "2027/2/5-2026/1/1=400"},
    };
    for (const Case& c : cases) {
        // The parsed value is dereferenced directly, so the start text of a new row has to keep
        // this date and time form.
        lumo::WallClock::Set(*lumo::DateTime::Parse(c.start));
        lumo::DateTime start = lumo::WallClock::Now();
        lumo::WallClock::Advance(c.advance);
        lumo::DateTime end = lumo::WallClock::Now();
        lumo::LogCapture log;
        EXPECT_EQ(AdShow::AdDayDiff(start, end), c.days) << c.start << " + " << c.advance;
        // The last line is printed to help with a failure. The test for emptiness comes first
        // because back() on an empty list is undefined.
        EXPECT_TRUE(log.Contains(c.logged)) << (log.Lines().empty() ? "" : log.Lines().back());
    }
}

// showExit true runs the first action. The second reply has no showExit at all, which counts as
// false, so the second action runs.
TEST_F(AdShowTest, QuitFromFollowsShowExit) {
    std::vector<std::string> ran;
    auto own = [&] { ran.push_back("own exit panel"); };
    auto leave = [&] { ran.push_back("distributor exit"); };

    AdShow::AdQuitFrom(own, leave);
    AnswerChannel(R"({"showExit": true})");
    AdShow::AdQuitFrom(own, leave);
    AnswerChannel(R"({"channelName": "vivo"})");
    EXPECT_EQ(ran, (std::vector<std::string>{"own exit panel", "distributor exit"}));

    AdShow::AdQuitFrom(nullptr, nullptr);  // missing actions are skipped
    AnswerChannel(R"({"showExit": true})");
    EXPECT_EQ(ran.size(), 2u);
    // A question asked without actions is still sent and answered, so it must give up its place in
    // the queue; otherwise it would take the answer of the next one.
    EXPECT_TRUE(ClientIdeMessage::Instance()->ActionCh.empty());
}

// Only the exact channel oppo runs the action, not oppo_rpk. The channel's name is expected in the
// log in either case.
TEST_F(AdShowTest, IsOppoRunsOnlyUnderOppo) {
    const std::pair<const char*, bool> cases[] = {
        {"oppo", true}, {"oppo_rpk", false}, {"vivo", false}, {"Null", false},
    };
    for (auto [channel, runs] : cases) {
        int count = 0;
        AdShow::AdIsOppo([&] { ++count; });
        // The capture begins after the question has gone out, so a name found in it was logged
        // while the answer was handled.
        lumo::LogCapture log;
        AnswerChannel(std::string(R"({"channelName": ")") + channel + "\"}");
        EXPECT_EQ(count, runs ? 1 : 0) << channel;
        EXPECT_TRUE(log.Contains(channel)) << channel;
    }
    AdShow::AdIsOppo(nullptr);
    AnswerChannel(R"({"channelName": "oppo"})");  // nothing to run: no crash
}

// Three questions are queued first and then answered one per frame, oldest first. The third has no
// actions, so only the log shows its answer: one success for "true", two failures for "True" and
// "false".
TEST_F(AdShowTest, DesktopRunsTheBranchOfTheAnswerAndLogsIt) {
    std::string ran;
    AdShow::AdDesktop([&] { ran += "T"; }, [&] { ran += "F"; });
    AdShow::AdDesktop([&] { ran += "T"; }, [&] { ran += "F"; });
    AdShow::AdDesktop(nullptr, nullptr);
    lumo::LogCapture log;
    AnswerBool("true");
    AnswerBool("True");  // only the exact text counts as yes
    AnswerBool("false");
    EXPECT_EQ(ran, "TF");
    EXPECT_EQ(log.Count("创建桌面图标成功!"), 1);
    EXPECT_EQ(log.Count("创建桌面图标失败!"), 2);  // logged even without an action
}

TEST_F(AdShowTest, TurnHidesUnderTheOppoChannelsOnly) {
    auto* turn = Make<AdShowTurn>();
    Frames(1);
    // Counting from 0 to Channel::other relies on the enumerators being consecutive with other as
    // the last one; a channel placed after it would not be tried.
    for (int i = 0; i <= int(Channel::other); ++i) {
        Channel ch = Channel(i);
        // A round with an oppo channel leaves the object hidden, so each round begins by showing
        // it.
        turn->gameObject()->SetActive(true);
        // The question from the first Start is still open, so each reply is taken by the question
        // of the round before. Both belong to the same component, which makes the result the same.
        turn->Start();  // ask again, as a component in a new scene would
        AnswerChannel(std::string(R"({"channelName": ")") + ChannelName(ch) + "\"}");
        bool hidden = ch == Channel::oppo || ch == Channel::oppo_rpk || ch == Channel::oppo_o_rpk;
        EXPECT_EQ(turn->gameObject()->ActiveSelf(), !hidden) << ChannelName(ch);
    }
}

// An answer acts on all active copies, whichever of them asked, but uses up a single question. One
// reply therefore hides TurnA and TurnB while TurnB's question stays queued, and that second reply
// later hides TurnOff, which had been switched on meanwhile.
TEST_F(AdShowTest, OneAnswerSwitchesEveryActiveCopyAndInactiveOnesKeepTheirState) {
    auto* a = Make<AdShowTurn>("TurnA");
    auto* b = Make<AdShowTurn>("TurnB");
    auto* off = Make<AdShowTurn>("TurnOff");
    off->gameObject()->SetActive(false);
    Frames(1);
    ASSERT_EQ(transport->CountSent("onChannelInfo"), 2);  // the inactive one never started

    AnswerChannel(R"({"channelName": "oppo_o_rpk"})");  // answers TurnA's question
    EXPECT_FALSE(a->gameObject()->ActiveSelf());
    EXPECT_FALSE(b->gameObject()->ActiveSelf());
    EXPECT_FALSE(off->gameObject()->ActiveSelf());
    EXPECT_EQ(ClientIdeMessage::Instance()->ActionCh.size(), 1u);  // TurnB still waits

    off->gameObject()->SetActive(true);
    AnswerChannel(R"({"channelName": "oppo"})");  // TurnB's answer: only the active one hides
    EXPECT_FALSE(off->gameObject()->ActiveSelf());
    EXPECT_FALSE(a->gameObject()->ActiveSelf());
}

// Each component follows its own value: showAdIcon, showSideCard or the shortcut answer. The icon
// was made before the sidebar, so it takes the first configuration. The desktop entry waits in the
// separate yes/no queue and does not count in that order.
TEST_F(AdShowTest, IconSideBarAndDesktopFollowTheirFlags) {
    auto* icon = Make<AdShowIcon>("Icon");
    auto* side = Make<AdShowSideBar>("Side");
    auto* desk = Make<AdShowDesktop>("Desk");
    Frames(1);
    AnswerChannel(R"({"showAdIcon": true, "showSideCard": false})");  // the icon's question
    EXPECT_TRUE(side->gameObject()->ActiveSelf());  // not a sidebar's answer
    AnswerChannel(R"({"showAdIcon": true, "showSideCard": false})");  // the sidebar's
    AnswerBool("true");  // a shortcut exists: the entry hides
    EXPECT_TRUE(icon->gameObject()->ActiveSelf());
    EXPECT_FALSE(side->gameObject()->ActiveSelf());
    EXPECT_FALSE(desk->gameObject()->ActiveSelf());

    // No answer: the scene's visibility stays.
    auto* quiet = Make<AdShowIcon>("Quiet");
    Frames(2);
    EXPECT_TRUE(quiet->gameObject()->ActiveSelf());
    // Called by hand, the switch works at once, with the component's question still unanswered.
    quiet->ChengeShow(false);
    EXPECT_FALSE(quiet->gameObject()->ActiveSelf());

    auto* desk2 = Make<AdShowDesktop>("Desk2");
    Frames(1);
    // Hidden by hand first, so that its being visible afterwards must come from the answer. The
    // value is turned round: false, no shortcut, shows the entry.
    desk2->ChengeShow(false);
    AnswerBool("false");  // no shortcut yet: the entry shows
    EXPECT_TRUE(desk2->gameObject()->ActiveSelf());
}

// One configuration is spread over the panel: ysclBtn drives the policy button, moreGames the more
// button, showLogout the resButton and showMail the mail line. The second reply carries only an
// address. Its absent flags count as false, so the policy button and the mail line hide, yet the
// text is still updated.
TEST_F(AdShowTest, ViewShowsTheChannelsButtonsAndMailLine) {
    GameObject* root = GameObject::Create("Settings");
    auto button = [&](const char* name) { return lumo::CreateUIObject(name, root->transform())->AddComponent<lumo::Button>(); };
    auto* view = root->AddComponent<AdShowView>();
    // The parts are assigned before any frame runs, since the configuration that arrives later is
    // applied to them.
    view->policyButton = button("policyButton");
    view->moreButton = button("moreButton");
    view->resButton = button("resButton");
    view->emailText = lumo::CreateUIObject("emailText", root->transform())->AddComponent<lumo::Text>();
    Frames(1);
    AnswerChannel(R"({"ysclBtn": true, "moreGames": false, "showLogout": true, "showMail": true, "mail": "help@lumo.city"})");
    EXPECT_TRUE(view->policyButton->gameObject()->ActiveSelf());
    EXPECT_FALSE(view->moreButton->gameObject()->ActiveSelf());
    EXPECT_TRUE(view->resButton->gameObject()->ActiveSelf());
    EXPECT_TRUE(view->emailText->gameObject()->ActiveSelf());
    EXPECT_EQ(view->emailText->GetText(), "Email:help@lumo.city");

    g_chinese = true;
    // The first question has been answered already, so calling Start again opens a new one and the
    // next reply belongs to it.
    view->Start();
    AnswerChannel(R"({"mail": "kf@lumo.city"})");
    EXPECT_EQ(view->emailText->GetText(), "客服邮箱:kf@lumo.city");
    EXPECT_FALSE(view->policyButton->gameObject()->ActiveSelf());
    EXPECT_FALSE(view->emailText->gameObject()->ActiveSelf());

    transport->ClearSent();
    // The handlers are called directly and must end in the same messages as AdYscl and AdMore.
    view->OnClickPolicyButton();
    view->OnClickMoreButton();
    EXPECT_EQ(transport->Sent(), (Sent{{"YinSiZhengCe", ""}, {"ADShowMoreExciting", ""}}));
}

// Three components ask and are destroyed before any reply comes. The replies must still use up
// their questions, or a dead one would swallow the answer meant for a later component.
TEST_F(AdShowTest, AnswerAfterTheComponentIsGoneIsHarmless) {
    auto* view = Make<AdShowView>("View");
    auto* adapt = Make<AdaptScreen>("Adapt");
    auto* desk = Make<AdShowDesktop>("Desk");
    Frames(1);
    GameObject::Destroy(view->gameObject());
    GameObject::Destroy(adapt->gameObject());
    GameObject::Destroy(desk->gameObject());
    // Destroy only queues an object. This frame removes it, so the replies below arrive when the
    // components are gone.
    Frames(1);
    AnswerChannel(R"({"mail": "x"})");
    AnswerChannel(R"({"safeSize": 10})");
    AnswerBool("false");
    EXPECT_TRUE(ClientIdeMessage::Instance()->ActionCh.empty());
    EXPECT_TRUE(ClientIdeMessage::Instance()->ActionBool.empty());
}

// Stretches a panel over the canvas, sends a safe size and expects offsets that depend on that
// size alone. In landscape both sides move inwards: 48 gives a left offset of 48 and a right one
// of -48.
TEST_F(AdShowTest, AdaptScreenInsetsThePanelBySafeSize) {
    GameObject* canvas = lumo::CreateUIObject("Canvas", nullptr);
    canvas->AddComponent<lumo::Canvas>();
    struct Case {
        bool portrait;
        int safeSize;
        lumo::Vec2 offsetMin, offsetMax;
    };
    const Case cases[] = {
        {false, 0, {0, 0}, {0, 0}},       // full size
        {false, 48, {48, 0}, {-48, 0}},   // both side edges
        {true, 60, {0, 0}, {0, 60}},
    };
    for (const Case& c : cases) {
        GameObject* panel = lumo::CreateUIObject("Panel", canvas->transform());
        auto* rect = lumo::GetRect(panel);
        rect->SetAnchors({0, 0}, {1, 1});
        // Starting from 5 and -5, the row with safe size 0 has to write its offsets as well; zeros
        // cannot be left over from before.
        rect->SetOffsetMin({5, 5});
        rect->SetOffsetMax({-5, -5});
        auto* adapt = panel->AddComponent<AdaptScreen>();
        adapt->formTransForm = rect;
        adapt->IsPortrait = c.portrait;
        Frames(1);
        AnswerChannel(R"({"safeSize": )" + std::to_string(c.safeSize) + "}");
        EXPECT_EQ(rect->OffsetMin(), c.offsetMin) << c.safeSize;
        EXPECT_EQ(rect->OffsetMax(), c.offsetMax) << c.safeSize;
        // The size is kept in the field of the chosen direction, hight in portrait and width in
        // landscape, while the other field stays 0.
        EXPECT_EQ(c.portrait ? adapt->hight : adapt->width, c.safeSize);
        EXPECT_EQ(c.portrait ? adapt->width : adapt->hight, 0);
        if (c.safeSize == 0) {
            rect->UpdateLayout();
            EXPECT_EQ(rect->GetRect().width, 1920);
            EXPECT_EQ(rect->GetRect().height, 1080);
        }
        GameObject::Destroy(panel);
    }

    auto* lost = Make<AdaptScreen>("NoPanel");  // nothing to inset: logged, nothing else
    Frames(1);
    lumo::LogCapture log;
    AnswerChannel(R"({"safeSize": 30})");
    EXPECT_TRUE(log.Contains("no panel"));
    // The 30 is not stored either when there is no panel to apply it to.
    EXPECT_EQ(lost->width, 0);
}

}  // namespace
