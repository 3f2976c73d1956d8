#pragma once
// A curve of keyframes (time, value, in and out tangents) evaluated as a cubic Hermite spline
// between neighbouring keys. Before the first key it holds the first value, after the last key
// the last one. An infinite tangent makes a step: the segment holds its start value.
//
// JSON (readable as a component field):
//   "Linear" | "EaseInOut"                          unit presets from (0, 0) to (1, 1)
//   [[t, v], [t, v, in, out], {"time": t, "value": v, "inTangent": a, "outTangent": b}, ...]
//   {"keys": [...], "interpolation": "linear" | "smooth" | "constant"}
// Keys given without tangents get them from the interpolation: linear (the default) makes straight
// segments, smooth makes Catmull-Rom slopes (flat at the ends), constant makes steps.

#include "engine/scene/FieldCodec.h"

#include <string>
#include <vector>

namespace wr {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   ///< slope arriving at the key, value units per time unit
    float outTangent = 0;  ///< slope leaving the key
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// Straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// S-shaped ease from (t0, v0) to (t1, v1): flat tangents at both ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

    float Evaluate(float time) const;

    const std::vector<Keyframe>& GetKeys() const { return m_keys; }
    size_t GetLength() const { return m_keys.size(); }
    bool IsEmpty() const { return m_keys.empty(); }
    /// Adds a key in time order (a key at the same time replaces it); returns its index.
    int AddKey(Keyframe k);
    void Clear() { m_keys.clear(); }
    float StartTime() const { return m_keys.empty() ? 0 : m_keys.front().time; }
    float EndTime() const { return m_keys.empty() ? 0 : m_keys.back().time; }

    static bool FromJson(const nlohmann::json& j, AnimationCurve& out, LoadContext& ctx, std::string& err);
    /// The same without a load context (clip files).
    static bool Parse(const nlohmann::json& j, AnimationCurve& out, std::string& err);

private:
    std::vector<Keyframe> m_keys;  // sorted by time
};

}  // namespace wr
