#pragma once
// A level run's result, decided once. The first of a win (the stop sequence's completion,
// a wash declined) or a loss (the countdown below zero, the water) decides it; nothing
// decides it again in that run: no second result panel, nothing more paid or unlocked, no
// further stop handed over. After a win the level controller stops its countdown; after a
// loss the countdown goes on below zero (the lost panel pauses nothing).
//
// A run ends with its scene: every scene load (and an engine reset) makes the next run
// undecided.
enum class LevelOutcome { Undecided, Won, Lost };

class LevelResult {
public:
    // True when this call decided the run (it was undecided); false, with nothing changed,
    // when the run is already decided.
    static bool Decide(LevelOutcome outcome);
    static LevelOutcome Current();
    static bool IsDecided() { return Current() != LevelOutcome::Undecided; }
    static void Reset();
};
