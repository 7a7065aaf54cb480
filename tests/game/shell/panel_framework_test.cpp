/*
 * Drives the UI manager and BasePanel through a panel's whole life: registered as a prefab under
 * UI/, shown on the persistent canvas, faded out and removed. The manager builds its canvas on
 * first use, so the fixture registers the prefabs before a test calls ui(). Showing calls
 * ShowPanel at once and Init at the first update; hiding runs on real time and drops the panel
 * about half a second later. The remaining tests cover the button animations, some of which wait
 * for game time, and the safe area inset that arrives as a channel answer.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/ui/canvas.h"
#include "engine/input/input.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "game/bridge/channel_transport.h"
#include "game/bridge/client_ide_message.h"
#include "game/bridge/client_ide_system.h"
#include "game/shell/ad_btn_anime.h"
#include "game/shell/anime_exp_tool.h"
#include "game/shell/base_panel.h"
#include "game/shell/button_anime.h"
#include "game/shell/ui_manager.h"
#include "tests/game/channel_fixture.h"
#include "tests/support/engine_fixture.h"

namespace {

using lumo::GameObject;
using lumo::LogCapture;
using lumo::Vec2;
using lumo::Vec3;
using lumo::test::CallLog;

// Shared by the tests and SpyPanel because the panels are created by the framework and not by the
// test, which therefore cannot hand them a log. SetUp clears it, or calls from an earlier test
// would show up in the joined text.
CallLog g_calls;

// Records the framework's calls into the panel, in order.
class SpyPanel : public BasePanel {
public:
    void Init() override { g_calls.Add("Init"); }
    void ShowPanel() override {
        g_calls.Add("ShowPanel");
        BasePanel::ShowPanel();
    }
};

// A panel whose layout pops two buttons in.
class ButtonsPanel : public BasePanel {
public:
    void Init() override {}
};

// Its layout sets IsPortrait, which sends the safe area inset to the vertical offset instead of
// the sides.
class PortraitPanel : public BasePanel {
public:
    void Init() override {}
};

// Declares its panel name instead of using the class name.
class NamedPanel : public BasePanel {
public:
    static constexpr const char* kPanelName = "RenamedPanel";
    void Init() override {}
};

// Registered under "UI/NoComponentPanel" but built without the panel component.
class NoComponentPanel : public BasePanel {
public:
    void Init() override {}
};

class PanelTest : public game_test::ChannelTest {
protected:
    void SetUp() override {
        ChannelTest::SetUp();
        g_calls.Clear();
        // The canvas has to be registered before the first ui() call, because that call builds the
        // manager's canvas.
        content::RegisterCanvas();
        RegisterPanelLayout<SpyPanel>([](SpyPanel&) {});
        RegisterPanelLayout<ButtonsPanel>([](ButtonsPanel& p) {
            p.OpenButtnAnime = true;
            // One second of pop-in: the button test looks halfway at 0.5 s and again at 1.05 s,
            // when it must be over.
            p.fadeTime = 1.0f;
            for (const char* name : {"buttons0", "buttons1"}) {
                GameObject* b = lumo::CreateUIObject(name, p.formTransForm.Get());
                b->AddComponent<lumo::Image>();
                b->AddComponent<lumo::Button>();
                p.buttons.push_back(b);
            }
        });
        RegisterPanelLayout<PortraitPanel>([](PortraitPanel& p) { p.IsPortrait = true; });
        RegisterPanelLayout<NamedPanel>([](NamedPanel&) {});
        // Registered directly with the assets, since RegisterPanelLayout would supply the panel
        // component this prefab is meant to lack.
        lumo::Assets::RegisterPrefab("UI/NoComponentPanel", [](lumo::Transform* parent) {
            return lumo::CreateUIObject("NoComponentPanel", parent);
        });
        // The receiver that answers the panels' channel requests.
        receiver = MakeReceiver()->gameObject();
        // Without this a scene load would destroy the receiver, and later channel replies would
        // have no object to reach.
        lumo::SceneManager::DontDestroyOnLoad(receiver);
    }

    UIManager& ui() { return UIManager::Instance(); }

    // Looks only at direct children of the canvas, where the manager puts its panels. A result of
    // 1 after a second show means the existing panel was reused.
    int CountNamed(const std::string& name) {
        int n = 0;
        for (lumo::Transform* t : ui().canvasTrans->Children()) n += t->gameObject()->name() == name;
        return n;
    }

    GameObject* receiver = nullptr;
};

TEST_F(PanelTest, CanvasIsPersistentWithScalerRaycasterAndEventSystem) {
    lumo::Transform* canvas = ui().canvasTrans.Get();
    ASSERT_NE(canvas, nullptr);
    GameObject* go = canvas->gameObject();
    EXPECT_EQ(go->name(), "Canvas");
    ASSERT_NE(go->GetComponent<lumo::Canvas>(), nullptr);
    auto* scaler = go->GetComponent<lumo::CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    EXPECT_EQ(scaler->referenceResolution.x, 1920);
    EXPECT_EQ(scaler->referenceResolution.y, 1080);
    EXPECT_NE(go->GetComponent<lumo::GraphicRaycaster>(), nullptr);
    GameObject* events = GameObject::Find("EventSystem");
    ASSERT_NE(events, nullptr);
    EXPECT_NE(events->GetComponent<lumo::EventSystem>(), nullptr);
    EXPECT_EQ(go->scene(), lumo::SceneManager::PersistentScene());

    // A panel shown in one scene is still there after the next scene loads.
    lumo::SceneManager::Register("PanelTestScene", -1, [] {});
    auto* panel = ui().ShowPanel<SpyPanel>();
    lumo::SceneManager::LoadScene("PanelTestScene");
    Frames(2);
    EXPECT_EQ(ui().GetPanel<SpyPanel>(), panel);
    EXPECT_EQ(ui().canvasTrans.Get(), canvas);
}

TEST_F(PanelTest, ShowThenHideWalksAbsentShownFadingAbsent) {
    EXPECT_EQ(ui().Find("SpyPanel"), nullptr);
    SpyPanel* panel = ui().ShowPanel<SpyPanel>();
    ASSERT_NE(panel, nullptr);
    // The Ref turns false when the object is destroyed, so it can be tested after the hide; the
    // raw panel pointer could not be used then.
    lumo::Ref<GameObject> obj(panel->gameObject());
    EXPECT_EQ(obj->name(), "SpyPanel");
    EXPECT_EQ(obj->transform()->Parent(), ui().canvasTrans.Get());
    EXPECT_EQ(ui().Find("SpyPanel"), panel);
    EXPECT_TRUE(obj->ActiveSelf());
    // ShowPanel runs in the same frame, before Init, which waits for the first update.
    EXPECT_EQ(g_calls.Joined(), "ShowPanel");
    ASSERT_TRUE(panel->canvasGroup);
    ASSERT_TRUE(panel->panelCanvasGroup);
    // Two groups with separate jobs: the root's panelCanvasGroup is faded by the hide, while the
    // form's canvasGroup starts at 0 and is faded in by the show.
    EXPECT_EQ(panel->panelCanvasGroup->gameObject(), obj.Get());
    EXPECT_EQ(panel->canvasGroup->gameObject(), panel->formTransForm->gameObject());
    EXPECT_EQ(panel->canvasGroup->alpha, 0.0f);
    Frames(1);
    EXPECT_EQ(g_calls.Joined(), "ShowPanel,Init");

    RunFor(0.5);
    EXPECT_FLOAT_EQ(panel->canvasGroup->alpha, 1.0f);
    EXPECT_FLOAT_EQ(panel->panelCanvasGroup->alpha, 1.0f);
    EXPECT_NEAR(panel->formTransForm->LocalScale().x, 1.0f, 1e-4);

    LogCapture log;
    ui().HidePanel<SpyPanel>();
    // The hide is looked at twice: at 0.25 s it is still under way, and at 0.25 + 0.3 = 0.55 s it
    // must have removed the panel.
    RunFor(0.25);
    // Fading out: still registered, still active, falling and fading.
    EXPECT_EQ(ui().Find("SpyPanel"), panel);
    EXPECT_TRUE(obj->ActiveSelf());
    EXPECT_LT(panel->formTransForm->LocalPosition().y, -500);
    EXPECT_LT(panel->panelCanvasGroup->alpha, 1.0f);
    EXPECT_FALSE(log.Contains("删除面板"));
    RunFor(0.3);
    EXPECT_FALSE(obj);
    EXPECT_EQ(ui().Find("SpyPanel"), nullptr);
    EXPECT_TRUE(ui().panelDic.empty());
    EXPECT_EQ(log.Count("删除面板"), 1);
    EXPECT_EQ(g_calls.Joined(), "ShowPanel,Init");
}

TEST_F(PanelTest, ShowingAShownPanelBringsItToTheFrontWithoutACopy) {
    SpyPanel* spy = ui().ShowPanel<SpyPanel>();
    ui().ShowPanel<ButtonsPanel>();
    Frames(1);
    EXPECT_EQ(ui().canvasTrans->Children().back()->gameObject()->name(), "ButtonsPanel");

    LogCapture log;
    EXPECT_EQ(ui().ShowPanel<SpyPanel>(), spy);
    EXPECT_EQ(log.Count("显示"), 1);
    EXPECT_EQ(ui().canvasTrans->Children().back(), spy->transform());
    EXPECT_EQ(CountNamed("SpyPanel"), 1);
    // The pop-in replays; Init does not.
    EXPECT_EQ(g_calls.Joined(), "ShowPanel,Init,ShowPanel");
    // Zero again straight after the call: the replay starts from a transparent form even though
    // the panel was already shown.
    EXPECT_EQ(spy->canvasGroup->alpha, 0.0f);
    Frames(2);
    EXPECT_EQ(g_calls.Joined(), "ShowPanel,Init,ShowPanel");
}

TEST_F(PanelTest, GetPanelReturnsTheShownPanelOrPreparesAHiddenOne) {
    SpyPanel* shown = ui().ShowPanel<SpyPanel>();
    EXPECT_EQ(ui().GetPanel<SpyPanel>(), shown);
    EXPECT_EQ(CountNamed("SpyPanel"), 1);

    // Absent: created inactive, last among the canvas's children, not shown, no Init yet.
    PortraitPanel* hidden = ui().GetPanel<PortraitPanel>();
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->gameObject()->ActiveSelf());
    EXPECT_EQ(ui().canvasTrans->Children().back(), hidden->transform());
    EXPECT_EQ(ui().Find("PortraitPanel"), hidden);
    g_calls.Clear();
    Frames(3);
    EXPECT_FALSE(hidden->gameObject()->ActiveSelf());

    // Shown later: the same object, now active.
    EXPECT_EQ(ui().ShowPanel<PortraitPanel>(), hidden);
    EXPECT_TRUE(hidden->gameObject()->ActiveSelf());
    EXPECT_EQ(CountNamed("PortraitPanel"), 1);
}

TEST_F(PanelTest, HideUnderTimeScaleZeroStillCompletes) {
    lumo::Ref<SpyPanel> panel(ui().ShowPanel<SpyPanel>());
    RunFor(0.5);
    // At scale 0 scaled time stands still, so a fall-out driven by it would not finish within the
    // 0.6 s below. Closing a panel while the game is paused relies on this.
    lumo::Time::SetTimeScale(0);
    ui().HidePanel<SpyPanel>();
    RunFor(0.6);
    EXPECT_FALSE(panel);
    EXPECT_EQ(ui().Find("SpyPanel"), nullptr);
}

TEST_F(PanelTest, HidingAnAbsentOrHiddenPanel) {
    ui();  // the canvas first: its own start-up lines are not the hide's
    LogCapture log;
    ui().HidePanel<SpyPanel>();  // absent: nothing at all
    RunFor(1.0);
    EXPECT_TRUE(log.Lines().empty());

    // Present but hidden (prepared with GetPanel): it still falls out and is removed.
    lumo::Ref<PortraitPanel> prepared(ui().GetPanel<PortraitPanel>());
    ui().HidePanel<PortraitPanel>();
    RunFor(0.6);
    EXPECT_FALSE(prepared);
    EXPECT_EQ(log.Count("删除面板"), 1);
}

TEST_F(PanelTest, ShowingAPanelWhileItFallsOutKeepsIt) {
    lumo::Ref<SpyPanel> panel(ui().ShowPanel<SpyPanel>());
    RunFor(0.5);
    ui().HidePanel<SpyPanel>();
    RunFor(0.2);
    EXPECT_EQ(ui().ShowPanel<SpyPanel>(), panel.Get());
    // One second runs well past the point where the interrupted hide would have removed the panel.
    // Alpha and position are checked because the hide had already begun to change both.
    RunFor(1.0);
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->gameObject()->ActiveSelf());
    EXPECT_EQ(ui().Find("SpyPanel"), panel.Get());
    EXPECT_FLOAT_EQ(panel->panelCanvasGroup->alpha, 1.0f);
    EXPECT_NEAR(panel->formTransForm->LocalScale().x, 1.0f, 1e-4);
    EXPECT_NEAR(panel->formTransForm->LocalPosition().y, 0.0f, 1e-3);
    // A later hide still works.
    ui().HidePanel<SpyPanel>();
    RunFor(0.6);
    EXPECT_FALSE(panel);
}

TEST_F(PanelTest, ButtonPopInWaitsForGameTime) {
    lumo::Time::SetTimeScale(0);
    ButtonsPanel* panel = ui().ShowPanel<ButtonsPanel>();
    // Two seconds is twice the buttons' fadeTime, so a pop-in on real time would be finished by
    // now.
    RunFor(2.0);
    // The panel itself popped in on real time; its buttons wait at scale 0.
    EXPECT_FLOAT_EQ(panel->panelCanvasGroup->alpha, 1.0f);
    for (auto& b : panel->buttons) {
        EXPECT_EQ(b->transform()->LocalScale(), (Vec3{0, 0, 0}));
        EXPECT_EQ(b->GetComponent<ButtonAnime>(), nullptr);
    }
    lumo::Time::SetTimeScale(1);
    RunFor(0.5);
    float mid = panel->buttons[0]->transform()->LocalScale().x;
    EXPECT_GT(mid, 0.0f);
    // ButtonAnime is added only when the pop-in has ended; pulsing earlier would fight with it
    // over the same scale.
    EXPECT_EQ(panel->buttons[0]->GetComponent<ButtonAnime>(), nullptr);
    RunFor(0.55);
    for (auto& b : panel->buttons) EXPECT_NE(b->GetComponent<ButtonAnime>(), nullptr);
}

TEST_F(PanelTest, ButtonPopInNeedsTheFlagAndButtons) {
    // pops is true only when the flag is set and the list has a button; each condition is taken
    // away once.
    struct Case { bool flag; bool withButtons; bool pops; };
    for (Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        SCOPED_TRACE(testing::Message() << "flag " << c.flag << " buttons " << c.withButtons);
        // Built by hand, without the manager, so that each case can set its own flag and button
        // list.
        GameObject* root = lumo::CreateUIObject("Loose", ui().canvasTrans.Get());
        GameObject* form = lumo::CreateUIObject("formTransForm", root->transform());
        GameObject* button = lumo::CreateUIObject("b", form->transform());
        lumo::Ref<SpyPanel> panel;
        {
            // The fields are filled in before the scope closes, and so before the frame below in
            // which Start reads them.
            lumo::BuildScope scope;
            panel = root->AddComponent<SpyPanel>();
            panel->formTransForm = lumo::GetRect(form);
            panel->OpenButtnAnime = c.flag;
            if (c.withButtons) panel->buttons.push_back(button);
        }
        Frames(1);  // Start: Init, then the pop-in from scale 0
        // A button that does not pop keeps its layout scale, while one that pops has just been set
        // near 0, so 0.1 separates the two.
        EXPECT_EQ(button->transform()->LocalScale().x < 0.1f, c.pops);
        RunFor(1.1);
        EXPECT_EQ(button->GetComponent<ButtonAnime>() != nullptr, c.pops);
        GameObject::Destroy(root);
        Frames(1);
    }
}

TEST_F(PanelTest, PressingOnePulsingButtonPausesAll) {
    GameObject* a = lumo::CreateUIObject("a", ui().canvasTrans.Get());
    GameObject* b = lumo::CreateUIObject("b", ui().canvasTrans.Get());
    a->transform()->SetLocalScale({2, 2, 2});
    auto* animA = a->AddComponent<ButtonAnime>();
    auto* animB = b->AddComponent<ButtonAnime>();
    Frames(1);
    // Start keeps the layout's scale and pulses from 1 towards BaseScale × Rate.
    EXPECT_EQ(animA->BaseScale, (Vec3{2, 2, 2}));
    RunFor(0.1);
    float bMoving = b->transform()->LocalScale().x;
    EXPECT_GT(bMoving, 1.0f);
    EXPECT_LT(bMoving, 1.15f);

    lumo::PointerEventData ev;
    animA->OnPointerDown(ev);
    // Read after the press: if b still pulsed, its scale would move away from this value within
    // the 0.3 s.
    float bHeld = b->transform()->LocalScale().x;
    RunFor(0.3);
    EXPECT_FLOAT_EQ(b->transform()->LocalScale().x, bHeld);
    // The pressed button bounces to its base scale.
    EXPECT_NEAR(a->transform()->LocalScale().x, 2.0f, 1e-4);
    animA->OnPointerUp(ev);
    RunFor(0.1);
    EXPECT_NE(b->transform()->LocalScale().x, bHeld);

    // Hovering pauses too, leaving plays again.
    animB->OnPointerEnter(ev);
    float aHeld = a->transform()->LocalScale().x;
    RunFor(0.2);
    EXPECT_FLOAT_EQ(a->transform()->LocalScale().x, aHeld);
    animB->OnPointerExit(ev);
    RunFor(0.1);
    EXPECT_NE(a->transform()->LocalScale().x, aHeld);

    // The pulse runs on real time and yoyos between 1 and 1.15.
    lumo::Time::SetTimeScale(0);
    // Both start outside the pulse's range, so the first sample replaces them. The 60 frames must
    // cover a full swing for both ends to be met.
    float lo = 10, hi = 0;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        float s = b->transform()->LocalScale().x;
        lo = std::min(lo, s);
        hi = std::max(hi, s);
    }
    EXPECT_NEAR(lo, 1.0f, 0.02f);
    EXPECT_NEAR(hi, 1.15f, 0.02f);
}

TEST_F(PanelTest, PulseEndsWithItsButton) {
    GameObject* a = lumo::CreateUIObject("a", ui().canvasTrans.Get());
    a->AddComponent<ButtonAnime>();
    Frames(1);
    // Other tweens may be running, so the test compares with this count instead of asking for 0.
    int running = lumo::Tweens::ActiveCount();
    GameObject::Destroy(a);
    Frames(2);
    EXPECT_LT(lumo::Tweens::ActiveCount(), running);
}

TEST_F(PanelTest, FingerOnAPulsingButtonPausesAllUntilReleased) {
    GameObject* a = lumo::CreateUIObject("a", ui().canvasTrans.Get());
    GameObject* b = lumo::CreateUIObject("b", ui().canvasTrans.Get());
    // 600 units apart, so the touch at a's centre does not land on b as well.
    lumo::GetRect(a)->SetAnchoredPosition({-300, 0});
    lumo::GetRect(b)->SetAnchoredPosition({300, 0});
    for (GameObject* g : {a, b}) {
        g->AddComponent<lumo::Image>();
        g->AddComponent<lumo::Button>();
        g->AddComponent<ButtonAnime>();
    }
    Frames(1);
    RunFor(0.1);
    // The touch goes through input and is delivered by the next frame, unlike the earlier pressing
    // test, which calls the handlers directly.
    lumo::Input::TouchDown(0, lumo::GetRect(a)->ScreenRect().Center());
    Frames(1);
    float bHeld = b->transform()->LocalScale().x;
    RunFor(0.2);
    EXPECT_FLOAT_EQ(b->transform()->LocalScale().x, bHeld);
    lumo::Input::TouchUp(0);
    Frames(1);
    RunFor(0.1);
    EXPECT_NE(b->transform()->LocalScale().x, bHeld);
}

TEST_F(PanelTest, AdButtonWobblesOnRealTime) {
    lumo::Time::SetTimeScale(0);
    GameObject* ad = lumo::CreateUIObject("ad", ui().canvasTrans.Get());
    // With fadeTime 1 the angle is near 10 degrees at 0.5 s and 20 at 1 s, and back near 0 at 2 s.
    ad->AddComponent<AdBtnAnime>()->fadeTime = 1.0f;
    ad->AddComponent<AnimeExpTool>();
    Frames(1);
    RunFor(0.5);
    EXPECT_NEAR(ad->transform()->EulerAngles().z, 10.0f, 1.0f);
    RunFor(0.5);
    EXPECT_NEAR(ad->transform()->EulerAngles().z, 20.0f, 1.0f);
    RunFor(1.0);
    float z = ad->transform()->EulerAngles().z;
    // Angles wrap at 360, so a hair below zero reads as almost 360 and counts as level too.
    EXPECT_TRUE(z < 1.0f || z > 359.0f) << z;
}

TEST_F(PanelTest, SafeAreaInsetFromTheChannel) {
    // Landscape puts the safe size on x at both sides: 60 gives 60 and -60, and width 60. Portrait
    // with 80 changes only the y of offsetMax and hight. A size of 0 keeps the offsets at 0.
    struct Case { bool portrait; int safe; Vec2 offsetMin; Vec2 offsetMax; int width; int hight; };
    const Case cases[] = {
        {false, 60, {60, 0}, {-60, 0}, 60, 0},
        {false, 0, {0, 0}, {0, 0}, 0, 0},
        {true, 80, {0, 0}, {0, 80}, 0, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "portrait " << c.portrait << " safe " << c.safe);
        BasePanel* panel = c.portrait ? static_cast<BasePanel*>(ui().ShowPanel<PortraitPanel>())
                                      : static_cast<BasePanel*>(ui().ShowPanel<SpyPanel>());
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(transport->CountSent(ClientIde::ChannelInfo), 1);
        // Until the answer comes the frame keeps its layout offsets.
        Frames(2);
        EXPECT_EQ(panel->formTransForm->OffsetMin(), (Vec2{0, 0}));
        ScriptedTransport::Reply("callChannel", "{\"safeSize\":" + std::to_string(c.safe) + "}");
        Frames(1);
        EXPECT_EQ(panel->formTransForm->OffsetMin(), c.offsetMin);
        EXPECT_EQ(panel->formTransForm->OffsetMax(), c.offsetMax);
        EXPECT_EQ(panel->width, c.width);
        EXPECT_EQ(panel->hight, c.hight);
        if (c.portrait) ui().HidePanel<PortraitPanel>();
        else ui().HidePanel<SpyPanel>();
        // The panel has to be gone before the next case: the two SpyPanel cases follow each other,
        // and a reused panel would not be a fresh start.
        RunFor(0.6);
        // Each case expects exactly one request, so the one sent here must not be counted again.
        transport->ClearSent();
    }
}

TEST_F(PanelTest, ChannelAnswerAfterThePanelIsGoneIsHarmless) {
    lumo::Ref<SpyPanel> panel(ui().ShowPanel<SpyPanel>());
    ui().HidePanel<SpyPanel>();
    RunFor(0.6);
    ASSERT_FALSE(panel);
    ScriptedTransport::Reply("callChannel", "{\"safeSize\":40}");
    Frames(2);
    EXPECT_EQ(ui().Find("SpyPanel"), nullptr);
}

TEST_F(PanelTest, PanelNamesAndPackagingFaults) {
    EXPECT_EQ(PanelTypeName<SpyPanel>(), "SpyPanel");
    EXPECT_EQ(PanelTypeName<NamedPanel>(), "RenamedPanel");
    // The manager's lookup path is UI/ plus the panel name, so the declared name, not the class
    // name, decides which prefab is found.
    EXPECT_EQ(PanelPath<NamedPanel>(), "UI/RenamedPanel");
    EXPECT_TRUE(lumo::Assets::HasPrefab("UI/RenamedPanel"));
    NamedPanel* named = ui().ShowPanel<NamedPanel>();
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->gameObject()->name(), "RenamedPanel");

    LogCapture log;
    // A layout without its panel component leaves nothing behind.
    EXPECT_EQ(ui().ShowPanel<NoComponentPanel>(), nullptr);
    Frames(1);
    EXPECT_EQ(CountNamed("NoComponentPanel"), 0);
    EXPECT_EQ(ui().Find("NoComponentPanel"), nullptr);
    EXPECT_GE(log.Count("NoComponentPanel"), 1);

    // The named registration refuses a name the manager would never look up.
    RegisterPanelLayout<SpyPanel>("OtherName", [](SpyPanel&) {});
    EXPECT_FALSE(lumo::Assets::HasPrefab("UI/OtherName"));
}

TEST_F(PanelTest, ResetBuildsAFreshManagerAndCanvas) {
    ui().ShowPanel<SpyPanel>();
    lumo::Engine::Reset();
    // ui() is called anew because a manager reference taken before the reset would not be the
    // fresh one.
    EXPECT_TRUE(ui().panelDic.empty());
    ASSERT_TRUE(ui().canvasTrans);
    EXPECT_EQ(ui().canvasTrans->ChildCount(), 1);  // just the event system
}

}  // namespace
