/*
 * Checks curve evaluation, the preset shapes, key editing and the JSON reader against values
 * worked out by hand or by a separate Hermite formula. Most cases sit in tables of a time and the
 * wanted value, and the failure text names the row that missed.
 */
#include "engine/anim/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wr {
namespace {

// The cubic Hermite basis, written out independently of the curve.
float Hermite(float v0, float m0, float v1, float m1, float dt, float s) {
    // Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor dt. For the
    // case t = 2, s is 0.5 and dt is 2: 0.5 - 0.5 - 0.5 - 0.25 = -0.75.
    return (2 * s * s * s - 3 * s * s + 1) * v0 + (s * s * s - 2 * s * s + s) * dt * m0 + (-2 * s * s * s + 3 * s * s) * v1 +
           (s * s * s - s * s) * dt * m1;
}

TEST(AnimationCurve, EvaluatesKeysExactlyAndHermiteBetween) {
    // Each key is time, value, incoming tangent, outgoing tangent; a segment uses the outgoing one
    // of its left key and the incoming one of its right key.
    const AnimationCurve c({{0, 0, 0, 4}, {1, 1, 0, -2}, {3, -1, 1, 0}});
    struct Case {
        float t, want;
    };
    const Case cases[] = {
        {0, 0},
        {1, 1},
        {3, -1},
        {0.5f, 1.0f},  // 0.125 * 4 + 0.5 * 1: the steep start overshoots to 1 half way
        {0.25f, Hermite(0, 4, 1, 0, 1, 0.25f)},
        {2, Hermite(1, -2, -1, 1, 2, 0.5f)},
        {2.9f, Hermite(1, -2, -1, 1, 2, 0.95f)},
        {-5, 0},   // held before the first key
        {10, -1},  // and after the last
    };
    for (const Case& k : cases) EXPECT_NEAR(c.Evaluate(k.t), k.want, 1e-5) << "t = " << k.t;
}

TEST(AnimationCurve, PresetsAndEdgeShapes) {
    // The arguments are start time, start value, end time, end value: a slope of 5, so 0.5 gives
    // 10 + 2.5.
    const AnimationCurve lin = AnimationCurve::Linear(0, 10, 2, 20);
    EXPECT_NEAR(lin.Evaluate(0.5f), 12.5f, 1e-5);
    EXPECT_NEAR(lin.Evaluate(1.5f), 17.5f, 1e-5);
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6);
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6);  // 3s^2 - 2s^3
    EXPECT_LT(ease.Evaluate(0.1f), 0.1f);               // slow start
    // A curve without keys reads 0, and a single key holds its value at all times, even before its
    // own.
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.3f), 0);
    EXPECT_FLOAT_EQ(AnimationCurve({{2, 7, 0, 0}}).Evaluate(0), 7);
    // An infinite tangent holds the segment's start value: a step.
    const AnimationCurve step({{0, 1, 0, INFINITY}, {1, 5, 0, 0}});
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1);
    EXPECT_FLOAT_EQ(step.Evaluate(1), 5);
    // Keys given out of order are sorted; a key at an existing time replaces it.
    AnimationCurve c({{1, 1, 0, 0}, {0, 0, 0, 0}});
    EXPECT_FLOAT_EQ(c.StartTime(), 0);
    c.AddKey({1, 3, 0, 0});
    // Still two keys: the one added at time 1 took the place of the old one.
    EXPECT_EQ(c.GetLength(), 2u);
    EXPECT_FLOAT_EQ(c.Evaluate(1), 3);
}

TEST(AnimationCurve, ReadsEveryJsonForm) {
    struct Case {
        const char* json;
        float t, want;
    };
    // In the four-number form the third number is the incoming tangent and the fourth the outgoing
    // one. Read the other way round, the row with the 4 would give 0.5 instead of 1 half way.
    const Case cases[] = {
        {R"("EaseInOut")", 0.25f, 0.15625f},
        {R"("Linear")", 0.3f, 0.3f},
        {R"([[0, 0], [2, 4]])", 1, 2},             // linear by default
        {R"([[0, 0], [1, 2], [2, 0]])", 0.5f, 1},  // corners stay sharp
        {R"({"keys": [[0, 0], [1, 2], [2, 0]], "interpolation": "smooth"})", 1, 2},
        {R"({"keys": [[0, 0], [1, 1]], "interpolation": "smooth"})", 0.25f, 0.15625f},  // flat ends
        {R"({"keys": [[0, 3], [1, 9]], "interpolation": "constant"})", 0.9f, 3},
        {R"([[0, 0, 0, 4], [1, 1, 0, 0]])", 0.5f, 1},
        {R"([{"time": 0, "value": 0, "outTangent": 4}, {"time": 1, "value": 1, "inTangent": 0}])", 0.5f, 1},
        {R"([[2, 4], [0, 0]])", 1, 2},  // sorted on reading
    };
    for (const Case& k : cases) {
        AnimationCurve c;
        std::string err;
        ASSERT_TRUE(AnimationCurve::Parse(nlohmann::json::parse(k.json), c, err)) << k.json << ": " << err;
        EXPECT_NEAR(c.Evaluate(k.t), k.want, 1e-5) << k.json;
    }
}

TEST(AnimationCurve, RefusesBadJsonAndKeepsTheOldCurve) {
    const char* bad[] = {
        R"("Bouncy")",
        R"(42)",
        R"([[0]])",
        R"([[0, "a"]])",
        R"([[0, 1, 2]])",
        R"({"interpolation": "smooth"})",
        R"({"keys": [[0, 1]], "interpolation": "cubic"})",
        R"([{"time": 0}])",
        R"([null])",
    };
    for (const char* j : bad) {
        // Flat at 5, so a refused text that still touched the curve would be likely to show in the
        // value read below.
        AnimationCurve c = AnimationCurve::Linear(0, 5, 1, 5);
        std::string err;
        EXPECT_FALSE(AnimationCurve::Parse(nlohmann::json::parse(j), c, err)) << j;
        EXPECT_FALSE(err.empty()) << j;
        EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 5) << j;
    }
}

}  // namespace
}  // namespace wr
