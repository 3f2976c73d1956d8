/*
 * Builds, samples and parses keyframe curves. The factories and Parse end in one list of keys
 * sorted by time, which Evaluate searches by halving and blends between two neighbours. When keys
 * come from JSON, ReadKeys checks them one by one, sorts them together with a flag for given
 * tangents, and lets AutoTangents fill in the rest. Parsing works on local lists, so a curve that
 * fails to parse keeps the keys it had.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace wr {

// The stable sort keeps keys of equal time in the order given. Both stay in the list, unlike in
// AddKey, and make a jump at that time.
AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_keys(std::move(keys)) {
    std::stable_sort(m_keys.begin(), m_keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

// With both tangents equal to the slope between the keys, the cubic in Evaluate reduces to a
// straight line: (0, 0) to (2, 10) gives slope 5 and the value 5 at time 1. Equal times give slope
// 0 instead of a division by zero.
AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

// Evaluate gives the same value at any time, before t0 and after t1 too; the two times only set
// the span that StartTime and EndTime report.
AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

int AnimationCurve::AddKey(Keyframe k) {
    auto it = std::lower_bound(m_keys.begin(), m_keys.end(), k.time, [](const Keyframe& a, float t) { return a.time < t; });
    if (it != m_keys.end() && it->time == k.time) {
        *it = k;
    } else {
        it = m_keys.insert(it, k);
    }
    return static_cast<int>(it - m_keys.begin());
}

float AnimationCurve::Evaluate(float time) const {
    if (m_keys.empty()) return 0;
    // Together with the next line this leaves a time strictly inside the curve, so the search
    // below finds a key that is neither the first nor past the end, and hi - 1 exists.
    if (!(time > m_keys.front().time)) return m_keys.front().value;  // also catches NaN
    if (time >= m_keys.back().time) return m_keys.back().value;
    // The first key after `time`; there is one before it too.
    auto hi = std::upper_bound(m_keys.begin(), m_keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    // The search passes over all keys at exactly this time, so k0 is the last of them. With values
    // 5 and 9 both at an inner time 1, the curve runs up to 5 and reads 9 from time 1 on.
    const Keyframe& k1 = *hi;
    const Keyframe& k0 = *(hi - 1);
    const float dt = k1.time - k0.time;
    if (dt <= 0) return k1.value;
    // One infinite tangent on either side of the segment is enough for a step. This has to come
    // before the blend, where infinity times a zero weight would give NaN.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
    // s runs from 0 to 1 across the segment. The tangents are slopes per time unit, so they are
    // multiplied by dt to fit s. For an ease from (0, 0) to (1, 1) at time 0.25 only h01 counts:
    // -2 * 0.015625 + 3 * 0.0625 = 0.15625.
    const float s = (time - k0.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

namespace {

enum class Interp { Linear, Smooth, Constant };

// Integers pass as well as fractions; strings, booleans and null do not. The type test comes first
// because get would throw on a wrong type, and out is untouched on failure.
bool ReadNumber(const nlohmann::json& j, float& out) {
    if (!j.is_number()) return false;
    out = j.get<float>();
    return true;
}

// Fills the tangents of the keys that came without them.
void AutoTangents(std::vector<Keyframe>& keys, const std::vector<bool>& given, Interp how) {
    // Needs keys already sorted, with given holding one flag per key, since each slope comes from
    // the neighbours in the list. A missing neighbour or one at the same time counts as slope 0.
    const size_t n = keys.size();
    for (size_t i = 0; i < n; ++i) {
        if (given[i]) continue;
        Keyframe& k = keys[i];
        const float slopeIn =
            i > 0 && keys[i].time > keys[i - 1].time ? (k.value - keys[i - 1].value) / (k.time - keys[i - 1].time) : 0.0f;
        const float slopeOut =
            i + 1 < n && keys[i + 1].time > k.time ? (keys[i + 1].value - k.value) / (keys[i + 1].time - k.time) : 0.0f;
        switch (how) {
            // For keys (0, 0), (1, 10), (3, 10) the middle key arrives with slope 10 and leaves
            // with 0. An end key uses its one real slope on both sides.
            case Interp::Linear:
                k.inTangent = i > 0 ? slopeIn : slopeOut;
                k.outTangent = i + 1 < n ? slopeOut : slopeIn;
                break;
            // The plain mean of the two slopes, whatever the spacing of the keys: the same middle
            // key gets (10 + 0) / 2 = 5 on both sides.
            case Interp::Smooth:
                k.inTangent = k.outTangent = (i == 0 || i + 1 == n) ? 0.0f : (slopeIn + slopeOut) * 0.5f;
                break;
            case Interp::Constant:
                k.inTangent = k.outTangent = std::numeric_limits<float>::infinity();
                break;
        }
    }
}

// Stops at the first bad key and names its index as written in the file, before sorting. An empty
// array is accepted and gives an empty curve, which evaluates to 0.
bool ReadKeys(const nlohmann::json& arr, Interp how, std::vector<Keyframe>& out, std::string& err) {
    std::vector<Keyframe> keys;
    std::vector<bool> given;
    for (size_t i = 0; i < arr.size(); ++i) {
        const nlohmann::json& k = arr[i];
        Keyframe key;
        bool tangents = false;
        if (k.is_array()) {
            if ((k.size() != 2 && k.size() != 4) || !ReadNumber(k[0], key.time) || !ReadNumber(k[1], key.value) ||
                (k.size() == 4 && (!ReadNumber(k[2], key.inTangent) || !ReadNumber(k[3], key.outTangent)))) {
                err = "key " + std::to_string(i) + ": expected [time, value] or [time, value, inTangent, outTangent]";
                return false;
            }
            tangents = k.size() == 4;
        } else if (k.is_object()) {
            if (!k.contains("time") || !k.contains("value") || !ReadNumber(k["time"], key.time) ||
                !ReadNumber(k["value"], key.value)) {
                err = "key " + std::to_string(i) + ": needs a numeric time and value";
                return false;
            }
            const bool hasIn = k.contains("inTangent"), hasOut = k.contains("outTangent");
            if ((hasIn && !ReadNumber(k["inTangent"], key.inTangent)) ||
                (hasOut && !ReadNumber(k["outTangent"], key.outTangent))) {
                err = "key " + std::to_string(i) + ": tangents must be numbers";
                return false;
            }
            if (hasIn != hasOut) {
                // One tangent given: the other mirrors it.
                if (hasIn)
                    key.outTangent = key.inTangent;
                else
                    key.inTangent = key.outTangent;
            }
            tangents = hasIn || hasOut;
        } else {
            err = "key " + std::to_string(i) + ": expected an array or an object, got " + detail::JsonTypeName(k);
            return false;
        }
        // A number too large for a float can arrive as infinity, and a bad time would upset the
        // sort and the search. Tangents are not tested here, because an infinite one has a
        // meaning: a step.
        if (!std::isfinite(key.time) || !std::isfinite(key.value)) {
            err = "key " + std::to_string(i) + ": time and value must be finite";
            return false;
        }
        keys.push_back(key);
        given.push_back(tangents);
    }
    // Sort keys and their flags together; keys are usually written in order already.
    std::vector<size_t> order(keys.size());
    // Indices are sorted instead of keys so that both lists can be rearranged alike. Keys of equal
    // time keep their file order, which decides the direction of a jump.
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a].time < keys[b].time; });
    std::vector<Keyframe> sorted;
    std::vector<bool> sortedGiven;
    for (size_t i : order) {
        sorted.push_back(keys[i]);
        sortedGiven.push_back(given[i]);
    }
    // Only now are the neighbours final; slopes taken in file order could belong to the wrong
    // pairs.
    AutoTangents(sorted, sortedGiven, how);
    out = std::move(sorted);
    return true;
}

}  // namespace

// Takes a preset name, a bare key array or an object with keys. The interpolation reaches only
// keys without tangents of their own, and a bare array uses linear.
bool AnimationCurve::Parse(const nlohmann::json& j, AnimationCurve& out, std::string& err) {
    if (j.is_string()) {
        const std::string name = j.get<std::string>();
        if (name == "Linear")
            out = Linear(0, 0, 1, 1);
        else if (name == "EaseInOut")
            out = EaseInOut(0, 0, 1, 1);
        else if (name == "Constant")
            out = Constant(0, 1, 1);
        else {
            err = "unknown curve preset \"" + name + "\" (Linear, EaseInOut, Constant)";
            return false;
        }
        return true;
    }
    Interp how = Interp::Linear;
    const nlohmann::json* keys = &j;
    if (j.is_object()) {
        if (j.contains("interpolation")) {
            const auto& i = j["interpolation"];
            const std::string s = i.is_string() ? i.get<std::string>() : "";
            if (s == "linear")
                how = Interp::Linear;
            else if (s == "smooth")
                how = Interp::Smooth;
            else if (s == "constant")
                how = Interp::Constant;
            else {
                err = "interpolation must be \"linear\", \"smooth\" or \"constant\"";
                return false;
            }
        }
        if (!j.contains("keys")) {
            err = "a curve object needs \"keys\"";
            return false;
        }
        keys = &j["keys"];
    }
    if (!keys->is_array()) {
        err = "expected a curve (preset name, key array or {\"keys\": ...}), got " + detail::JsonTypeName(*keys);
        return false;
    }
    std::vector<Keyframe> parsed;
    if (!ReadKeys(*keys, how, parsed, err)) return false;
    // Set directly, without the sorting constructor, because ReadKeys returns the keys in time
    // order.
    out.m_keys = std::move(parsed);
    return true;
}

bool AnimationCurve::FromJson(const nlohmann::json& j, AnimationCurve& out, LoadContext&, std::string& err) {
    return Parse(j, out, err);
}

}  // namespace wr
