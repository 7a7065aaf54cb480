#pragma once
// The reward screens as the game builds them: the shell's flow screens and the reward
// layouts on the persistent canvas, a scripted channel layer that answers videos only when
// a test says so, and a profile that has been through its first launch.
#include "content/ui/reward_layouts.h"
#include "engine/core/core.h"
#include "game/shell/main_panel.h"
#include "game/shell/tips_panel.h"
#include "tests/game/shell/shell_flow_fixture.h"

namespace rewards_test {

class RewardTest : public shell_flow_test::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        content::shell::RegisterRewardLayouts();
        Profile(10, 1);
    }

    // The main menu, for its counters.
    MainPanel* Menu() {
        MainPanel* main = ui().ShowPanel<MainPanel>();
        Frames(1);
        return main;
    }
    // Shows a panel and lets its pop-in finish.
    template <class T> T* Open() {
        T* panel = ui().ShowPanel<T>();
        RunFor(1.2);
        return panel;
    }
    // The channel layer's answer to the pending video.
    void Video(bool watched) {
        ScriptedTransport::Reply(watched ? "callMsg" : "callFail", watched ? "watched" : "closed");
        Frames(2);
    }
    // The player confirms the reward notice.
    void Confirm() {
        ASSERT_TRUE(Active("TipsPanel/getBtn"));
        RunFor(0.6);
        Click("TipsPanel/getBtn");
        RunFor(0.6);
    }
    bool IsOpen(const std::string& panel) { return ui().Find(panel) != nullptr; }
};

}  // namespace rewards_test
