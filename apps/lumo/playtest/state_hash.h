#pragma once
// The game's state as replays compare it: one readable entry per thing that can differ,
// in a fixed order: the time scale, every store value (by key), then every object
// depth-first over all roots (persistent ones included) with its active flag, local
// transform and, for physics bodies, velocities and the kinematic flag.
//
// Numbers are written with enough digits to read back bit for bit, so two entries are
// equal exactly when the state is. The hash is FNV-1a over all entries; a replay that
// finds a different hash looks for the first entry that differs.
#include <cstdint>
#include <string>
#include <vector>

namespace playtest {

struct StateEntry {
    std::string key;    // "(time scale)", "(store) KEY" or an object path
    std::string value;
};

// Object paths: names joined by "/", a later sibling of the same name gets "[k]" (its
// count among same-named siblings), so every live object has its own path.
struct StateSnapshot {
    std::vector<StateEntry> entries;
    uint64_t hash = 0;
    void Take();
    std::string HashText() const;  // 16 hex digits
};

uint64_t Fnv1a(const std::string& text, uint64_t seed = 1469598103934665603ull);

}  // namespace playtest
