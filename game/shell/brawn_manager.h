#pragma once
// The player profile: coins, brawns (the energy every level start costs), the brawn refill
// clock, unlocked levels, the gift-pack flag, music and sound volumes, control sensitivity
// and the level just chosen.
//
// One shared instance, made on first use and kept for the whole process; it is a plain
// object, not a scene component, so it survives every scene load. Each stored value has an
// in-memory copy that is read lazily from the preference store and written through on
// every change, and every write flushes the store at once (Prefs::Save), so a crash never
// loses more than the write in flight.
//
// The cache markers differ by value and are part of the contract: coins re-read the store
// while the cache is 0, brawns while it is -1, unlocked levels while it is 1, the refill
// clock while it is "". Music, sound and the pack flag are read from the store every time.
//
// Engine::Reset() puts the instance back to its constructor defaults (tests start clean;
// references to the instance stay valid).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/time/wall_clock.h"

class BrawnManager {
public:
    static BrawnManager& Instance();
    // What Engine::Reset does: the constructor defaults, nothing read from the store.
    static void ResetInstanceForTests();

    // ---- instance fields (constructor defaults) ----
    int coins = 0;                              // 0 also means "not read yet"
    std::string CoinsPPName = "TestCoins";
    int brawns = -1;                            // -1 means "not read yet"
    std::string BrawnsPPName = "TestBrawns";
    int BrawnsMax = 10;                         // the refill clock fills up to this count
    int BrawnsTime = 300;                       // seconds per refilled brawn
    std::string getBrawnsTime;                  // refill clock start as text; "" = not read yet
    std::string BrawnsTimePPName = "TestBrawnsTime";
    float musicValue = 1.0f;
    std::string MusicPPName = "GameMusicValue";
    float soundValue = 1.0f;
    std::string SoundPPName = "GameSoundValue";
    int tempLevelId = 1;                        // last chosen level; memory only, never stored
    std::string levelSaveName = "TestLevels";
    int levels = 1;                             // 1 also means "not read yet"
    std::string SavePackGetState = "TestPackGetState";
    int packGetState = 0;                       // 1 = taken
    float sensitivity = 2.0f;
    std::string SensitivityPPName = "TestSensitivity";

    // ---- shared constants ----
    static constexpr int MaxLevel = 9;                              // levels run 1..9
    static constexpr const char* SaveCurrentBike = "CurrentBikeNum";  // vehicle in use (garage)
    static constexpr const char* SaveBikeName = "RunItemBike";        // + vehicle id: per-vehicle state
    static constexpr const char* firstValueName = "FirstTestValue";   // 1 once the first launch ran

    // Sums stop at the ends of int: a huge or tampered stored count never wraps round to the
    // other sign. The same sum for the other counts of the store (the fares' cash).
    static int SaturatingAdd(int a, int b);

    // ---- coins ----
    int Coins();
    void SetCoins(int value);
    void AddCoins(int coinsNum);
    // No floor: callers compare Coins() with the price first.
    void DelCoins(int coinsNum);
    // Told the new count after each change of the coins (SetCoins, AddCoins, DelCoins), so
    // a screen that shows them follows without reading them every frame. The id is for
    // RemoveCoinsListener. A listener may add or remove listeners while it is told; one
    // removed meanwhile is still told this once.
    int AddCoinsListener(std::function<void(int)> listener);
    void RemoveCoinsListener(int id);

    // ---- brawns ----
    int Brawns();
    void SetBrawns(int value);
    // Rewards: no upper bound, the count may pass BrawnsMax.
    void AddBrawns(int brawnNum);
    // The clock's refill is all or nothing: a gain that would pass BrawnsMax adds nothing.
    void AddBrawnByTime(int brawnNum);

    // Refill clock start, local time as "YYYY-MM-DD HH:MM:SS" (culture-independent, parses
    // back to the same second). Absent from the store it reads as now, without storing.
    std::string GetBrawnsTime();
    void SetGetBrawnsTime(const std::string& value);

    // ---- volumes (read from the store every time; absent reads 0) ----
    float MusicValue();
    void SetMusicValue(float value);
    float SoundValue();
    void SetSoundValue(float value);
    void ChangeMusicValue(int value);
    void ChangeSoundValue(int value);

    // ---- unlocked levels ----
    int Levels();
    void SetLevels(int value);
    // No upper bound: winning the last level may lift the count to MaxLevel + 1.
    void NextLevel();
    void ToMaxLevel();

    // ---- gift pack ----
    int PackGetState();
    void SetPackGetState(int value);
    void GetPack();
    bool IsGetPack();

    // ---- sensitivity: a value of 0 or less (stored or written) counts as 0.1 ----
    float Sensitivity();
    void SetSensitivity(float value);
    void ChangeSensitivity(float sensNum);

    // ---- brawn refill maths (pure) ----
    struct Refill {
        bool due = false;   // more than one refill period has passed: add `gain`, restart the clock
        int gain = 0;       // whole periods elapsed
    };
    static Refill ComputeRefill(double elapsedSeconds, int periodSeconds);
    // Seconds until the next brawn while below the maximum: period - (whole seconds % period).
    static int SecondsToNextBrawn(double elapsedSeconds, int periodSeconds);

    // One tick of the refill clock at local time `now`, as the main menu runs it every
    // frame: when more than BrawnsTime seconds have passed since GetBrawnsTime, add the
    // whole periods through AddBrawnByTime and restart the clock at `now` (also when
    // nothing could be added). A clock text that does not parse, or that lies in the
    // future, restarts the clock at `now` so refills cannot stall. Returns true when the
    // clock was restarted.
    bool RefillByClock(const lumo::DateTime& now);
    // Seconds since the refill clock started (0 when its text does not parse).
    double ElapsedSinceRefill(const lumo::DateTime& now);

private:
    BrawnManager() = default;
    std::vector<std::pair<int, std::function<void(int)>>> coinsListeners_;
    static inline int nextListenerId_ = 1;  // never reused, also across resets
};
