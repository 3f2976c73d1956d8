#pragma once
// The engine's random numbers: one seeded generator, so a headless run repeats exactly.

#include <cstdint>
#include <random>

namespace wr {

class Random {
public:
    static void Seed(uint32_t seed) { Gen().seed(seed); }
    /// A float in [min, max].
    static float Range(float min, float max) {
        if (max < min) return min;
        return std::uniform_real_distribution<float>(min, max)(Gen());
    }
    /// An integer in [min, max) (max exclusive), min when the range is empty.
    static int Range(int min, int max) {
        if (max <= min) return min;
        return std::uniform_int_distribution<int>(min, max - 1)(Gen());
    }
    static float Value() { return Range(0.0f, 1.0f); }

private:
    static std::mt19937& Gen() {
        static std::mt19937 g(12345);
        return g;
    }
};

}  // namespace wr
