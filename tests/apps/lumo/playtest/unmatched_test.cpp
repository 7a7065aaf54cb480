// What the harness keeps for `expect log` and `expect sent`: only what a later match can
// still reach.
#include <gtest/gtest.h>

#include <string>

#include "apps/lumo/unmatched.h"

namespace lumo_app {
namespace {

using Logs = Unmatched<std::string>;

size_t FindText(const Logs& logs, const std::string& text) {
    return logs.Find([&](const std::string& line) { return line.find(text) != std::string::npos; });
}

TEST(UnmatchedTest, AMatchTakesTheOldestFittingLineAndNothingBeforeItMatchesAgain) {
    Logs logs;
    for (const char* line : {"level 1 started", "coins 10", "level 1 won", "coins 20", "level 2 started"}) logs.Add(line);
    size_t won = FindText(logs, "won");
    ASSERT_EQ(won, 2u);
    // Looking without matching (`expect nolog`) keeps everything.
    EXPECT_EQ(logs.Size(), 5u);
    logs.MatchedAt(won);
    EXPECT_EQ(FindText(logs, "coins"), 0u);
    EXPECT_EQ(logs[FindText(logs, "coins")], "coins 20");
    EXPECT_EQ(FindText(logs, "level 1"), Logs::npos);
    logs.MatchedAt(FindText(logs, "level 2"));
    EXPECT_EQ(logs.Size(), 0u);
    EXPECT_EQ(FindText(logs, "level"), Logs::npos);
}

// An hour of frames at 60 a second, three log lines each, and a `wait log` every ten
// seconds: what is kept is what came since the last match, not the hour's 648000 lines.
TEST(UnmatchedTest, AnHourLongRunKeepsOnlyTheLinesSinceItsLastMatch) {
    Logs logs;
    size_t most = 0;
    for (int frame = 1; frame <= 60 * 3600; ++frame) {
        logs.Add("speed " + std::to_string(frame % 97));
        logs.Add("gauge " + std::to_string(frame % 13));
        logs.Add(frame % 600 == 0 ? "tick " + std::to_string(frame / 600) : "radar");
        if (frame % 600 == 0) {
            size_t tick = FindText(logs, "tick");
            ASSERT_NE(tick, Logs::npos) << "frame " << frame;
            logs.MatchedAt(tick);
        }
        most = std::max(most, logs.Size());
    }
    EXPECT_LE(most, 3u * 600);
    EXPECT_EQ(logs.Size(), 0u);
}

}  // namespace
}  // namespace lumo_app
