/*
 * Produces random numbers from four 32-bit words shared by all callers: Seed fills them, Next
 * steps them, and the ranged forms scale one Next draw each.
 */
#include "engine/core/random.h"

namespace lumo {
namespace {
uint32_t g_s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x85A308D3u};
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::Seed(uint64_t seed) {
    uint64_t x = seed;
    uint64_t a = SplitMix(x), b = SplitMix(x);
    g_s[0] = uint32_t(a); g_s[1] = uint32_t(a >> 32); g_s[2] = uint32_t(b); g_s[3] = uint32_t(b >> 32);
    // An all-zero state would make Next return zero forever.
    if ((g_s[0] | g_s[1] | g_s[2] | g_s[3]) == 0) g_s[0] = 1;
}

uint32_t Random::Next() {
    uint32_t result = Rotl(g_s[1] * 5, 7) * 9;
    uint32_t t = g_s[1] << 9;
    g_s[2] ^= g_s[0]; g_s[3] ^= g_s[1]; g_s[1] ^= g_s[2]; g_s[0] ^= g_s[3];
    g_s[2] ^= t; g_s[3] = Rotl(g_s[3], 11);
    return result;
}

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    uint64_t span = uint64_t(int64_t(hi) - int64_t(lo));
    // Keeps the high half of a 64-bit product: for Range(0, 10), a draw of 0x80000000 gives 5.
    return int(int64_t(lo) + int64_t((uint64_t(Next()) * span) >> 32));
}

// 24 bits fit a float exactly, and dividing by the largest makes 1.0 reachable.
float Random::Value() { return float(Next() >> 8) / float((1u << 24) - 1); }
float Random::Range(float lo, float hi) { return lo + (hi - lo) * Value(); }

}  // namespace lumo
