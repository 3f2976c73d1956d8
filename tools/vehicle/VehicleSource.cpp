/*
 * Reads a vehicle's folder, vehicle.json and the SVG it names, into a VehicleSource and checks the
 * two against each other. ReadVehicle works in a fixed order, because parts are looked up among
 * the art's groups and the driven form in turn names parts and extras. Most problems are collected
 * so that one run shows many of them; an unreadable file or a missing parts list ends the reading
 * at once. After a false result the VehicleSource may be half filled or hold refused values, so
 * its contents count only when ReadVehicle returns true. ReadCarNames supplies the list of names
 * that ReadVehicle checks the vehicle's name and index against.
 */
#include "vehicle/VehicleSource.h"

#include "common/Files.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using nlohmann::json;

namespace wr::tools {

// Searches the top-level groups alone, so a part cannot name a group nested inside another. The
// pointer refers into svg.topLevel and lasts no longer than that list stays unchanged; null means
// no such group.
const SvgElement* VehicleSource::Group(const std::string& id) const {
    for (const SvgElement& e : svg.topLevel) {
        auto it = e.attributes.find("id");
        if (e.tag == "g" && it != e.attributes.end() && it->second == id) return &e;
    }
    return nullptr;
}

// Looks in drive.extras, so it answers correctly only once ReadDrive has read that list.
bool VehicleSource::IsExtra(const std::string& group) const {
    return std::any_of(drive.extras.begin(), drive.extras.end(), [&](const DriveExtra& x) { return x.group == group; });
}

namespace {

/// Collects messages, each starting with the vehicle's name and, inside a part, the part.
class Problems {
public:
    // Keeps a reference to the caller's list, which must outlive this object.
    Problems(std::string vehicle, std::vector<std::string>& out) : m_vehicle(std::move(vehicle)), m_out(out) {}
    void Add(const std::string& what) { m_out.push_back(fmt::format("{}: {}", m_vehicle, what)); }
    void Part(const PartSource& p, const std::string& what) { Add(fmt::format("part {} \"{}\": {}", p.id, p.group, what)); }
    // Counts the whole list, including what was in it before; compare it with a count taken
    // earlier to see whether something was added.
    size_t Count() const { return m_out.size(); }

private:
    std::string m_vehicle;
    std::vector<std::string>& m_out;
};

// The type is tested first, because get throws when the value is not a number.
bool IsNumber(const json& j) { return j.is_number() && std::isfinite(j.get<double>()); }

// Takes exactly two numbers. On failure p keeps its value, as do the targets of ReadInt below, so
// defaults survive bad input.
bool ReadPoint(const json& j, Point& p) {
    if (!j.is_array() || j.size() != 2 || !IsNumber(j[0]) || !IsNumber(j[1])) return false;
    p = {j[0].get<double>(), j[1].get<double>()};
    return true;
}

// A number written as 3.0 is refused too, since the JSON library holds it as a floating-point
// value. The limits make the cast to int exact.
bool ReadInt(const json& j, int& v) {
    if (!j.is_number_integer()) return false;
    const long long n = j.get<long long>();
    if (n < -1000000 || n > 1000000) return false;
    v = static_cast<int>(n);
    return true;
}

// Reports keys that would otherwise be ignored, such as a misspelt optional one whose default
// would quietly apply. It adds one message per key and lets the reading go on. The text in where
// is a ready prefix with its own colon and space, or empty at the top level.
void RejectUnknown(const json& obj, std::initializer_list<const char*> known, const std::string& where, Problems& p) {
    for (auto& [key, value] : obj.items()) {
        if (std::none_of(known.begin(), known.end(), [&](const char* k) { return key == k; }))
            p.Add(fmt::format("{}unknown key \"{}\"", where, key));
    }
}

// A missing flag leaves f as it was. A value such as 1 instead of true is reported and makes the
// result false, but the remaining flags are still read.
bool ReadFlags(const json& obj, PartFlags& f, const std::string& where, Problems& p) {
    bool ok = true;
    auto flag = [&](const char* key, bool& v) {
        auto it = obj.find(key);
        if (it == obj.end()) return;
        if (!it->is_boolean()) {
            p.Add(fmt::format("{}\"{}\" must be true or false", where, key));
            ok = false;
            return;
        }
        v = it->get<bool>();
    };
    flag("IsWheel", f.IsWheel);
    flag("SimilarCover", f.SimilarCover);
    flag("WheelRotation", f.WheelRotation);
    return ok;
}

// Both keys are optional, and an absent one leaves its field in s alone. An unknown key is
// reported without making the result false. Callers store s only on true, so values read before a
// failure are dropped with it.
bool ReadSuspension(const json& j, Suspension& s, const std::string& where, Problems& p) {
    if (!j.is_object()) {
        p.Add(where + "\"suspension\" must be an object");
        return false;
    }
    RejectUnknown(j, {"frequencyHz", "dampingRatio"}, where + "suspension: ", p);
    if (j.contains("frequencyHz")) {
        if (!IsNumber(j["frequencyHz"]) || !(j["frequencyHz"].get<double>() > 0)) {
            p.Add(where + "suspension: \"frequencyHz\" must be a positive number");
            return false;
        }
        s.frequencyHz = j["frequencyHz"].get<double>();
    }
    // Zero is allowed here, unlike for the frequency.
    if (j.contains("dampingRatio")) {
        if (!IsNumber(j["dampingRatio"]) || j["dampingRatio"].get<double>() < 0) {
            p.Add(where + "suspension: \"dampingRatio\" must be a number >= 0");
            return false;
        }
        s.dampingRatio = j["dampingRatio"].get<double>();
    }
    return true;
}

// Twice the signed area of the triangle o, a, b: its sign tells which way the path turns at a, and
// 0 means the points lie on one line. For (0, 0), (1, 0), (0, 1) it is 1 * 1 - 0 * 0 = 1.
double Cross(Point o, Point a, Point b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

/// Convex in either winding, with no three points on one line and no zero area.
bool IsConvex(const std::vector<Point>& poly) {
    // Walks round the polygon and requires the same turn at each corner; the indices wrap, so the
    // last corners use the first points again. The unit square gives 1 four times, while a dent
    // flips the sign at its corner. ReadDrive has checked for at least 3 points by then.
    const size_t n = poly.size();
    int sign = 0;
    for (size_t i = 0; i < n; ++i) {
        const double c = Cross(poly[i], poly[(i + 1) % n], poly[(i + 2) % n]);
        // Also refuses a point given twice in a row, because its cross product is 0.
        if (std::abs(c) < 1e-6) return false;
        const int s = c > 0 ? 1 : -1;
        if (sign == 0)
            sign = s;
        else if (s != sign)
            return false;
    }
    return true;
}

// Fills v.drive. It needs v.svg and v.parts, so it must run after them. The body, the three points
// and the wheels are required; extras, animations, mass, friction and suspension may be left out.
// Each section is checked by itself, so a mistake in one does not hide those in others.
void ReadDrive(const json& d, VehicleSource& v, Problems& p) {
    if (!d.is_object()) {
        p.Add("\"drive\" must be an object");
        return;
    }
    RejectUnknown(d,
                  {"body", "centerOfMass", "smoke", "flame", "wheels", "animations", "extras", "mass", "friction", "suspension"},
                  "drive: ", p);
    DriveSource& out = v.drive;
    if (!d.contains("body") || !d["body"].is_array() || d["body"].empty()) {
        p.Add("drive: \"body\" must be a list of convex polygons");
    } else {
        for (size_t i = 0; i < d["body"].size(); ++i) {
            const json& poly = d["body"][i];
            std::vector<Point> pts;
            // Turns false at the first bad point and ends the loop. The tests after it go from
            // form to point count to convexity, since IsConvex needs enough valid points to work
            // on.
            bool ok = poly.is_array();
            for (size_t k = 0; ok && k < poly.size(); ++k) {
                Point pt;
                ok = ReadPoint(poly[k], pt);
                pts.push_back(pt);
            }
            if (!ok) {
                p.Add(fmt::format("drive: body polygon {} must be a list of [x, y] points", i));
            } else if (pts.size() < 3 || pts.size() > VehicleLimits::kMaxPolygonPoints) {
                p.Add(fmt::format("drive: body polygon {} has {} points; a collider polygon has 3 to {}", i, pts.size(),
                                  VehicleLimits::kMaxPolygonPoints));
            } else if (!IsConvex(pts)) {
                p.Add(fmt::format("drive: body polygon {} is not convex", i));
            } else {
                // Polygons that failed a test are reported and left out, so the indices in
                // out.body match the file's only when all of them passed.
                out.body.push_back(std::move(pts));
            }
        }
    }
    // The key is looked for first because reading a missing key from a const JSON object is
    // undefined, not an insertion.
    auto point = [&](const char* key, Point& pt) {
        if (!d.contains(key) || !ReadPoint(d[key], pt)) p.Add(fmt::format("drive: \"{}\" must be [x, y]", key));
    };
    point("centerOfMass", out.centerOfMass);
    point("smoke", out.smoke);
    point("flame", out.flame);

    // Groups the driven form names must be parts (or extras) of the art.
    std::set<std::string> wheelGroups, partGroups;
    // Two sets, because the wheels below must be parts flagged IsWheel, whereas an animation may
    // name any part.
    for (const PartSource& part : v.parts) {
        partGroups.insert(part.group);
        if (part.flags.IsWheel) wheelGroups.insert(part.group);
    }
    if (d.contains("extras")) {
        if (!d["extras"].is_array()) {
            p.Add("drive: \"extras\" must be a list");
        } else {
            for (const json& x : d["extras"]) {
                DriveExtra e;
                // The last condition does the reading as well: ReadInt stores the depth in e when
                // it succeeds.
                if (!x.is_object() || !x.contains("group") || !x["group"].is_string() || !x.contains("depth") ||
                    !ReadInt(x["depth"], e.depth)) {
                    p.Add("drive: each extra is {\"group\": id, \"depth\": n}");
                    continue;
                }
                e.group = x["group"].get<std::string>();
                if (!v.Group(e.group))
                    p.Add(fmt::format("drive: extra \"{}\" is not a group of {}", e.group, v.svgFile.filename().string()));
                else if (partGroups.count(e.group))
                    p.Add(fmt::format("drive: extra \"{}\" is a part already", e.group));
                // Stored even if its group was just reported, so an animation of it does not bring
                // a second message about the same name.
                out.extras.push_back(e);
            }
        }
    }
    if (!d.contains("wheels") || !d["wheels"].is_array() || d["wheels"].empty()) {
        p.Add("drive: \"wheels\" must name the driven wheels");
    } else {
        // Catches a group listed twice. Wheel parts that are not listed cause no message; they
        // simply do not turn into driven wheels.
        std::set<std::string> seen;
        for (const json& w : d["wheels"]) {
            DriveWheel wheel;
            if (!w.is_object() || !w.contains("group") || !w["group"].is_string()) {
                p.Add("drive: each wheel is {\"group\": id}");
                continue;
            }
            RejectUnknown(w, {"group", "suspension"}, "drive: wheel: ", p);
            wheel.group = w["group"].get<std::string>();
            if (!wheelGroups.count(wheel.group)) p.Add(fmt::format("drive: wheel \"{}\" is not a wheel part", wheel.group));
            if (!seen.insert(wheel.group).second) p.Add(fmt::format("drive: wheel \"{}\" is listed twice", wheel.group));
            // When the key is absent or its content is refused, the wheel's own suspension stays
            // as it was by default.
            if (w.contains("suspension")) {
                Suspension s;
                if (ReadSuspension(w["suspension"], s, "drive: wheel \"" + wheel.group + "\": ", p)) wheel.suspension = s;
            }
            out.wheels.push_back(wheel);
        }
    }
    if (d.contains("animations")) {
        if (!d["animations"].is_array()) p.Add("drive: \"animations\" must be a list");
        for (const json& a : d.value("animations", json::array())) {
            DriveAnimation anim;
            if (!a.is_object() || !a.contains("group") || !a["group"].is_string() || !a.contains("kind") ||
                !a["kind"].is_string()) {
                p.Add("drive: each animation is {\"group\": id, \"kind\": spin | swing | flash, ...}");
                continue;
            }
            anim.group = a["group"].get<std::string>();
            anim.kind = a["kind"].get<std::string>();
            const std::string where = fmt::format("drive: animation of \"{}\": ", anim.group);
            // Works because the extras were read further up; with the order changed, animated
            // extras would be reported as unknown.
            if (!partGroups.count(anim.group) && !v.IsExtra(anim.group))
                p.Add(where + "the group is neither a part nor an extra");
            // Reports a missing key as well as a wrong type, so an optional key must be tested
            // with contains before the call, as phase is below.
            auto number = [&](const char* key, double& value) {
                if (!a.contains(key) || !IsNumber(a[key])) {
                    p.Add(fmt::format("{}\"{}\" must be a number", where, key));
                    return;
                }
                value = a[key].get<double>();
            };
            // The permitted keys depend on the kind, hence a RejectUnknown in each branch: a pivot
            // on a flash, for example, is reported as unknown.
            if (anim.kind == "spin") {
                RejectUnknown(a, {"group", "kind", "pivot", "degPerSec"}, where, p);
                if (!a.contains("pivot") || !ReadPoint(a["pivot"], anim.pivot)) p.Add(where + "\"pivot\" must be [x, y]");
                number("degPerSec", anim.degPerSec);
            } else if (anim.kind == "swing") {
                RejectUnknown(a, {"group", "kind", "pivot", "fromDeg", "toDeg", "seconds"}, where, p);
                if (!a.contains("pivot") || !ReadPoint(a["pivot"], anim.pivot)) p.Add(where + "\"pivot\" must be [x, y]");
                number("fromDeg", anim.fromDeg);
                number("toDeg", anim.toDeg);
                number("seconds", anim.seconds);
                if (anim.seconds <= 0) p.Add(where + "\"seconds\" must be above 0");
            } else if (anim.kind == "flash") {
                RejectUnknown(a, {"group", "kind", "seconds", "phase"}, where, p);
                number("seconds", anim.seconds);
                if (a.contains("phase")) number("phase", anim.phase);
                if (anim.seconds <= 0) p.Add(where + "\"seconds\" must be above 0");
            } else {
                p.Add(fmt::format("{}unknown kind \"{}\" (spin, swing or flash)", where, anim.kind));
            }
            // Kept even after a problem; the message already added makes ReadVehicle return false.
            out.animations.push_back(anim);
        }
    }
    // An absent key leaves the optional empty, which keeps "not given" apart from 0. Zero itself
    // passes, as friction needs; mass gets a stricter test of its own below.
    auto positive = [&](const char* key, std::optional<double>& value) {
        if (!d.contains(key)) return;
        if (!IsNumber(d[key]) || d[key].get<double>() < 0)
            p.Add(fmt::format("drive: \"{}\" must be a number >= 0", key));
        else
            value = d[key].get<double>();
    };
    positive("mass", out.mass);
    positive("friction", out.friction);
    if (out.mass && *out.mass <= 0) p.Add("drive: \"mass\" must be above 0");
    if (d.contains("suspension")) {
        Suspension s;
        if (ReadSuspension(d["suspension"], s, "drive: ", p)) out.suspension = s;
    }
}

// Reads a plain number or one ending in px: 512 and 512px both give 512. Other units such as 50%
// or 10cm fail, because strtod stops before the end of the text.
double ParseLength(const std::string& s, bool& ok) {
    std::string t = s;
    if (t.size() > 2 && t.compare(t.size() - 2, 2, "px") == 0) t.resize(t.size() - 2);
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // The test for an empty text is needed, since strtod stops at its terminator at once and that
    // alone would look like a complete read.
    ok = end && *end == '\0' && !t.empty() && std::isfinite(v);
    return v;
}

// Besides checking, this sets v.width and v.height from the viewBox; MakePictures sizes its cells
// from them.
void CheckSvg(VehicleSource& v, Problems& p) {
    const std::string file = v.svgFile.filename().string();
    const auto& attrs = v.svg.root.attributes;
    auto vb = attrs.find("viewBox");
    // Start at 1, so that an absent viewBox cannot pass the test for 0 0 further down.
    double x0 = 1, y0 = 1;
    if (vb == attrs.end()) {
        p.Add(file + ": the <svg> element has no viewBox");
    } else {
        std::string text = vb->second;
        // SVG lets commas or blanks part the four numbers; with commas replaced, the stream reads
        // "0,0,400,200" like "0 0 400 200".
        std::replace(text.begin(), text.end(), ',', ' ');
        std::istringstream in(text);
        std::string rest;
        // The attempt to read one more word must fail; if it succeeds, there is something after
        // the fourth number.
        if (!(in >> x0 >> y0 >> v.width >> v.height) || (in >> rest)) p.Add(file + ": viewBox must be \"0 0 W H\"");
    }
    if (x0 != 0 || y0 != 0) p.Add(file + ": viewBox must start at 0 0");
    // Equal sizes keep one unit of the art equal to one pixel. A missing attribute leaves ok false
    // and is reported with the same message.
    for (const char* key : {"width", "height"}) {
        auto it = attrs.find(key);
        bool ok = false;
        const double value = it == attrs.end() ? 0 : ParseLength(it->second, ok);
        const double want = std::string(key) == "width" ? v.width : v.height;
        if (!ok || std::abs(value - want) > 1e-6) p.Add(fmt::format("{}: \"{}\" must equal the viewBox's ({})", file, key, want));
    }
    // The width has a lower and an upper limit, the height just an upper one.
    if (v.width > VehicleLimits::kMaxWidth || v.height > VehicleLimits::kMaxHeight || v.width < VehicleLimits::kMinWidth)
        p.Add(fmt::format("{}: the picture is {} by {}; a vehicle is {} to {} wide and at most {} high", file, v.width, v.height,
                          VehicleLimits::kMinWidth, VehicleLimits::kMaxWidth, VehicleLimits::kMaxHeight));
    // CompositeSvg copies nothing but namespace declarations from the root, so a transform there
    // would be lost and the pictures would come out different from the art.
    if (attrs.count("transform")) p.Add(file + ": the <svg> element must not carry a transform");

    std::set<std::string> ids;
    for (const SvgElement& e : v.svg.topLevel) {
        // These elements draw nothing by themselves at the top level, so they need no id. Any
        // other loose element would belong to no part and be missing from the pictures, as the
        // sheet draws named groups.
        if (e.tag == "defs" || e.tag == "title" || e.tag == "desc" || e.tag == "metadata" || e.tag == "style") continue;
        auto id = e.attributes.find("id");
        if (e.tag != "g" || id == e.attributes.end()) {
            p.Add(fmt::format("{} line {}: <{}> at the top level; every part is a <g id=\"...\">", file, e.line, e.tag));
            continue;
        }
        const std::string& name = id->second;
        // Compares character ranges directly, so the result does not depend on the locale.
        // Capitals, hyphens and blanks are refused: wheel_1 passes, Wheel-1 does not.
        const bool wellFormed = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        });
        if (!wellFormed) p.Add(fmt::format("{} line {}: group id \"{}\" is not lower case [a-z0-9_]", file, e.line, name));
        if (!ids.insert(name).second) p.Add(fmt::format("{} line {}: group id \"{}\" is used twice", file, e.line, name));
    }
    // Goes through svg.all rather than the top level, so that more than the groups themselves is
    // looked at. Text, for one, would depend on the fonts installed where the art is rasterised.
    for (const SvgElement& e : v.svg.all) {
        if (e.tag == "text" || e.tag == "tspan" || e.tag == "image" || e.tag == "filter" || e.tag == "foreignObject" ||
            e.tag == "script")
            p.Add(fmt::format("{} line {}: <{}> is not allowed in vehicle art", file, e.line, e.tag));
        for (auto& [key, value] : e.attributes) {
            // A reference must start with #, pointing into the same document; an empty one is
            // refused too.
            if ((key == "href" || key == "xlink:href") && (value.empty() || value[0] != '#'))
                p.Add(fmt::format("{} line {}: external reference \"{}\"", file, e.line, value));
            if (key == "filter") p.Add(fmt::format("{} line {}: filters are not allowed", file, e.line));
            if (key == "style" && (value.find("url(") != std::string::npos && value.find("url(#") == std::string::npos))
                p.Add(fmt::format("{} line {}: external reference in a style", file, e.line));
        }
    }
}

}  // namespace

// Looks through the components of the root's direct children and goes no deeper. The order of the
// names matters, because ReadVehicle takes a name's position as the vehicle's index. The list in
// out is replaced only once a CarNames array is found.
bool ReadCarNames(const fs::path& appPrefab, std::vector<std::string>& out, std::string& error) {
    std::string text;
    if (!ReadFile(appPrefab, text, error)) return false;
    // The last argument turns exceptions off: text that is not JSON gives a discarded value, which
    // is tested next.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = appPrefab.string() + ": not JSON";
        return false;
    }
    for (const json& child : doc.value("children", json::array())) {
        for (const json& c : child.value("components", json::array())) {
            if (c.value("type", "") != "MgrData" || !c.contains("CarNames")) continue;
            if (!c["CarNames"].is_array()) break;
            out.clear();
            for (const json& n : c["CarNames"]) {
                if (!n.is_string()) break;
                out.push_back(n.get<std::string>());
            }
            return true;
        }
    }
    error = appPrefab.string() + ": no MgrData.CarNames";
    return false;
}

bool ReadVehicle(const fs::path& folder, const std::vector<std::string>& carNames, VehicleSource& v,
                 std::vector<std::string>& errors) {
    // Clears everything left from an earlier call, since the lists below are only appended to.
    v = {};
    v.folder = folder;
    // Made absolute and normalised first, so a folder given as "." or "a/../b" still yields its
    // real name.
    v.name = fs::absolute(folder).lexically_normal().filename().string();
    // A path ending in a slash has an empty file name; its parent is the same folder without the
    // slash, so cars/truck/ gives truck.
    if (v.name.empty()) v.name = fs::absolute(folder).lexically_normal().parent_path().filename().string();
    Problems p(v.name, errors);
    const size_t before = p.Count();

    std::string text, error;
    if (!ReadFile(folder / "vehicle.json", text, error)) {
        p.Add(error);
        return false;
    }
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        p.Add("vehicle.json is not a JSON object");
        return false;
    }
    RejectUnknown(doc, {"name", "index", "svg", "arrayNumber", "parts", "birthPos", "flashStars", "drive"}, "", p);

    if (doc.value("name", std::string()) != v.name) p.Add(fmt::format("\"name\" must be the folder's name \"{}\"", v.name));
    if (!doc.contains("index") || !ReadInt(doc["index"], v.index)) p.Add("\"index\" must be a whole number");
    // The index must be the name's position, counted from 0: with CarNames a, b, c the vehicle c
    // needs index 2.
    const auto it = std::find(carNames.begin(), carNames.end(), v.name);
    if (it == carNames.end()) {
        p.Add("the name is not in CarNames of the App asset");
    } else if (static_cast<size_t>(v.index) != static_cast<size_t>(it - carNames.begin()) || v.index < 0) {
        p.Add(fmt::format("\"index\" is {}, but CarNames has \"{}\" at {}", v.index, v.name, it - carNames.begin()));
    }

    // The art.
    const std::string svgName = doc.value("svg", std::string());
    // Just a plain file name is accepted, with no subfolder and no step upwards. Without the art
    // nothing further can be checked, hence the return.
    if (svgName.empty() || svgName.find('/') != std::string::npos || svgName.find("..") != std::string::npos) {
        p.Add("\"svg\" must name an .svg file in the folder");
        return false;
    }
    v.svgFile = folder / svgName;
    if (!ReadFile(v.svgFile, v.svgText, error)) {
        p.Add(error);
        return false;
    }
    if (!ScanSvg(v.svgText, v.svg, error)) {
        p.Add(svgName + ": " + error);
        return false;
    }
    // Adds messages without stopping, so mistakes in the art and in the parts show up in the same
    // run.
    CheckSvg(v, p);

    // Steps and parts.
    if (!doc.contains("arrayNumber") || !doc["arrayNumber"].is_array()) {
        p.Add("\"arrayNumber\" must be a list of part counts, one per step");
    } else {
        for (const json& n : doc["arrayNumber"]) {
            int count = 0;
            if (!ReadInt(n, count) || count < 1) {
                p.Add("\"arrayNumber\" entries must be whole numbers of at least 1");
                break;
            }
            v.arrayNumber.push_back(count);
        }
    }
    // The number of steps is the length of the list; each entry says how many parts its step
    // brings.
    const int steps = static_cast<int>(v.arrayNumber.size());
    if (steps < VehicleLimits::kMinSteps || steps > VehicleLimits::kMaxSteps)
        p.Add(fmt::format("{} steps; a vehicle has {} to {}", steps, VehicleLimits::kMinSteps, VehicleLimits::kMaxSteps));

    if (!doc.contains("parts") || !doc["parts"].is_array()) {
        p.Add("\"parts\" must be a list");
        return false;
    }
    // Names claimed by parts so far. Besides finding duplicates, it serves the last check of this
    // function, which looks for groups nobody uses.
    std::set<std::string> groups;
    for (size_t i = 0; i < doc["parts"].size(); ++i) {
        const json& pj = doc["parts"][i];
        PartSource part;
        // The id comes from the position in the list; the "id" key is merely compared with it.
        // After a successful read v.parts[n].id == n holds, and both the step check below and
        // MakePictures index by id on that basis.
        part.id = static_cast<int>(i);
        if (!pj.is_object()) {
            p.Add(fmt::format("part {}: must be an object", i));
            continue;
        }
        part.group = pj.value("group", std::string());
        const std::string where = fmt::format("part {} \"{}\": ", i, part.group);
        RejectUnknown(pj, {"id", "group", "step", "depth", "IsWheel", "SimilarCover", "WheelRotation", "outline"}, where, p);
        int id = -1;
        if (!pj.contains("id") || !ReadInt(pj["id"], id))
            p.Part(part, "\"id\" must be a whole number");
        else if (id != static_cast<int>(i))
            p.Part(part, fmt::format("id {} is out of order; parts are listed by id from 0", id));
        if (!pj.contains("step") || !ReadInt(pj["step"], part.step)) p.Part(part, "\"step\" must be a whole number");
        if (!pj.contains("depth") || !ReadInt(pj["depth"], part.depth))
            p.Part(part, "\"depth\" must be a whole number");
        else if (part.depth < VehicleLimits::kMinDepth || part.depth > VehicleLimits::kMaxDepth)
            p.Part(part,
                   fmt::format("depth {} is outside {} to {}", part.depth, VehicleLimits::kMinDepth, VehicleLimits::kMaxDepth));
        // The result is not needed here: a wrong flag has added its message already, and the flag
        // keeps its default.
        ReadFlags(pj, part.flags, where, p);
        if (pj.contains("outline")) {
            // Starts from the default flags, not from the part's. A flag left out of the outline
            // object is therefore compared as its default and does not follow the part.
            PartFlags outline;
            if (!pj["outline"].is_object()) {
                p.Part(part, "\"outline\" must be an object of flags");
            } else {
                RejectUnknown(pj["outline"], {"IsWheel", "SimilarCover", "WheelRotation"}, where + "outline: ", p);
                // Compared only when all flags could be read, so a wrong type does not also cause
                // a message about a mismatch.
                if (ReadFlags(pj["outline"], outline, where + "outline: ", p)) {
                    // An outline written separately must say the same as its part.
                    auto check = [&](const char* flag, bool a, bool b) {
                        if (a != b) p.Part(part, fmt::format("{} is {} on the part but {} on its outline", flag, a, b));
                    };
                    check("IsWheel", part.flags.IsWheel, outline.IsWheel);
                    check("SimilarCover", part.flags.SimilarCover, outline.SimilarCover);
                    check("WheelRotation", part.flags.WheelRotation, outline.WheelRotation);
                }
            }
        }
        if (part.flags.IsWheel && part.flags.SimilarCover) p.Part(part, "a part is a wheel or a cover, not both");
        if (part.group.empty()) {
            p.Part(part, "\"group\" must name a group of the art");
        } else if (!v.Group(part.group)) {
            p.Part(part, fmt::format("no group \"{}\" in {}, so it would have no picture and no outline", part.group, svgName));
        } else if (!groups.insert(part.group).second) {
            p.Part(part, "the group is used by another part too");
        }
        // Stored even with problems, so that the counts below fit the file and do not add
        // misleading messages.
        v.parts.push_back(part);
    }
    const int count = static_cast<int>(v.parts.size());
    if (count < VehicleLimits::kMinParts || count > VehicleLimits::kMaxParts)
        p.Add(fmt::format("{} parts; a vehicle has {} to {}", count, VehicleLimits::kMinParts, VehicleLimits::kMaxParts));
    // For arrayNumber 3, 2, 4 there must be 9 parts.
    int sum = 0;
    for (int n : v.arrayNumber) sum += n;
    if (sum != count) p.Add(fmt::format("arrayNumber adds up to {}, but there are {} parts", sum, count));
    // Ids by step order: step 0 holds ids 0 .. arrayNumber[0] - 1, and so on.
    int first = 0;
    for (int s = 0; s < steps; ++s) {
        // With arrayNumber 3, 2 step 0 holds ids 0 to 2 and step 1 holds ids 3 and 4. The limit by
        // count is needed when the numbers add up to more than there are parts: that was reported
        // above, but this loop still runs.
        for (int id = first; id < first + v.arrayNumber[static_cast<size_t>(s)] && id < count; ++id) {
            const PartSource& part = v.parts[static_cast<size_t>(id)];
            if (part.step != s)
                p.Part(part, fmt::format("is in step {}, but arrayNumber puts id {} in step {}", part.step, id, s));
        }
        first += v.arrayNumber[static_cast<size_t>(s)];
    }
    // Every wheel outline takes every wheel, so the wheels arrive together: a wheel must not fit
    // an outline of a step that is not shown yet.
    for (const PartSource& a : v.parts)
        for (const PartSource& b : v.parts)
            if (a.id < b.id && a.flags.IsWheel && b.flags.IsWheel && a.step != b.step)
                p.Part(b, fmt::format("a wheel must share its step with the other wheels (part {} is in step {})", a.id, a.step));
    // A set of identical covers is fitted in one step.
    for (const PartSource& a : v.parts)
        for (const PartSource& b : v.parts)
            if (a.id < b.id && a.flags.SimilarCover && b.flags.SimilarCover && a.step != b.step)
                p.Part(b,
                       fmt::format("a SimilarCover part must share its step with the others of its set (part {} is in step {})",
                                   a.id, a.step));

    // The y value is compared exactly with the fixed hanging height; x may be chosen freely.
    if (!doc.contains("birthPos") || !ReadPoint(doc["birthPos"], v.birthPos)) {
        p.Add("\"birthPos\" must be [x, y]");
    } else if (v.birthPos.y != VehicleLimits::kHangHeight) {
        p.Add(fmt::format("birthPos y is {}; the vehicle hangs {} above the floor, the height it drops at the end", v.birthPos.y,
                          VehicleLimits::kHangHeight));
    }
    if (!doc.contains("flashStars") || !doc["flashStars"].is_array() || doc["flashStars"].empty()) {
        p.Add("\"flashStars\" must list at least one [x, y] place");
    } else {
        for (const json& s : doc["flashStars"]) {
            Point pt;
            if (!ReadPoint(s, pt)) {
                p.Add("\"flashStars\" entries must be [x, y]");
                break;
            }
            v.flashStars.push_back(pt);
        }
    }
    // Comes after the parts, because ReadDrive checks its wheels, extras and animations against
    // them.
    if (!doc.contains("drive"))
        p.Add("\"drive\" is missing (the driven form)");
    else
        ReadDrive(doc["drive"], v, p);

    // Every group of the art is a part or an extra of the driven form.
    for (const SvgElement& e : v.svg.topLevel) {
        // Must follow ReadDrive, which fills the extras that IsExtra searches. Such a leftover
        // group would be missing from the pictures, since the sheet draws just the groups of parts
        // and extras.
        auto id = e.attributes.find("id");
        if (e.tag != "g" || id == e.attributes.end()) continue;
        if (!groups.count(id->second) && !v.IsExtra(id->second))
            p.Add(fmt::format("{}: group \"{}\" is neither a part nor an extra of the driven form", svgName, id->second));
    }
    // True when nothing was added since the start, whatever messages the list held before the
    // call.
    return p.Count() == before;
}

}  // namespace wr::tools
