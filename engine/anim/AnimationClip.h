#pragma once
// A keyframed clip: curves of local position, rotation, scale and alpha, steps of sprite names
// and active flags, each on the animated object or on a descendant by path, plus events that
// call a method by name. Loaded from "Animations/<name>.anim.json":
//
//   {"loop": true, "length": 1.0,
//    "curves": [
//      {"path": "", "property": "position.y", "keys": [[0, 0], [0.5, 40], [1, 0]], "interpolation": "smooth"},
//      {"path": "Wheel", "property": "rotation", "keys": [[0, 0, 0, 360], [1, 360, 360, 0]]},
//      {"path": "", "property": "alpha", "keys": [[0, 0], [0.2, 1]]},
//      {"path": "Face", "property": "sprite", "keys": [[0, "eyes_open"], [0.9, "eyes_shut"]]},
//      {"path": "Spark", "property": "active", "keys": [[0, false], [0.5, true]]}],
//    "events": [{"time": 0.5, "function": "OnBeat", "string": "left"}, {"time": 1, "function": "Done", "float": 2}]}
//
// Float properties: position.x/y/z, rotation (degrees about z), scale.x/y/z, scale (x and y
// together), alpha. A curve is any AnimationCurve form. length defaults to the last key or event.

#include "engine/anim/AnimationCurve.h"
#include "engine/assets/Asset.h"
#include "engine/core/Enum.h"
#include "engine/scene/Message.h"

#include <string>
#include <vector>

namespace wr {

WR_ENUM(ClipProperty, PositionX, PositionY, PositionZ, Rotation, ScaleX, ScaleY, ScaleZ, ScaleXY, Alpha)

struct ClipCurve {
    std::string path;  ///< descendant path from the animated object; empty for itself
    ClipProperty property = ClipProperty::PositionX;
    AnimationCurve curve;
};

/// A value that holds from its key's time until the next key.
template <class T>
struct StepKey {
    float time = 0;
    T value{};
};

struct ClipSpriteTrack {
    std::string path;
    std::vector<StepKey<std::string>> keys;
};

struct ClipActiveTrack {
    std::string path;
    std::vector<StepKey<bool>> keys;
};

struct AnimationEvent {
    float time = 0;
    std::string function;  ///< the message sent to the animated object
    MessageArg arg;        ///< empty, a string, a float or an int
};

class AnimationClip : public Asset {
public:
    std::string name;
    float length = 0;  ///< seconds
    bool loop = false;
    std::vector<ClipCurve> curves;
    std::vector<ClipSpriteTrack> sprites;
    std::vector<ClipActiveTrack> actives;
    std::vector<AnimationEvent> events;  ///< sorted by time

    /// Reads a clip; on bad data returns false with a message naming the entry.
    static bool Parse(const nlohmann::json& j, AnimationClip& out, std::string& err);
    /// Reads clip text (for loaders and tests); null after logging when it is bad.
    static std::shared_ptr<AnimationClip> FromText(const std::string& text, const std::string& nameForLog);
};

/// The value of step keys at time t: the last key at or before t, else the first.
template <class T>
const T* StepValueAt(const std::vector<StepKey<T>>& keys, float t) {
    if (keys.empty()) return nullptr;
    const StepKey<T>* best = &keys.front();
    for (const auto& k : keys) {
        if (k.time > t) break;
        best = &k;
    }
    return &best->value;
}

}  // namespace wr
