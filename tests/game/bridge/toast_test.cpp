/*
 * Checks the on-screen toast: where it stands, how it holds and fades, and how a new message takes
 * over from an old one. Toast::Show is static and works on one shared object, which the tests
 * reach through Toast::Current and through fixed paths below ToastCanvas. Times are given relative
 * to kHoldSeconds and kFadeSeconds where the fade matters. The last test comes in from the channel
 * side, where alerts and toast messages end in the same object.
 */
#include <gtest/gtest.h>

#include "engine/time/time.h"
#include "engine/ui/ui.h"
#include "game/bridge/ad_show.h"
#include "game/bridge/channel_simulator.h"
#include "game/bridge/client_ide_system.h"
#include "game/bridge/toast.h"
#include "tests/game/channel_fixture.h"

namespace {

using lumo::GameObject;

// A language source for AdShow; answering true makes AdAlert take its first text, the Chinese one.
bool Chinese() { return true; }

class ToastTest : public game_test::ChannelTest {
protected:
    void TearDown() override {
        ChannelTest::TearDown();
        // The source is global and would otherwise carry over into the tests that follow.
        AdShow::SetLanguageSource(nullptr);
    }
    // The lookup is dereferenced at once, so a toast must have been shown before Label is called.
    static lumo::Text* Label() { return GameObject::FindPath("ToastCanvas/ToastText")->GetComponent<lumo::Text>(); }
    static GameObject* Box() { return GameObject::FindPath("ToastCanvas/ToastBox"); }
    static float Alpha() { return lumo::CanvasGroup::EffectiveAlpha(Label()->gameObject()); }
};

TEST_F(ToastTest, ShowsOnTopAboveTheMiddleAndLogs) {
    lumo::LogCapture log;
    Toast::Show("Reward received");
    EXPECT_TRUE(log.Contains("Toast: Reward received"));
    ASSERT_NE(Toast::Current(), nullptr);
    EXPECT_EQ(Label()->GetText(), "Reward received");
    EXPECT_TRUE(Box()->ActiveInHierarchy());
    // The label must not take touches meant for the controls beneath it.
    EXPECT_FALSE(Label()->raycastTarget);

    auto* canvas = Toast::Current()->GetComponent<lumo::Canvas>();
    ASSERT_NE(canvas, nullptr);
    // The toast's own canvas is in this list too, hence less or equal and not strictly less.
    for (lumo::Canvas* c : lumo::Canvas::AllCanvases()) EXPECT_LE(c->sortingOrder, canvas->sortingOrder);

    lumo::Rect r = lumo::GetRect(Box())->ScreenRect();
    // Above the middle, clear of the menu's Play button and the HUD's pedals below it and of
    // the top bar's counters and countdown.
    EXPECT_GT(r.y, lumo::Screen::Height() * 0.55f);
    EXPECT_LT(r.YMax(), lumo::Screen::Height() * 0.85f);
    EXPECT_NEAR(r.Center().x, lumo::Screen::Width() * 0.5f, 1.0f);             // centred
    EXPECT_GT(r.width, Label()->PreferredWidth());                             // the text fits inside

    // The box is a rounded rectangle: transparent corners, an opaque middle.
    auto sprite = Box()->GetComponent<lumo::Image>()->sprite;
    ASSERT_TRUE(sprite);
    const auto& tex = *sprite->GetTexture();
    EXPECT_EQ(tex.GetPixel(0, 0).a, 0.0f);
    EXPECT_EQ(tex.GetPixel(tex.Width() - 1, tex.Height() - 1).a, 0.0f);
    EXPECT_EQ(tex.GetPixel(tex.Width() / 2, tex.Height() / 2).a, 1.0f);
}

TEST_F(ToastTest, FadesOutOnRealTimeEvenWhileTheGameIsPaused) {
    lumo::Time::SetTimeScale(0);  // a dialog holds the game
    Toast::Show("Paused");
    // Stops 0.1 s before the hold ends, where the toast is still fully opaque. The next run makes
    // up that 0.1 s and goes half way into the fade.
    RunFor(Toast::kHoldSeconds - 0.1);
    EXPECT_TRUE(Toast::Current()->IsShowing());
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    RunFor(0.1 + Toast::kFadeSeconds * 0.5);
    EXPECT_GT(Alpha(), 0.0f);
    EXPECT_LT(Alpha(), 1.0f);
    // This ends half a fade length past the finish, so the toast has to be gone and its text
    // cleared.
    RunFor(Toast::kFadeSeconds);
    EXPECT_FALSE(Toast::Current()->IsShowing());
    EXPECT_EQ(Toast::Current()->ShownText(), "");
    EXPECT_FALSE(Box()->ActiveInHierarchy());
}

TEST_F(ToastTest, ANewToastReplacesTheOldOneAndRestartsTheTimer) {
    Toast::Show("short");
    float shortWidth = lumo::GetRect(Box())->SizeDelta().x;
    RunFor(1.5);
    Toast::Show("a rather longer message for the player");
    EXPECT_GT(lumo::GetRect(Box())->SizeDelta().x, shortWidth);
    RunFor(1.5);  // 3 s after the first: the second still shows in full
    EXPECT_EQ(Toast::Current()->ShownText(), "a rather longer message for the player");
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    // Inactive objects are counted as well, so a hidden leftover of the first toast would show up
    // here.
    EXPECT_EQ(lumo::FindObjectsOfType<Toast>(true).size(), 1u);
    RunFor(Toast::kHoldSeconds + Toast::kFadeSeconds);
    EXPECT_FALSE(Toast::Current()->IsShowing());

    Toast::Show("again");  // a faded toast comes back
    EXPECT_TRUE(Box()->ActiveInHierarchy());
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
}

TEST_F(ToastTest, SurvivesASceneLoad) {
    lumo::SceneManager::Register("ToastNext", -1, [] { GameObject::Create("Next"); });
    Toast::Show("loading");
    lumo::SceneManager::LoadScene("ToastNext");
    // Gives the scene change time to happen; the toast's object has to be kept across it and its
    // timer has to go on.
    Frames(2);
    ASSERT_NE(Toast::Current(), nullptr);
    EXPECT_EQ(Toast::Current()->ShownText(), "loading");
    RunFor(Toast::kHoldSeconds + Toast::kFadeSeconds);
    EXPECT_FALSE(Toast::Current()->IsShowing());
}

TEST_F(ToastTest, TheChannelSimulatorShowsAlertsAndToastsOnScreen) {
    // The simulator takes the place of the fixture's scripted transport; the reset in TearDown
    // puts a fresh scripted one back.
    ChannelSimulator::Install("test", "ok");
    AdShow::SetLanguageSource(&Chinese);
    AdShow::AdAlert("奖励已发放", "Reward granted");
    EXPECT_EQ(Toast::Current()->ShownText(), "奖励已发放");
    ClientIdeSystem::Control(ClientIde::Toast, std::string("restart ok"));
    EXPECT_EQ(Toast::Current()->ShownText(), "restart ok");
}

}  // namespace
