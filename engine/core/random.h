#pragma once
// Seedable random source (xoshiro128**): the same seed gives the same sequence on every
// platform, which headless runs rely on for byte-identical output.
#include <cstdint>

namespace lumo {

class Random {
public:
    static void Seed(uint64_t seed);
    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [min, max].
    static float Range(float min, float max);
    // Float in [0, 1].
    static float Value();
    static uint32_t Next();
};

}  // namespace lumo
