/*
 * Resets the engine and clears the prefs around each test, and fixes the random seed, wall clock
 * and screen size so that runs repeat exactly.
 */
#include "tests/support/engine_fixture.h"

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
    // The 1e-9 margin absorbs rounding in the summed frame times; without it RunFor(0.5) could
    // take 31 frames and not 30.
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

}  // namespace lumo::test
