/*
 * Turns the JSON of an animation clip into curves, sprite and active tracks and events, and
 * registers the loader for .anim.json resources. The loader hands the text to FromText, which
 * reads the JSON and passes it to Parse, and Parse works through the small readers before it. Each
 * reader returns false with the reason in err, and the callers put their own place in front of it,
 * so the log line leads from the asset to the faulty entry. A clip with a fault anywhere is
 * refused whole and comes back as null.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/assets/Resources.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace wr {

namespace {

// A missing path is no error: the string stays as the caller made it, which in Parse is empty.
bool ReadPath(const nlohmann::json& e, std::string& path, std::string& err) {
    if (!e.contains("path")) return true;
    if (!e["path"].is_string()) {
        err = "\"path\" must be a string";
        return false;
    }
    path = e["path"].get<std::string>();
    return true;
}

// Leaves p alone when the name is unknown. "sprite" and "active" are not in the table because
// Parse takes them out first: their keys are steps, not a curve.
bool PropertyFromName(const std::string& s, ClipProperty& p) {
    static const std::pair<const char*, ClipProperty> names[] = {
        {"position.x", ClipProperty::PositionX}, {"position.y", ClipProperty::PositionY}, {"position.z", ClipProperty::PositionZ},
        {"rotation", ClipProperty::Rotation},    {"rotation.z", ClipProperty::Rotation},  {"scale.x", ClipProperty::ScaleX},
        {"scale.y", ClipProperty::ScaleY},       {"scale.z", ClipProperty::ScaleZ},       {"scale", ClipProperty::ScaleXY},
        {"alpha", ClipProperty::Alpha},
    };
    for (auto& [n, v] : names)
        if (s == n) {
            p = v;
            return true;
        }
    return false;
}

// Reads [time, value] pairs, with T bool for active tracks and string for sprite tracks. After a
// failure, out may hold the keys read so far; Parse then drops the whole clip.
template <class T>
bool ReadSteps(const nlohmann::json& keys, std::vector<StepKey<T>>& out, std::string& err) {
    if (!keys.is_array()) {
        err = "\"keys\" must be an array of [time, value]";
        return false;
    }
    for (size_t i = 0; i < keys.size(); ++i) {
        const auto& k = keys[i];
        // The value's JSON type must match exactly: [0.5, true] is a key of an active track, [0.5,
        // 1] is refused. The size is tested before k[0] and k[1] are touched.
        const bool ok =
            k.is_array() && k.size() == 2 && k[0].is_number() && (std::is_same_v<T, bool> ? k[1].is_boolean() : k[1].is_string());
        if (!ok) {
            err = "key " + std::to_string(i) + ": expected [time, " + (std::is_same_v<T, bool> ? "true|false" : "\"name\"") + "]";
            return false;
        }
        out.push_back({k[0].get<float>(), k[1].get<T>()});
    }
    // Parse takes the last key's time as the end of the track, so the keys must be in order by
    // then. Being stable, the sort keeps keys of equal time as the file has them.
    std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.time < b.time; });
    return true;
}

bool ReadEvent(const nlohmann::json& e, AnimationEvent& ev, std::string& err) {
    if (!e.is_object() || !e.contains("time") || !e["time"].is_number() || !e.contains("function") ||
        !e["function"].is_string()) {
        err = "an event needs a numeric \"time\" and a \"function\" name";
        return false;
    }
    ev.time = e["time"].get<float>();
    ev.function = e["function"].get<std::string>();
    // An event keeps at most one argument, looked for in the order string, float, int. With
    // "float": 0.5 and "int": 3 it gets 0.5, and the int is not even checked. With none of them,
    // arg keeps its default.
    if (e.contains("string")) {
        if (!e["string"].is_string()) {
            err = "\"string\" must be a string";
            return false;
        }
        ev.arg = MessageArg(e["string"].get<std::string>());
    } else if (e.contains("float")) {
        if (!e["float"].is_number()) {
            err = "\"float\" must be a number";
            return false;
        }
        ev.arg = MessageArg(e["float"].get<float>());
    } else if (e.contains("int")) {
        // Stricter than the float case, which also takes whole numbers: 3 passes here, 3.0 does
        // not.
        if (!e["int"].is_number_integer()) {
            err = "\"int\" must be an integer";
            return false;
        }
        ev.arg = MessageArg(e["int"].get<int>());
    }
    return true;
}

}  // namespace

bool AnimationClip::Parse(const nlohmann::json& j, AnimationClip& out, std::string& err) {
    if (!j.is_object()) {
        err = "a clip is an object";
        return false;
    }
    // Everything is gathered in this local clip and moved to out at the very end, so a failed
    // Parse leaves out unchanged.
    AnimationClip c;
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) {
            err = "\"loop\" must be true or false";
            return false;
        }
        c.loop = j["loop"].get<bool>();
    }
    // The latest time of any key or event so far. It starts at 0, so the length derived from it is
    // never negative.
    float end = 0;
    if (j.contains("curves")) {
        const auto& arr = j["curves"];
        if (!arr.is_array()) {
            err = "\"curves\" must be an array";
            return false;
        }
        for (size_t i = 0; i < arr.size(); ++i) {
            const auto& e = arr[i];
            const std::string where = "curves[" + std::to_string(i) + "]: ";
            std::string path;
            if (!e.is_object() || !e.contains("property") || !e["property"].is_string()) {
                err = where + "needs a \"property\"";
                return false;
            }
            if (!ReadPath(e, path, err)) {
                // The messages nest: a bad first key in the third entry reads "curves[2]: key 0:
                // expected ...".
                err = where + err;
                return false;
            }
            const std::string prop = e["property"].get<std::string>();
            if (!e.contains("keys")) {
                err = where + "needs \"keys\"";
                return false;
            }
            if (prop == "sprite") {
                ClipSpriteTrack t{path, {}};
                if (!ReadSteps(e["keys"], t.keys, err)) {
                    err = where + err;
                    return false;
                }
                // A track may have no keys; it is kept but adds nothing to the length, and back()
                // must not be called on it.
                if (!t.keys.empty()) end = std::max(end, t.keys.back().time);
                c.sprites.push_back(std::move(t));
            } else if (prop == "active") {
                ClipActiveTrack t{path, {}};
                if (!ReadSteps(e["keys"], t.keys, err)) {
                    err = where + err;
                    return false;
                }
                if (!t.keys.empty()) end = std::max(end, t.keys.back().time);
                c.actives.push_back(std::move(t));
            } else {
                ClipCurve cc;
                cc.path = path;
                if (!PropertyFromName(prop, cc.property)) {
                    err = where + "unknown property \"" + prop + "\"";
                    return false;
                }
                // Gets the whole entry, not just its keys as ReadSteps does.
                if (!AnimationCurve::Parse(e, cc.curve, err)) {
                    err = where + err;
                    return false;
                }
                end = std::max(end, cc.curve.EndTime());
                c.curves.push_back(std::move(cc));
            }
        }
    }
    if (j.contains("events")) {
        const auto& arr = j["events"];
        if (!arr.is_array()) {
            err = "\"events\" must be an array";
            return false;
        }
        for (size_t i = 0; i < arr.size(); ++i) {
            AnimationEvent ev;
            if (!ReadEvent(arr[i], ev, err)) {
                err = "events[" + std::to_string(i) + "]: " + err;
                return false;
            }
            end = std::max(end, ev.time);
            c.events.push_back(std::move(ev));
        }
        // Events of equal time stay in the order of the file.
        std::stable_sort(c.events.begin(), c.events.end(), [](auto& a, auto& b) { return a.time < b.time; });
    }
    c.length = end;
    // A given length replaces the derived one, even when it is shorter: with the last key at 1.5
    // and "length": 1 the clip is 1 second long, and the later keys stay in their tracks.
    if (j.contains("length")) {
        if (!j["length"].is_number() || !(j["length"].get<float>() >= 0)) {
            err = "\"length\" must be a number of seconds, 0 or more";
            return false;
        }
        c.length = j["length"].get<float>();
    }
    // Copied field by field, so the members that Parse does not read, such as the path, source and
    // name the loader sets, keep their values in out.
    out.length = c.length;
    out.loop = c.loop;
    out.curves = std::move(c.curves);
    out.sprites = std::move(c.sprites);
    out.actives = std::move(c.actives);
    out.events = std::move(c.events);
    return true;
}

// Both kinds of failure, text that is not JSON and JSON that is not a clip, end in null with
// nameForLog in front of the message.
std::shared_ptr<AnimationClip> AnimationClip::FromText(const std::string& text, const std::string& nameForLog) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const std::exception& e) {
        Log::Error("{}: not valid JSON: {}", nameForLog, e.what());
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    std::string err;
    WR_ERROR_IF_V(!Parse(j, *clip, err), nullptr, "{}: {}", nameForLog, err);
    return clip;
}

namespace {

// Its constructor does the registering, when the static object below is initialised.
struct ClipLoader {
    ClipLoader() {
        Resources::RegisterLoader(".anim.json", [](const std::string& path, std::string bytes, const AssetSource* src) {
            // The path comes without its extension, so it is put back for the log, after the
            // source's description if there is a source.
            auto clip = AnimationClip::FromText(bytes, (src ? src->Describe() + "/" : std::string()) + path + ".anim.json");
            if (!clip) return std::shared_ptr<Asset>();
            clip->path = path;
            clip->source = src;
            // The name is the last part of the path: "ui/pop" gives "pop", and a path without a
            // slash is the name itself.
            const auto slash = path.find_last_of('/');
            clip->name = slash == std::string::npos ? path : path.substr(slash + 1);
            return std::static_pointer_cast<Asset>(clip);
        });
    }
};
const ClipLoader s_clipLoader;

}  // namespace

}  // namespace wr
