/*
 * Gives tests a repeatable engine by resetting its global state and fixing the seed, clock and
 * screen size, then advancing it by whole frames. The crash helper replays one scenario many
 * times: an unlimited run counts the writes, and each later run allows one more of them before the
 * store is reopened and checked.
 */
#include "tests/support/engine_fixture.h"

#include <stdlib.h>

#include <filesystem>

#include "engine/prefs/prefs.h"
#include "engine/time/time.h"

namespace lumo::test {

void EngineTest::SetUp() {
    Log::SetDefaultSinkEnabled(false);
    Engine::Reset();
    Prefs::Clear();
    Random::Seed(1);
    WallClock::Set(*DateTime::Parse("2026-01-01 12:00:00"));
    Screen::SetSize(1920, 1080);
}

void EngineTest::TearDown() {
    Engine::Reset();
    Prefs::Clear();
}

void EngineTest::Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Step(kFrame);
}

void EngineTest::RunFor(double seconds) {
    // The 1e-9 slack absorbs rounding in the summed frame times: without it, 0.5 seconds could
    // take 31 frames instead of 30.
    double start = Time::UnscaledTime();
    while (Time::UnscaledTime() - start < seconds - 1e-9) Engine::Step(kFrame);
}

std::string CallLog::Joined() const {
    std::string out;
    for (auto& c : calls) {
        if (!out.empty()) out += ",";
        out += c;
    }
    return out;
}

void KillAtEachSave(const std::function<void()>& setUp, const std::function<void()>& act,
                    const std::function<void(int kept, int total)>& check) {
    namespace fs = std::filesystem;
    std::string dir = (fs::temp_directory_path() / "lumo-kill-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    auto run = [&](int limit) {
        Prefs::Clear();
        Prefs::Open(dir);
        Prefs::DeleteAll();
        setUp();
        Prefs::Save();
        // Counted after the setup is saved, so the difference returned covers only what act
        // writes.
        int before = Prefs::FileWritesForTests();
        Prefs::StopWritingAfterForTests(limit);
        act();
        Prefs::StopWritingAfterForTests(-1);
        return Prefs::FileWritesForTests() - before;
    };
    // With a total of 2, the loop checks 0, 1 and 2 kept writes, so both the untouched and the
    // complete state are covered.
    const int total = run(-1);
    for (int kept = 0; kept <= total; ++kept) {
        run(kept);
        Prefs::Clear();
        Prefs::Open(dir);
        SCOPED_TRACE("killed after " + std::to_string(kept) + " of " + std::to_string(total) + " writes");
        check(kept, total);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace lumo::test
