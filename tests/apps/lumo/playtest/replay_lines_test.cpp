// What a recording's lines do when a replay applies them, and the files a replay refuses.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "apps/lumo/playtest/replay.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/time/time.h"
#include "tests/support/engine_fixture.h"

namespace {

// Applies single recorded lines through playtest::ApplyInputLine and checks what reaches the
// input, the stored preferences and the clock, then gives whole files to a Replayer to see which
// it loads. Touch and key lines are followed by Frames(1) before Input is asked, while preferences
// are read back at once. Apply drops the reason for a refusal; the file test keeps it, to check
// the line it names.
class ReplayLines : public lumo::test::EngineTest {
protected:
    bool Apply(const std::string& line) {
        std::string why;
        return playtest::ApplyInputLine(line, why);
    }
    std::string File(const std::string& text) {
        std::string path = ::testing::TempDir() + "replay_lines_test.txt";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is returned. Each call overwrites the same file.
        std::ofstream(path) << text;
        return path;
    }
};

TEST_F(ReplayLines, FeedLinesReachTheInputAsTheFeedWouldHaveMadeThem) {
    ASSERT_TRUE(Apply("touch down 4 100.5 200"));
    ASSERT_TRUE(Apply("key down W"));
    Frames(1);
    ASSERT_EQ(lumo::Input::TouchCount(), 1);
    EXPECT_EQ(lumo::Input::GetTouch(0).fingerId, 4);
    EXPECT_FLOAT_EQ(lumo::Input::GetTouch(0).position.x, 100.5f);
    EXPECT_TRUE(lumo::Input::GetKeyDown(lumo::KeyCode::W));
    ASSERT_TRUE(Apply("touch up 4"));
    ASSERT_TRUE(Apply("key up W"));
    Frames(1);
    EXPECT_TRUE(lumo::Input::GetKeyUp(lumo::KeyCode::W));
}

TEST_F(ReplayLines, StoreTextsKeepSpacesQuotesAndOtherScripts) {
    // In the raw string the backslashes reach the parser, which has to turn \"yes\" into plain
    // quotes.
    ASSERT_TRUE(Apply(R"(pref text "Agree to the privacy policy" "say \"yes\" 同意")"));
    EXPECT_EQ(lumo::Prefs::GetString("Agree to the privacy policy"), "say \"yes\" 同意");
    ASSERT_TRUE(Apply(R"(unpref "Agree to the privacy policy")"));
    EXPECT_FALSE(lumo::Prefs::HasKey("Agree to the privacy policy"));
}

TEST_F(ReplayLines, BrokenLinesAreRefusedAndChangeNothing) {
    double clock = lumo::WallClock::NowSeconds();
    // A clock outside the years 0001 to 9999 no longer converts to a date.
    for (const char* line : {"touch down 4 x 1", "pref int \"K\" 1.5", "pref text \"open", "key down NoSuchKey",
                             "teleport 1 2", "screen 10", "clock 1e300", "clock -1e300"}) {
        EXPECT_FALSE(Apply(line)) << line;
    }
    // The refused `pref int` line named K, so a value stored before 1.5 was turned down would show
    // here.
    EXPECT_FALSE(lumo::Prefs::HasKey("K"));
    EXPECT_DOUBLE_EQ(lumo::WallClock::NowSeconds(), clock);
}

TEST_F(ReplayLines, FilesThatAreNoRecordingOrSkipFramesAreRefusedNamingTheLine) {
    // One Replayer takes all the files, so the good one at the end also shows that earlier
    // refusals do not block it.
    playtest::Replayer r;
    std::string why;
    EXPECT_FALSE(r.Load(File("hello\n"), why));
    EXPECT_NE(why.find("line 1"), std::string::npos) << why;
    EXPECT_FALSE(r.Load(File("lumo-replay 1\nseed 1\nframe 1 0.016\nframe 3 0.016\n"), why));
    EXPECT_NE(why.find("line 4"), std::string::npos) << why;
    EXPECT_FALSE(r.Load(File("lumo-replay 1\n  touch up 1\n"), why));
    EXPECT_FALSE(r.Load(File("lumo-replay 1\nclock 1e300\nframe 1 0.02\n"), why));
    EXPECT_NE(why.find("line 2"), std::string::npos) << why;
    EXPECT_TRUE(r.Load(File("lumo-replay 1\nseed 7\nframe 1 0.02\n  key down W\nend 1\n"), why)) << why;
    EXPECT_EQ(r.Start().seed, 7u);
    EXPECT_EQ(r.FrameCount(), 1);
}

}  // namespace
