#include "game/shell/load_panel.h"
#include "game/shell/pause_panel.h"
#include "game/shell/scene_scripts.h"
#include "game/shell/win_panel.h"
#include "tests/game/shell/shell_flow_fixture.h"

namespace shell_flow_test {
namespace {

class SceneFlowTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        lumo::SceneManager::Register("FlowTestBoot", 0, [] { lumo::GameObject::Create("Boot")->AddComponent<loading>(); });
    }
    std::string Scene() { return lumo::SceneManager::ActiveSceneName(); }
    // Real seconds until the active scene is `name` (or -1 after `limit`).
    double SecondsUntil(const std::string& name, double limit = 10) {
        double start = lumo::Time::UnscaledTime();
        while (Scene() != name) {
            if (lumo::Time::UnscaledTime() - start > limit) return -1;
            Frames(1);
        }
        return lumo::Time::UnscaledTime() - start;
    }
};

TEST_F(SceneFlowTest, BootReachesTheMenuThroughTheStartScreenWithNoChannelAnswer) {
    lumo::LogCapture log;
    lumo::SceneManager::LoadScene(0);
    EXPECT_GE(SecondsUntil("StartScene"), 0);
    EXPECT_EQ(Sent("ADShowNative", "102"), 1);  // the boot step
    double toMenu = SecondsUntil("MenuScene");
    EXPECT_NEAR(toMenu, 3.5, 0.1);
    EXPECT_EQ(Sent("ADShowNative", "102"), 2);  // and the start panel's loading
    EXPECT_EQ(Sent("CustomizeImg", "1"), 1);
    EXPECT_EQ(Sent("ADShowNative", "144"), 1);
    Frames(2);
    EXPECT_NE(ui().Find("MainPanel"), nullptr);
    RunFor(0.6);
    EXPECT_EQ(ui().Find("StartPanel"), nullptr);
    EXPECT_EQ(TextAt("MainPanel/brawns")->text, "10/10");
}

TEST_F(SceneFlowTest, StartScreenPictureArrivingMidBarShowsWithoutDelayingTheBar) {
    lumo::SceneManager::LoadScene(0);
    SecondsUntil("StartScene");
    Frames(1);
    StartPanel* start = static_cast<StartPanel*>(ui().Find("StartPanel"));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->bgImg->color, lumo::Color::Black());
    RunFor(1.5);
    EXPECT_TRUE(start->slider->gameObject()->ActiveSelf());
    float valueBefore = start->slider->Value();
    lumo::LogCapture log;
    ScriptedTransport::Reply("callImgArr", "1_KoL_" + PngBase64());
    Frames(1);
    EXPECT_EQ(log.Count("已获得图片"), 1);
    EXPECT_EQ(start->bgImg->color, lumo::Color::White());
    ASSERT_TRUE(start->bgImg->sprite);
    EXPECT_EQ(start->bgImg->sprite->Size().x, 4);
    EXPECT_GE(start->slider->Value(), valueBefore);
    EXPECT_NEAR(SecondsUntil("MenuScene"), 2.0, 0.1);

    // No picture: black.
    start->OnStartImage(nullptr);
    EXPECT_EQ(start->bgImg->color, lumo::Color::Black());
}

TEST_F(SceneFlowTest, LoadingBarTakesThreeAndAHalfSecondsThenLoadsTheLevel) {
    Profile(3, 5);
    profile().tempLevelId = 4;
    // A loading scene reached from a result screen hides it; absent panels are skipped.
    ui().ShowPanel<WinPanel>();
    ui().ShowPanel<PausePanel>();
    lumo::SceneManager::LoadScene("LoadScene");
    Frames(2);  // the switch, then the script's start
    EXPECT_EQ(lumo::Time::TimeScale(), 1.0f);
    LoadPanel* load = static_cast<LoadPanel*>(ui().Find("LoadPanel"));
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->bgImg->color, lumo::Color::White());
    EXPECT_EQ(Sent("CustomizeImg", "2"), 1);
    lumo::LogCapture log;
    RunFor(3.4);
    EXPECT_EQ(Scene(), "LoadScene");
    EXPECT_FALSE(log.Contains("关卡:"));
    EXPECT_EQ(ui().Find("WinPanel"), nullptr);
    EXPECT_EQ(ui().Find("PausePanel"), nullptr);
    RunFor(0.2);
    EXPECT_EQ(log.Count("关卡:4"), 1);
    EXPECT_EQ(Scene(), "GameScene");
    EXPECT_EQ(Sent("ADShowNative", "144"), 1);
    RunFor(0.6);
    EXPECT_EQ(ui().Find("LoadPanel"), nullptr);
}

TEST_F(SceneFlowTest, LoadingPictureMidBarReplacesTheLayoutPicture) {
    lumo::SceneManager::LoadScene("LoadHomeScene");
    Frames(2);
    LoadPanel* load = static_cast<LoadPanel*>(ui().Find("LoadPanel"));
    ASSERT_NE(load, nullptr);
    auto layoutPicture = load->bgImg->sprite;
    RunFor(2.0);
    ScriptedTransport::Reply("callImgArr", "2_KoL_" + PngBase64());
    Frames(1);
    EXPECT_NE(load->bgImg->sprite, layoutPicture);
    EXPECT_EQ(load->bgImg->color, lumo::Color::White());
    EXPECT_NEAR(SecondsUntil("MenuScene"), 1.5, 0.1);
}

TEST_F(SceneFlowTest, GameSceneAsksForOperationEventsOnceAfterASecond) {
    lumo::SceneManager::LoadScene("GameScene");
    Frames(2);
    ASSERT_NE(lumo::GameObject::Find("GamePlay"), nullptr);
    RunFor(0.9);
    EXPECT_EQ(Sent("onReqOperate", "2"), 0);
    RunFor(0.2);
    EXPECT_EQ(Sent("onReqOperate", "2"), 1);
    RunFor(3);
    EXPECT_EQ(Sent("onReqOperate", "2"), 1);
}

}  // namespace
}  // namespace shell_flow_test
