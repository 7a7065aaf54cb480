/*
 * Keeps the player's coins, brawns, level, settings and gift state in Prefs, with copies in
 * memory, and works out the timed brawn refill. Setters update the copy and save at once. Coins,
 * brawns and levels are read from the store only while the copy holds a marker value, whereas
 * volumes, gift state and sensitivity are read again on every call. RefillByClock ties the refill
 * together: it measures the time since the stored start, turns it into a gain and restarts the
 * clock.
 */
#include "game/shell/brawn_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/core.h"
#include "engine/prefs/prefs.h"

using lumo::Prefs;

namespace {

// Saves after every write, so a value is not left waiting for some later save.
void StoreInt(const std::string& key, int value) {
    Prefs::SetInt(key, value);
    Prefs::Save();
}

void StoreFloat(const std::string& key, float value) {
    Prefs::SetFloat(key, value);
    Prefs::Save();
}

void StoreString(const std::string& key, const std::string& value) {
    Prefs::SetString(key, value);
    Prefs::Save();
}

constexpr float kMinSensitivity = 0.1f;

// Counts from the store may be anything (a large reward pile or a tampered file): sums stop
// at the ends of int instead of wrapping round to the other sign.
int Saturate(int64_t sum) {
    return int(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// The sum is formed in 64 bits and then clamped: 2147483647 + 10 gives 2147483647, not a negative
// number.
int BrawnManager::SaturatingAdd(int a, int b) { return Saturate(int64_t(a) + b); }

BrawnManager& BrawnManager::Instance() {
    // Never freed: callers may hold the reference for the whole process.
    static BrawnManager* instance = [] {
        auto* made = new BrawnManager();
        lumo::Engine::AddResetHook([] { ResetInstanceForTests(); });
        return made;
    }();
    return *instance;
}

// Assigns over the existing object instead of replacing it, so references handed out by Instance()
// stay valid.
void BrawnManager::ResetInstanceForTests() { Instance() = BrawnManager(); }

// ---- coins ----

int BrawnManager::Coins() {
    // Zero doubles as the mark for not loaded yet, so an empty balance simply reads the store
    // again.
    if (coins == 0) coins = Prefs::GetInt(CoinsPPName, 0);
    return coins;
}

void BrawnManager::SetCoins(int value) {
    // The copy and the store are updated before listeners run, so a listener that calls Coins()
    // gets the new balance.
    coins = value;
    StoreInt(CoinsPPName, coins);
    if (coinsListeners_.empty()) return;
    // With the copy, a listener added during the round first hears the next change, and one
    // removed during it is still called this time.
    auto listeners = coinsListeners_;  // a listener may change the list
    for (auto& [id, listener] : listeners) listener(value);
}

int BrawnManager::AddCoinsListener(std::function<void(int)> listener) {
    coinsListeners_.push_back({nextListenerId_, std::move(listener)});
    // Returns the id just stored and then advances the counter, so an id is not handed out again
    // after its listener is removed.
    return nextListenerId_++;
}

void BrawnManager::RemoveCoinsListener(int id) {
    std::erase_if(coinsListeners_, [id](const auto& l) { return l.first == id; });
}

void BrawnManager::AddCoins(int coinsNum) { SetCoins(Saturate(int64_t(Coins()) + coinsNum)); }

// Clamped only at the ends of int, not at zero: 30 minus 50 stores -20.
void BrawnManager::DelCoins(int coinsNum) { SetCoins(Saturate(int64_t(Coins()) - coinsNum)); }

// ---- brawns ----

int BrawnManager::Brawns() {
    // Here -1 is the mark for not loaded, so a count of 0 is a normal cached value.
    if (brawns == -1) brawns = Prefs::GetInt(BrawnsPPName, 0);
    return brawns;
}

void BrawnManager::SetBrawns(int value) {
    brawns = value;
    StoreInt(BrawnsPPName, brawns);
}

void BrawnManager::AddBrawns(int brawnNum) { SetBrawns(Saturate(int64_t(Brawns()) + brawnNum)); }

void BrawnManager::AddBrawnByTime(int brawnNum) {
    // The 64-bit sum keeps a huge gain from wrapping to a negative number and slipping under
    // BrawnsMax.
    int64_t sum = int64_t(Brawns()) + brawnNum;
    if (sum > BrawnsMax) return;
    SetBrawns(Saturate(sum));
}

// ---- refill clock ----

std::string BrawnManager::GetBrawnsTime() {
    if (!getBrawnsTime.empty()) return getBrawnsTime;
    std::string stored = Prefs::GetString(BrawnsTimePPName, "");
    // With nothing stored, the clock starts now, but in memory only; SetGetBrawnsTime is what
    // writes it to the store.
    getBrawnsTime = stored.empty() ? lumo::WallClock::Now().ToString() : stored;
    return getBrawnsTime;
}

void BrawnManager::SetGetBrawnsTime(const std::string& value) {
    getBrawnsTime = value;
    StoreString(BrawnsTimePPName, getBrawnsTime);
}

// ---- volumes ----

float BrawnManager::MusicValue() {
    musicValue = Prefs::GetFloat(MusicPPName, 0.0f);
    return musicValue;
}

void BrawnManager::SetMusicValue(float value) {
    musicValue = value;
    StoreFloat(MusicPPName, musicValue);
}

float BrawnManager::SoundValue() {
    soundValue = Prefs::GetFloat(SoundPPName, 0.0f);
    return soundValue;
}

void BrawnManager::SetSoundValue(float value) {
    soundValue = value;
    StoreFloat(SoundPPName, soundValue);
}

// Adds a step to the stored value without clamping the result.
void BrawnManager::ChangeMusicValue(int value) { SetMusicValue(MusicValue() + float(value)); }

void BrawnManager::ChangeSoundValue(int value) { SetSoundValue(SoundValue() + float(value)); }

// ---- levels ----

int BrawnManager::Levels() {
    // A level of 1 in memory is the mark for not loaded; a real level 1 just reads the store
    // again.
    if (levels == 1) levels = Prefs::GetInt(levelSaveName, 0);
    return levels;
}

void BrawnManager::SetLevels(int value) {
    levels = value;
    StoreInt(levelSaveName, levels);
}

void BrawnManager::NextLevel() { SetLevels(Levels() + 1); }

void BrawnManager::ToMaxLevel() { SetLevels(MaxLevel); }

// ---- gift pack ----

int BrawnManager::PackGetState() {
    packGetState = Prefs::GetInt(SavePackGetState, 0);
    return packGetState;
}

void BrawnManager::SetPackGetState(int value) {
    packGetState = value;
    StoreInt(SavePackGetState, packGetState);
}

void BrawnManager::GetPack() { SetPackGetState(1); }

// Exactly 1 means taken; a missing entry reads as 0 and any other number counts as not taken.
bool BrawnManager::IsGetPack() { return PackGetState() == 1; }

// ---- sensitivity ----

float BrawnManager::Sensitivity() {
    float stored = Prefs::GetFloat(SensitivityPPName, kMinSensitivity);
    // Only zero and negative values are replaced: -2 becomes 0.1, while 0.05 stays 0.05.
    sensitivity = stored <= 0.0f ? kMinSensitivity : stored;
    return sensitivity;
}

void BrawnManager::SetSensitivity(float value) {
    sensitivity = value <= 0.0f ? kMinSensitivity : value;
    StoreFloat(SensitivityPPName, sensitivity);
}

// Sets the value outright, unlike the volume Change methods, which add to it.
void BrawnManager::ChangeSensitivity(float sensNum) { SetSensitivity(sensNum); }

// ---- refill maths ----

BrawnManager::Refill BrawnManager::ComputeRefill(double elapsedSeconds, int periodSeconds) {
    Refill r;
    // The elapsed time must exceed the period, so exactly one period is not yet due. Written as a
    // negation, the test also rejects NaN.
    if (periodSeconds <= 0 || !(elapsedSeconds > periodSeconds)) return r;
    r.due = true;
    double whole = std::floor(elapsedSeconds);
    // A clock years in the past must not overflow the count.
    r.gain = whole / periodSeconds > 1e9 ? 1000000000 : int(whole / periodSeconds);
    return r;
}

int BrawnManager::SecondsToNextBrawn(double elapsedSeconds, int periodSeconds) {
    if (periodSeconds <= 0) return 0;
    double whole = std::floor(std::max(0.0, elapsedSeconds));
    // For 750.9 s and a period of 300 the remainder is 150, so 150 s are left. At an exact
    // multiple the answer is the full period, so a valid period never yields 0.
    return periodSeconds - int(std::fmod(whole, double(periodSeconds)));
}

// Negative when the device clock is behind the stored start; SecondsToNextBrawn treats that as 0.
// An unreadable start also counts as 0 and is left for RefillByClock to replace.
double BrawnManager::ElapsedSinceRefill(const lumo::DateTime& now) {
    auto start = lumo::DateTime::Parse(GetBrawnsTime());
    if (!start) return 0.0;
    return now.ToSeconds() - start->ToSeconds();
}

// Returns true whenever the clock was restarted, even if no brawn was added, and false when
// nothing changed.
bool BrawnManager::RefillByClock(const lumo::DateTime& now) {
    auto start = lumo::DateTime::Parse(GetBrawnsTime());
    if (!start) {
        lumo::Log::Warning("brawn clock '" + getBrawnsTime + "' does not parse; restarted");
        SetGetBrawnsTime(now.ToString());
        return true;
    }
    double elapsed = now.ToSeconds() - start->ToSeconds();
    if (elapsed < 0) {
        // The device clock went back: count from now instead of waiting for the old start.
        SetGetBrawnsTime(now.ToString());
        return true;
    }
    Refill r = ComputeRefill(elapsed, BrawnsTime);
    if (!r.due) return false;
    AddBrawnByTime(r.gain);
    // The clock restarts at a full count too, where AddBrawnByTime adds nothing, so waiting time
    // does not pile up while the player is full.
    SetGetBrawnsTime(now.ToString());
    return true;
}
