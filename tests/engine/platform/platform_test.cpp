// The machine services any host hands the game: focus reports and opening an address.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "tests/support/engine_fixture.h"

namespace lumo {
namespace {

class PlatformTest : public test::EngineTest {};

TEST_F(PlatformTest, FocusChangesReachListenersNextFrameInOrderAndReleaseInput) {
    std::string heard;
    int id = Application::AddFocusListener([&](bool focused) { heard += focused ? "in " : "out "; });
    Input::Key(KeyCode::W, true);
    Frames();
    Application::SetFocused(false);
    // Repeats the state just set, so it adds no second "out".
    Application::SetFocused(false);  // minimised after losing focus: one change
    Application::SetFocused(true);
    // Changes wait for the next frame, and both are then delivered even though the focus ends
    // where it began.
    EXPECT_EQ(heard, "");
    EXPECT_TRUE(Application::IsFocused());
    Frames();
    EXPECT_EQ(heard, "out in ");
    // No key release was ever sent for W; losing focus is what lets it go.
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    Application::RemoveFocusListener(id);
    Application::SetFocused(false);
    Frames();
    EXPECT_EQ(heard, "out in ");
}

TEST_F(PlatformTest, AddressesGoToTheHostsOpenerAndOnlyToTheLogWithoutOne) {
    LogCapture log;
    EXPECT_FALSE(OpenURL("https://example.org/a"));
    EXPECT_EQ(log.Count("open URL: https://example.org/a"), 1);

    std::vector<std::string> opened;
    SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        // The opener's answer becomes the result of OpenURL, so accepting only https makes the
        // second address below return false.
        return url.rfind("https://", 0) == 0;
    });
    EXPECT_TRUE(OpenURL("https://example.org/b"));
    EXPECT_FALSE(OpenURL("market://details"));  // the host declined it
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/b", "market://details"}));

    // Without an opener, addresses go to the log again and the list stays at two.
    SetUrlOpener(nullptr);
    EXPECT_FALSE(OpenURL("https://example.org/c"));
    EXPECT_EQ(log.Count("open URL: https://example.org/c"), 1);
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(PlatformTest, TheClipboardIsTheHostsWhileOneIsInstalledAndTheProcesssOwnOtherwise) {
    SetClipboardText("own copy");
    EXPECT_EQ(GetClipboardText(), "own copy");

    std::string system = "from another program";
    // The first function writes the host's clipboard, the second reads it.
    SetClipboardHost({[&](const std::string& t) { system = t; }, [&] { return system; }});
    EXPECT_EQ(GetClipboardText(), "from another program");
    SetClipboardText("客服邮箱");
    EXPECT_EQ(system, "客服邮箱");

    // With no reader the whole host is ignored. The text that comes back is the process's own,
    // which the write made through the full host left untouched.
    SetClipboardHost({[&](const std::string& t) { system = t; }, nullptr});  // half a host is none
    EXPECT_EQ(GetClipboardText(), "own copy");
    SetClipboardHost({});
    EXPECT_EQ(GetClipboardText(), "own copy");
    // The host's text also outlives the removal, so neither clipboard is copied into the other
    // when hosts change.
    EXPECT_EQ(system, "客服邮箱");
}

}  // namespace
}  // namespace lumo
