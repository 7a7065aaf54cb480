#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "game/levels/level_run.h"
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
        // Index 0 is what LoadScene(0) asks for. The scene holds one object with the loading
        // script, so whatever follows in a boot test starts from that script.
        lumo::SceneManager::Register("FlowTestBoot", 0, [] { lumo::GameObject::Create("Boot")->AddComponent<loading>(); });
    }
    std::string Scene() { return lumo::SceneManager::ActiveSceneName(); }
    // Real seconds until the active scene is `name` (or -1 after `limit`).
    double SecondsUntil(const std::string& name, double limit = 10) {
        // Unscaled time keeps the result in real seconds whatever the time scale. A scene that is
        // already active gives 0, and the -1 of a timeout fails both the EXPECT_GE and the
        // EXPECT_NEAR checks.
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

// The canvas outlives scenes: entering a scene closes the panels that live elsewhere.
TEST_F(SceneFlowTest, EnteringASceneClosesThePanelsThatLiveElsewhere) {
    struct Case {
        const char* scene;
        const char* staying;  // of the panels below, those still there once the others fell out
    };
    const char* panels[] = {"MainPanel", "LevelPanel", "WinPanel", "PausePanel", "MsgPanel", "TipsPanel"};
    const Case cases[] = {
        {"MenuScene", "MainPanel LevelPanel TipsPanel"},
        {"GameScene", "WinPanel PausePanel MsgPanel TipsPanel"},
        {"LoadScene", "TipsPanel"},
        {"LoadHomeScene", "TipsPanel"},
    };
    Profile(3, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        for (const char* panel : panels) ui().ShowPanel(panel);
        lumo::SceneManager::LoadScene(c.scene);
        Frames(2);  // the switch, then the scene script's start
        RunFor(0.6);
        std::string staying;
        for (const char* panel : panels)
            if (ui().Find(panel)) staying += (staying.empty() ? "" : " ") + std::string(panel);
        EXPECT_EQ(staying, c.staying);
        if (std::string(c.scene).starts_with("Load")) {
            EXPECT_NE(ui().Find("LoadPanel"), nullptr);
        }
    }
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
    // PngBase64() encodes a picture 4 pixels wide, so this width shows that the sprite was made
    // from the reply.
    EXPECT_EQ(start->bgImg->sprite->Size().x, 4);
    EXPECT_GE(start->slider->Value(), valueBefore);
    // 1.5 s of the 3.5 s bar ran before the reply, which leaves 2.0 s. No frames may be added
    // between this wait and the last use of start: the boot test finds the panel gone 0.6 s into
    // the menu, and the raw pointer could dangle.
    EXPECT_NEAR(SecondsUntil("MenuScene"), 2.0, 0.1);

    // No picture: black.
    start->OnStartImage(nullptr);
    EXPECT_EQ(start->bgImg->color, lumo::Color::Black());
}

TEST_F(SceneFlowTest, LoadingBarTakesThreeAndAHalfSecondsThenLoadsTheLevel) {
    Profile(3, 5);
    // Differs from both profile numbers, 3 and 5, so the level 4 logged below must come from this
    // field.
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
    // 3.4 s and then 0.2 s more bracket the 3.5 s mark: still loading before it, in the level
    // after it.
    RunFor(0.2);
    EXPECT_EQ(log.Count("关卡:4"), 1);
    EXPECT_EQ(Scene(), "GameScene");
    EXPECT_EQ(Sent("ADShowNative", "144"), 1);
    RunFor(0.6);
    EXPECT_EQ(ui().Find("LoadPanel"), nullptr);
}

TEST_F(SceneFlowTest, LoadingBarRunsOnRealTimeWhileTheGameStandsStill) {
    lumo::SceneManager::LoadScene("LoadHomeScene");
    Frames(2);
    lumo::Time::SetTimeScale(0);
    EXPECT_NEAR(SecondsUntil("MenuScene", 5), 3.5, 0.1);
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
    // The bar had run 2.0 s of its 3.5 s, so 1.5 s remain.
    EXPECT_NEAR(SecondsUntil("MenuScene"), 1.5, 0.1);
}

// Pause, then restart or home while the loading screen of the level is still falling out
// over the game scene: the new loading screen is the same panel shown again, and it must
// stay and run its bar instead of being destroyed by the old fall-out.
TEST_F(SceneFlowTest, LeavingALevelWhileItsLoadingScreenFallsOutStillLoads) {
    struct Case {
        const char* button;
        const char* next;
        int brawnsLeft;
    };
    for (const Case& c : {Case{"PausePanel/restartBtn", "GameScene", 1}, Case{"PausePanel/homeBtn", "MenuScene", 2}}) {
        SCOPED_TRACE(c.button);
        Profile(3, 5);
        lumo::SceneManager::LoadScene("LoadScene");
        ASSERT_GE(SecondsUntil("LoadScene"), 0);
        ASSERT_GE(SecondsUntil("GameScene"), 0);
        BasePanel* leaving = ui().Find("LoadPanel");
        ASSERT_NE(leaving, nullptr);
        ASSERT_TRUE(leaving->IsLeaving());
        ui().ShowPanel<PausePanel>();
        Frames(6);  // the pause panel's Init binds its buttons
        profile().SetBrawns(2);
        Click(c.button);
        ASSERT_GE(SecondsUntil(c.next == std::string("GameScene") ? "LoadScene" : "LoadHomeScene", 0.1), 0);
        Frames(1);
        ASSERT_EQ(ui().Find("LoadPanel"), leaving);
        EXPECT_FALSE(leaving->IsLeaving());
        EXPECT_EQ(leaving->panelCanvasGroup->alpha, 1.0f) << "back at rest, not half faded";
        EXPECT_EQ(leaving->formTransForm->LocalPosition().y, 0.0f);
        EXPECT_NEAR(SecondsUntil(c.next, 6), 3.5, 0.1);
        EXPECT_EQ(profile().Brawns(), c.brawnsLeft);
        RunFor(0.7);
        EXPECT_EQ(ui().Find("LoadPanel"), nullptr) << "falls out over the next scene once";
        EXPECT_EQ(ui().Find("PausePanel"), nullptr);
    }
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

// A copy of the game's resources in which one data file is replaced by text.
class BrokenDataTest : public SceneFlowTest {
protected:
    void TearDown() override {
        lumo::SetResourceRoot(LUMO_TEST_SOURCE_DIR);
        std::error_code ec;
        if (!root_.empty()) std::filesystem::remove_all(root_, ec);
        SceneFlowTest::TearDown();
    }
    // Links every top folder but content/, copies content/, then writes file under it.
    void Break(const std::string& file, const std::string& from, const std::string& to) {
        namespace fs = std::filesystem;
        root_ = fs::temp_directory_path() / ("lumo_broken_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        for (const auto& entry : fs::directory_iterator(LUMO_TEST_SOURCE_DIR))
            if (entry.path().filename() != "content" && entry.path().filename() != "build")
                fs::create_directory_symlink(entry.path(), root_ / entry.path().filename());
        fs::copy(fs::path(LUMO_TEST_SOURCE_DIR) / "content", root_ / "content", fs::copy_options::recursive);
        std::ifstream in(root_ / file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        std::ofstream(root_ / file, std::ios::trunc) << text;
        lumo::SetResourceRoot(root_.string());
    }
    std::filesystem::path root_;
};

// Refused city or level files are refused before the brawn is charged: the player stays in
// the menu with a message, and a game scene entered all the same goes back to the menu
// without building half a level.
TEST_F(BrokenDataTest, RefusedLevelOrCityFilesChargeNoBrawnAndBuildNoLevel) {
    struct Case { const char* file; const char* from; const char* to; };
    for (Case c : {Case{"content/levels/levels.json", "\"timeLeft\": 395", "\"timeLeft\": \"395\""},
                   Case{"content/city/roads.json", "\"laneWidth\": 3.5", "\"laneWidth\": \"wide\""}}) {
        SCOPED_TRACE(c.file);
        Break(c.file, c.from, c.to);
        Profile(3, 5);
        lumo::SceneManager::LoadScene("MenuScene");
        Frames(2);
        transport->ClearSent();
        lumo::LogCapture log;
        EXPECT_FALSE(LevelRun::Start(1));
        Frames(2);
        EXPECT_EQ(profile().Brawns(), 3);
        EXPECT_EQ(Scene(), "MenuScene");
        EXPECT_EQ(log.Count("level refused: "), 1);
        EXPECT_EQ(Sent("ADShowAlert", "The level's data is damaged; the level cannot start"), 1);

        lumo::SceneManager::LoadScene("GameScene");
        Frames(2);
        EXPECT_EQ(Scene(), "MenuScene");
        EXPECT_EQ(lumo::GameObject::Find("GamePlay"), nullptr);
        std::filesystem::remove_all(root_);
        lumo::SetResourceRoot(LUMO_TEST_SOURCE_DIR);
    }
}

}  // namespace
}  // namespace shell_flow_test
