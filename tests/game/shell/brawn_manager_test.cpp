/*
 * Checks the player's saved counts, refill clock, volumes and flags: how the values cached in the
 * one BrawnManager instance and those in Prefs keep in step, and how brawns grow with time. Some
 * tests write to Prefs behind the instance to show when a cached value is kept and when it is read
 * again. Others reset the instance or reopen the store to show that a change was really saved. The
 * refill tests pass in their own times, so nothing has to wait.
 */
#include "game/shell/brawn_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <limits>

#include "engine/prefs/prefs.h"
#include "engine/time/time.h"
#include "tests/support/engine_fixture.h"

namespace {

using lumo::DateTime;
using lumo::Prefs;

class BrawnManagerTest : public lumo::test::EngineTest {
   protected:
    // The reference stays valid through resets, because a reset puts the fields back in place and
    // does not make a new object.
    BrawnManager& bm = BrawnManager::Instance();
};

TEST_F(BrawnManagerTest, FreshInstallReadsZeroUntilTheFirstLaunchStepRuns) {
    EXPECT_EQ(bm.Coins(), 0);
    EXPECT_EQ(bm.Brawns(), 0);
    // The levels cache starts at 1, but 1 sends the read to the store, and an empty store gives 0.
    EXPECT_EQ(bm.Levels(), 0);
    EXPECT_EQ(Prefs::GetInt(BrawnManager::firstValueName), 0);

    // The main menu's first-launch step.
    bm.SetBrawns(bm.BrawnsMax);
    bm.SetGetBrawnsTime(lumo::WallClock::Now().ToString());
    bm.SetLevels(1);

    EXPECT_EQ(bm.Brawns(), 10);
    EXPECT_EQ(bm.Levels(), 1);
    // The test clock stands at this instant, which is why the text for now can be written out
    // here.
    EXPECT_EQ(Prefs::GetString("TestBrawnsTime"), "2026-01-01 12:00:00");
}

TEST_F(BrawnManagerTest, CachesReReadTheStoreOnlyWhileAtTheirMarker) {
    // Coins: 0 is the marker, so a real count of 0 keeps following the store.
    Prefs::SetInt("TestCoins", 40);
    EXPECT_EQ(bm.Coins(), 40);
    // Written past the instance, so the cached 40 does not change.
    Prefs::SetInt("TestCoins", 99);
    EXPECT_EQ(bm.Coins(), 40) << "a non-zero cache is not re-read";
    bm.SetCoins(0);
    Prefs::SetInt("TestCoins", 7);
    EXPECT_EQ(bm.Coins(), 7);

    // Brawns: -1 is the marker; 0 brawns is a real cached value.
    Prefs::SetInt("TestBrawns", 0);
    // This read replaces the -1 in the cache with 0, so the 5 stored next is not seen.
    EXPECT_EQ(bm.Brawns(), 0);
    Prefs::SetInt("TestBrawns", 5);
    EXPECT_EQ(bm.Brawns(), 0);

    // Levels: 1 is the marker.
    bm.SetLevels(1);
    // The cache holds 1, so the next read takes this 4 and keeps it, since 4 is not the marker.
    // The 6 written later is therefore ignored.
    Prefs::SetInt("TestLevels", 4);
    EXPECT_EQ(bm.Levels(), 4);
    Prefs::SetInt("TestLevels", 6);
    EXPECT_EQ(bm.Levels(), 4);

    // Refill clock: "" is the marker; absent from the store it reads as now, unstored.
    EXPECT_EQ(bm.GetBrawnsTime(), "2026-01-01 12:00:00");
    EXPECT_FALSE(Prefs::HasKey("TestBrawnsTime"));
    Prefs::SetString("TestBrawnsTime", "2025-05-05 05:05:05");
    EXPECT_EQ(bm.GetBrawnsTime(), "2026-01-01 12:00:00") << "cached once read";

    // Volumes and the pack flag follow the store on every read; absent volumes read 0.
    EXPECT_EQ(bm.MusicValue(), 0.0f);
    Prefs::SetFloat("GameMusicValue", 0.5f);
    EXPECT_EQ(bm.MusicValue(), 0.5f);
    Prefs::SetFloat("GameSoundValue", 0.25f);
    EXPECT_EQ(bm.SoundValue(), 0.25f);
    Prefs::SetInt("TestPackGetState", 1);
    EXPECT_TRUE(bm.IsGetPack());
    Prefs::SetInt("TestPackGetState", 0);
    EXPECT_FALSE(bm.IsGetPack());
}

TEST_F(BrawnManagerTest, EngineResetPutsTheInstanceBackToItsDefaults) {
    bm.SetCoins(500);
    // This value lives in the instance alone, and a reset takes it back to 1.
    bm.tempLevelId = 7;
    lumo::Engine::Reset();
    EXPECT_EQ(&BrawnManager::Instance(), &bm) << "the instance is never replaced";
    // The fields are read directly: a getter would find the marker and go to the store, hiding
    // what the reset left in the cache.
    EXPECT_EQ(bm.coins, 0);
    EXPECT_EQ(bm.brawns, -1);
    EXPECT_EQ(bm.levels, 1);
    EXPECT_EQ(bm.tempLevelId, 1);
    EXPECT_EQ(bm.getBrawnsTime, "");
}

TEST_F(BrawnManagerTest, CountsChangeAsTheGameUsesThem) {
    // A case prepares a count, changes it and reads it. The read runs twice, first from the cache
    // and then, after a reset, from the store.
    struct Case {
        const char* what;
        std::function<void(BrawnManager&)> setup, act;
        std::function<int(BrawnManager&)> read;
        int expected;
    };
    // The time refill is all or nothing: 8 + 3 would be 11, past the maximum of 10, so 8 stays,
    // while 8 + 2 fits exactly. Rewards ignore that maximum, and coins may go below zero: 20 - 50
    // is -30. Winning level 9 gives 10, although unlocking all stops at 9. For the pack flag, 2
    // does not count as taken, but 1 does.
    const Case cases[] = {
        {"refill that would pass the maximum adds nothing", [](auto& b) { b.SetBrawns(8); },
         [](auto& b) { b.AddBrawnByTime(3); }, [](auto& b) { return b.Brawns(); }, 8},
        {"refill up to the maximum", [](auto& b) { b.SetBrawns(8); }, [](auto& b) { b.AddBrawnByTime(2); },
         [](auto& b) { return b.Brawns(); }, 10},
        {"rewards pass the maximum", [](auto& b) { b.SetBrawns(5); }, [](auto& b) { b.AddBrawns(10); },
         [](auto& b) { return b.Brawns(); }, 15},
        {"no refill above the maximum", [](auto& b) { b.SetBrawns(15); }, [](auto& b) { b.AddBrawnByTime(1); },
         [](auto& b) { return b.Brawns(); }, 15},
        {"coins have no floor", [](auto& b) { b.SetCoins(20); }, [](auto& b) { b.DelCoins(50); },
         [](auto& b) { return b.Coins(); }, -30},
        {"coins add", [](auto& b) { b.SetCoins(20); }, [](auto& b) { b.AddCoins(325); },
         [](auto& b) { return b.Coins(); }, 345},
        {"winning the last level unlocks a tenth", [](auto& b) { b.SetLevels(9); }, [](auto& b) { b.NextLevel(); },
         [](auto& b) { return b.Levels(); }, 10},
        {"unlock all", [](auto& b) { b.SetLevels(3); }, [](auto& b) { b.ToMaxLevel(); },
         [](auto& b) { return b.Levels(); }, 9},
        {"pack flag 2 is not taken", [](auto& b) { b.SetPackGetState(2); }, [](auto&) {},
         [](auto& b) { return int(b.IsGetPack()); }, 0},
        {"pack taken", [](auto&) {}, [](auto& b) { b.GetPack(); }, [](auto& b) { return int(b.IsGetPack()); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both the cache and the store must be emptied. With the store alone cleared, a non-zero
        // coin count from the last case would still be read from the cache.
        BrawnManager::ResetInstanceForTests();
        Prefs::DeleteAll();
        c.setup(bm);
        c.act(bm);
        EXPECT_EQ(c.read(bm), c.expected);
        // The store agrees with the cache: a fresh instance reads the same.
        BrawnManager::ResetInstanceForTests();
        EXPECT_EQ(c.read(bm), c.expected);
    }
}

// A stored count near the ends of int (a reward pile, or a tampered file) never wraps.
TEST_F(BrawnManagerTest, CountsFromAHugeStoredValueStopAtTheEndsOfInt) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // The starting number goes straight into the store, so the change under test has to load it
    // before doing its sum.
    struct Case {
        const char* what;
        const char* key;
        int stored;
        std::function<void(BrawnManager&)> act;
        std::function<int(BrawnManager&)> read;
        int expected;
    };
    auto brawns = [](BrawnManager& b) { return b.Brawns(); };
    auto coins = [](BrawnManager& b) { return b.Coins(); };
    // The sums stop at the limit they would cross: kMax - 100 + 325 would be 225 too high and
    // gives kMax, and kMin + 10 - 500 gives kMin. A price of kMin is the hardest case, because its
    // negation does not fit in an int.
    const Case cases[] = {
        {"reward brawns", "TestBrawns", kMax - 1, [](auto& b) { b.AddBrawns(10); }, brawns, kMax},
        {"refill past the maximum adds nothing", "TestBrawns", kMax - 1, [](auto& b) { b.AddBrawnByTime(2); }, brawns,
         kMax - 1},
        {"coins added", "TestCoins", kMax - 100, [](auto& b) { b.AddCoins(325); }, coins, kMax},
        {"coins taken", "TestCoins", kMin + 10, [](auto& b) { b.DelCoins(500); }, coins, kMin},
        {"coins taken by a negative price", "TestCoins", kMax, [](auto& b) { b.DelCoins(kMin); }, coins, kMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BrawnManager::ResetInstanceForTests();
        Prefs::DeleteAll();
        Prefs::SetInt(c.key, c.stored);
        c.act(bm);
        EXPECT_EQ(c.read(bm), c.expected);
        // The store must hold the limited number too, not just the cache.
        EXPECT_EQ(Prefs::GetInt(c.key), c.expected);
    }
}

TEST_F(BrawnManagerTest, SensitivityOfZeroOrLessCountsAsAMinimum) {
    EXPECT_FLOAT_EQ(bm.Sensitivity(), 0.1f) << "absent";
    for (float v : {-1.0f, 0.0f}) {
        bm.SetSensitivity(v);
        // The setter raises the value before it writes, so the store never receives the -1 or 0
        // passed here.
        EXPECT_FLOAT_EQ(Prefs::GetFloat("TestSensitivity"), 0.1f);
        EXPECT_FLOAT_EQ(bm.Sensitivity(), 0.1f);
    }
    // This bypasses the setter, so the minimum has to be applied on reading as well.
    Prefs::SetFloat("TestSensitivity", -3.0f);
    EXPECT_FLOAT_EQ(bm.Sensitivity(), 0.1f) << "a bad stored value";
    // Sets the value and does not add to it: 0.1 + 2.5 would read 2.6. ChangeSoundValue, by
    // contrast, adds.
    bm.ChangeSensitivity(2.5f);
    EXPECT_FLOAT_EQ(bm.Sensitivity(), 2.5f);
}

TEST_F(BrawnManagerTest, EveryWriteLandsUnderItsKeyAndReachesTheFileAtOnce) {
    // The process id keeps two runs at the same time out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("lumo_profile_" + std::to_string(::getpid()));
    // Leftover keys from an earlier run with the same id would upset the key count at the end.
    std::filesystem::remove_all(dir);
    Prefs::Open(dir.string());
    struct Case {
        const char* key;
        const char* kind;
        std::function<void(BrawnManager&)> write;
        std::function<bool()> stored;
    };
    // Counts start from an empty store, so three added brawns give 3 and the first NextLevel gives
    // 1.
    const Case cases[] = {
        {"TestCoins", "int", [](auto& b) { b.SetCoins(12); }, [] { return Prefs::GetInt("TestCoins") == 12; }},
        {"TestBrawns", "int", [](auto& b) { b.AddBrawns(3); }, [] { return Prefs::GetInt("TestBrawns") == 3; }},
        {"TestBrawnsTime", "text", [](auto& b) { b.SetGetBrawnsTime("2026-01-01 11:55:00"); },
         [] { return Prefs::GetString("TestBrawnsTime") == "2026-01-01 11:55:00"; }},
        {"GameMusicValue", "float", [](auto& b) { b.SetMusicValue(0.75f); },
         [] { return Prefs::GetFloat("GameMusicValue") == 0.75f; }},
        // A change adds to the stored volume, whatever wrote it.
        {"GameSoundValue", "float",
         [](auto& b) {
             // 0.25 + 1 must be stored as 1.25: the volume is not capped at 1.
             Prefs::SetFloat("GameSoundValue", 0.25f);
             b.ChangeSoundValue(1);
         },
         [] { return Prefs::GetFloat("GameSoundValue") == 1.25f; }},
        {"TestLevels", "int", [](auto& b) { b.NextLevel(); }, [] { return Prefs::GetInt("TestLevels") == 1; }},
        {"TestPackGetState", "int", [](auto& b) { b.GetPack(); },
         [] { return Prefs::GetInt("TestPackGetState") == 1; }},
        {"TestSensitivity", "float", [](auto& b) { b.SetSensitivity(1.5f); },
         [] { return Prefs::GetFloat("TestSensitivity") == 1.5f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // No save is asked for between the write and the reopening, so a write that stayed in
        // memory would be lost.
        c.write(bm);
        Prefs::Open(dir.string());  // drop memory, read the file back
        EXPECT_EQ(Prefs::KindOf(c.key), c.kind);
        EXPECT_TRUE(c.stored());
    }
    // The cases use different keys, so one stray key would make the count too high.
    EXPECT_EQ(Prefs::Keys().size(), std::size(cases)) << "nothing else is stored";
    EXPECT_FALSE(Prefs::HasKey("tempLevelId"));
    Prefs::Clear();
    std::filesystem::remove_all(dir);
}

TEST_F(BrawnManagerTest, RefillMaths) {
    // Elapsed seconds against a 300-second period: whether a refill is due, how many whole periods
    // it brings and the countdown to the next one.
    struct Case {
        double elapsed;
        bool due;
        int gain;
        int toNext;
    };
    // 659 seconds hold two whole periods and 59 seconds more, which leaves 241. Exactly 300 is not
    // yet due, although the countdown already shows a full period again. Part seconds round the
    // wait up: after 1.7 seconds 298.3 remain, shown as 299.
    const Case cases[] = {
        {0.0, false, 0, 300},  {1.7, false, 0, 299},  {299.9, false, 0, 1},    {300.0, false, 0, 300},
        {300.5, true, 1, 300}, {659.0, true, 2, 241}, {3000.0, true, 10, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        auto r = BrawnManager::ComputeRefill(c.elapsed, 300);
        EXPECT_EQ(r.due, c.due);
        EXPECT_EQ(r.gain, c.gain);
        EXPECT_EQ(BrawnManager::SecondsToNextBrawn(c.elapsed, 300), c.toNext);
    }
}

TEST_F(BrawnManagerTest, RefillClockAddsWholePeriodsAndRestartsEvenWhenNothingFits) {
    DateTime now = *DateTime::Parse("2026-01-01 12:00:00");
    bm.SetBrawns(7);
    bm.SetGetBrawnsTime("2026-01-01 11:49:00");  // 11 minutes: two periods
    EXPECT_TRUE(bm.RefillByClock(now));
    EXPECT_EQ(bm.Brawns(), 9);
    // The clock moves to now and not to 11:59, so the odd 60 seconds beyond two periods are not
    // carried over.
    EXPECT_EQ(bm.GetBrawnsTime(), "2026-01-01 12:00:00");

    // Nothing due yet.
    EXPECT_FALSE(bm.RefillByClock(*DateTime::Parse("2026-01-01 12:04:59")));
    // The refused refill left the clock at 12:00:00, so 299 seconds have passed.
    EXPECT_EQ(bm.ElapsedSinceRefill(*DateTime::Parse("2026-01-01 12:04:59")), 299.0);

    // Two periods but room for one: all or nothing, and the clock restarts anyway.
    DateTime later = *DateTime::Parse("2026-01-01 12:10:30");
    // 630 seconds are two periods, and 9 + 2 would pass 10, so nothing is added. True therefore
    // means that the clock restarted, not that brawns were gained.
    EXPECT_TRUE(bm.RefillByClock(later));
    EXPECT_EQ(bm.Brawns(), 9);
    EXPECT_EQ(bm.GetBrawnsTime(), later.ToString());

    // The stored text reads back to the same instant after a restart of the app.
    BrawnManager::ResetInstanceForTests();
    // After the reset the text comes from the store, and it is compared as seconds to show that no
    // time was lost in writing it.
    EXPECT_EQ(DateTime::Parse(bm.GetBrawnsTime())->ToSeconds(), later.ToSeconds());
}

TEST_F(BrawnManagerTest, RefillClockThatCannotCountRestartsAtNow) {
    DateTime now = *DateTime::Parse("2026-01-01 12:00:00");
    // One text does not parse, and the other lies 20 hours ahead of now, which would give a
    // negative elapsed time.
    for (const char* clock : {"not a time", "2026-01-02 08:00:00"}) {
        SCOPED_TRACE(clock);
        bm.SetBrawns(3);
        bm.SetGetBrawnsTime(clock);
        EXPECT_TRUE(bm.RefillByClock(now));
        EXPECT_EQ(bm.Brawns(), 3);
        EXPECT_EQ(Prefs::GetString("TestBrawnsTime"), "2026-01-01 12:00:00");
        // 240 seconds after the restart is less than one period, so nothing is due.
        EXPECT_FALSE(bm.RefillByClock(*DateTime::Parse("2026-01-01 12:04:00"))) << "counts normally from then on";
    }
}

// Past the year 9999 the clock the game writes must still read back, or the menu would
// restart it (a warning and a store write) on every frame.
TEST_F(BrawnManagerTest, RefillClockPastTheYear9999RestartsOnceThenCounts) {
    const double start = DateTime{10000, 1, 1, 0, 0, 0}.ToSeconds();
    // Times are given as seconds after the start of the year 10000.
    auto at = [&](double seconds) { return DateTime::FromSeconds(start + seconds); };
    bm.SetBrawns(3);
    // An unreadable clock makes the first call restart it, which writes a time with a five-digit
    // year.
    bm.SetGetBrawnsTime("not a time");
    lumo::LogCapture log;
    EXPECT_TRUE(bm.RefillByClock(at(0)));
    // Each of these is under 300 seconds. If the written time did not parse, the calls would
    // restart the clock and return true.
    for (double frame : {1.0 / 60, 2.0 / 60, 1.5, 299.0}) EXPECT_FALSE(bm.RefillByClock(at(frame))) << frame;
    // The one warning comes from the text set above.
    EXPECT_EQ(log.Count("does not parse"), 1);
    // 301 seconds bring one brawn, 3 + 1 = 4, and move the clock to 00:05:01.
    EXPECT_TRUE(bm.RefillByClock(at(301)));
    EXPECT_EQ(bm.Brawns(), 4);
    EXPECT_EQ(Prefs::GetString("TestBrawnsTime"), "10000-01-01 00:05:01");
}

}  // namespace
