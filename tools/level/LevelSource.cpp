/*
 * Parses a level's JSON into a LevelSource and reports problems as text. ReadLevel hands the list
 * entries to ReadPiece, ReadProp and ReadDeco, which share one Reader that puts the file name
 * before each message and adds it to the caller's list. A field of the wrong type is reported and
 * replaced by a fallback, so one run can show many problems. Sprite names are checked last, once
 * the atlas and decorations are known. Rules that depend on the ground's shape are left to
 * CheckLevel.
 */
#include "level/LevelSource.h"

#include "common/Files.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <set>

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace wr::tools {

namespace {

// Keeps a reference to the caller's error list, which must outlive it. The getters test contains
// before indexing, because a const JSON object may not be indexed with a key it lacks.
class Reader {
public:
    Reader(const fs::path& file, std::vector<std::string>& errors) : m_file(file.string()), m_errors(errors) {}

    void Add(const std::string& what) { m_errors.push_back(fmt::format("{}: {}", m_file, what)); }
    // Looks at the whole shared list, so messages that were there before this Reader was made also
    // give false.
    bool Ok() const { return m_errors.empty(); }

    // Expects an object, since only those have keys; callers test that first. `where` is a ready
    // prefix such as "props[3]: ", or empty at the top level.
    void RejectUnknown(const Json& j, const std::set<std::string>& known, const std::string& where) {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!known.count(it.key())) Add(fmt::format("{}unknown key \"{}\"", where, it.key()));
    }
    // A missing key gives the fallback silently; a value of another type gives the fallback and a
    // message.
    double Number(const Json& j, const char* key, double fallback, const std::string& where) {
        if (!j.contains(key)) return fallback;
        if (!j[key].is_number()) {
            Add(fmt::format("{}\"{}\" must be a number", where, key));
            return fallback;
        }
        return j[key].get<double>();
    }
    std::string Text(const Json& j, const char* key, const std::string& where, bool required) {
        if (!j.contains(key)) {
            if (required) Add(fmt::format("{}\"{}\" is missing", where, key));
            return {};
        }
        if (!j[key].is_string()) {
            Add(fmt::format("{}\"{}\" must be a string", where, key));
            return {};
        }
        return j[key].get<std::string>();
    }
    bool Flag(const Json& j, const char* key, const std::string& where) {
        if (!j.contains(key)) return false;
        if (!j[key].is_boolean()) {
            Add(fmt::format("{}\"{}\" must be true or false", where, key));
            return false;
        }
        return j[key].get<bool>();
    }

private:
    std::string m_file;
    std::vector<std::string>& m_errors;
};

// The kind is itself a key of the piece, and its value is the main number: {"hill": 400, "rise":
// 60} is a hill 400 long. Props work the same way, with their place as the number.
const std::set<std::string> kPieceKinds = {"flat", "slope", "hill", "ramp", "bumps", "ledge", "points"};
const std::set<std::string> kPropKinds = {"star", "stars", "crates", "rocket", "speedboard"};
const std::set<std::string> kExpTypes = {"City", "DongXue", "Hill", "Road"};

// Appends one piece to out.terrain. A piece with a bad number is still appended after its message;
// one with no kind or a malformed point is left out.
void ReadPiece(const Json& j, size_t i, Reader& r, LevelSource& out) {
    const std::string where = fmt::format("terrain[{}]: ", i);
    if (!j.is_object()) return r.Add(where + "must be an object");
    std::string kind;
    // With two kinds in one piece, the last in the set's alphabetical order wins, and
    // RejectUnknown then reports the other. A piece with "flat" and "hill" is read as a hill with
    // an unknown key "flat".
    for (const std::string& k : kPieceKinds)
        if (j.contains(k)) kind = k;
    if (kind.empty()) return r.Add(where + "needs one of flat, slope, hill, ramp, bumps, ledge, points");
    r.RejectUnknown(j, {kind, "rise", "count", "springboard"}, where);
    TerrainPiece p;
    p.kind = kind;
    if (kind == "points") {
        // Straight lines through points given from the piece's start, going right.
        double lastX = 0;
        for (const Json& q : j["points"]) {
            if (!q.is_array() || q.size() != 2 || !q[0].is_number() || !q[1].is_number()) {
                r.Add(where + "\"points\" must be [[dx, dy], ...]");
                return;
            }
            const Vec v{q[0].get<double>(), q[1].get<double>()};
            // lastX begins at 0, so the first point must already lie right of the piece's start.
            // Equal x values are refused too, which rules out vertical steps.
            if (v.x <= lastX) r.Add(where + "points must go right");
            lastX = v.x;
            p.points.push_back(v);
        }
        if (p.points.empty()) r.Add(where + "\"points\" is empty");
        out.terrain.push_back(p);
        return;
    }
    const double v = r.Number(j, kind.c_str(), 0, where);
    // For a ledge the number is the height of the drop, kept as a positive rise. For the other
    // kinds it is the length.
    if (kind == "ledge") {
        p.rise = v;
        if (v <= 0) r.Add(where + "a ledge drops by a positive height");
        p.springboard = r.Flag(j, "springboard", where);
    } else {
        p.length = v;
        if (v <= 0) r.Add(where + "a piece needs a positive length");
        p.rise = r.Number(j, "rise", 0, where);
        // Hills, ramps and bumps need a rise other than 0, while a slope may leave it out.
        if (kind != "flat" && kind != "slope" && p.rise == 0) r.Add(where + "\"rise\" is missing or 0");
        if (kind == "flat" && j.contains("rise")) r.Add(where + "a flat piece does not rise");
        // The cast cuts off fractions: 2.7 counts as 2, and 0.5 becomes 0 and is refused.
        p.count = static_cast<int>(r.Number(j, "count", 1, where));
        if (p.count < 1) r.Add(where + "\"count\" must be at least 1");
    }
    out.terrain.push_back(p);
}

void ReadProp(const Json& j, size_t i, Reader& r, LevelSource& out) {
    const std::string where = fmt::format("props[{}]: ", i);
    if (!j.is_object()) return r.Add(where + "must be an object");
    std::string kind;
    for (const std::string& k : kPropKinds)
        if (j.contains(k)) kind = k;
    if (kind.empty()) return r.Add(where + "needs one of star, stars, crates, rocket, speedboard");
    r.RejectUnknown(j, {kind, "height", "count", "spacing", "arc", "small", "stack"}, where);
    PropSource p;
    p.kind = kind;
    p.at = r.Number(j, kind.c_str(), 0, where);
    if (kind == "crates") {
        // Without a stack list there are no columns to read, so the prop is dropped after the
        // message.
        if (!j.contains("stack") || !j["stack"].is_array()) return r.Add(where + "crates need \"stack\": [crates per column]");
        for (const Json& n : j["stack"]) {
            // The type is tested first because get<int> throws on a string. A value written as 2.0
            // is not an integer here and is refused.
            if (!n.is_number_integer() || n.get<int>() < 1 || n.get<int>() > 3)
                r.Add(where + "a column holds 1 to 3 crates");
            else
                p.stack.push_back(n.get<int>());
        }
        if (p.stack.empty()) r.Add(where + "\"stack\" is empty");
        p.small = r.Flag(j, "small", where);
    }
    // The defaults satisfy CheckLevel's height rules: 90 lies within a rocket's 50 to 160, and 200
    // is above the 120 a star needs.
    p.height = r.Number(j, "height", kind == "rocket" ? 90 : 200, where);
    p.count = static_cast<int>(r.Number(j, "count", 1, where));
    p.spacing = r.Number(j, "spacing", 150, where);
    p.arc = r.Number(j, "arc", 0, where);
    // count falls back to 1, so a row that leaves it out is reported here.
    if (kind == "stars" && p.count < 2) r.Add(where + "a row holds 2 stars or more");
    out.props.push_back(p);
}

void ReadDeco(const Json& j, size_t i, Reader& r, LevelSource& out) {
    const std::string where = fmt::format("decorations[{}]: ", i);
    if (!j.is_object()) return r.Add(where + "must be an object");
    r.RejectUnknown(j, {"deco", "hang", "at", "sink", "scale", "flip", "front", "lift", "child", "childAt", "childDegPerSec"},
                    where);
    DecoSource d;
    // The key that names the sprite also chooses the kind: "hang" for one at the top of the view,
    // "deco" for one on the ground.
    d.hang = j.contains("hang");
    d.sprite = r.Text(j, d.hang ? "hang" : "deco", where, true);
    d.at = r.Number(j, "at", 0, where);
    d.sink = r.Number(j, "sink", 10, where);
    d.scale = r.Number(j, "scale", 1, where);
    d.flip = r.Flag(j, "flip", where);
    d.front = r.Flag(j, "front", where);
    d.lift = r.Number(j, "lift", 0, where);
    d.child = r.Text(j, "child", where, false);
    if (j.contains("childAt")) {
        const Json& c = j["childAt"];
        if (!c.is_array() || c.size() != 2 || !c[0].is_number() || !c[1].is_number())
            r.Add(where + "\"childAt\" must be [x, y]");
        else
            d.childAt = {c[0].get<double>(), c[1].get<double>()};
    }
    d.childDegPerSec = r.Number(j, "childDegPerSec", 0, where);
    if (d.scale <= 0) r.Add(where + "\"scale\" must be positive");
    out.decorations.push_back(d);
}

/// The width attribute of an SVG's root element; 0 when there is none.
double SvgWidth(const fs::path& svg) {
    std::string text, error;
    if (!ReadFile(svg, text, error)) return 0;
    const size_t root = text.find("<svg");
    if (root == std::string::npos) return 0;
    const size_t at = text.find("width=\"", root);
    // The attribute must come before the root tag's closing bracket. Otherwise the width of a
    // shape inside the picture would be taken for the picture's own.
    if (at == std::string::npos || at > text.find('>', root)) return 0;
    // Skips the 7 characters of width=" and reads up to the first one that is not part of a
    // number, so "120px" gives 120.
    return std::atof(text.c_str() + at + 7);
}

}  // namespace

// The lists in out are appended to, so pass a fresh LevelSource. After a false result, out may be
// partly filled.
bool ReadLevel(const fs::path& file, const fs::path& atlasRoot, LevelSource& out, std::vector<std::string>& errors) {
    Reader r(file, errors);
    std::string text, error;
    if (!ReadFile(file, text, error)) {
        // Goes straight to the list because ReadFile's message already names the file; Add would
        // name it twice.
        errors.push_back(error);
        return false;
    }
    Json j;
    try {
        j = Json::parse(text);
    } catch (const Json::parse_error& e) {
        r.Add(fmt::format("invalid JSON: {}", e.what()));
        return false;
    }
    if (!j.is_object()) {
        r.Add("must be an object");
        return false;
    }
    r.RejectUnknown(j,
                    {"scene", "expType", "art", "sky", "far", "mid", "ceiling", "cloud", "fill", "top", "skyColor", "terrain",
                     "start", "finish", "props", "decorations"},
                    "");
    out.file = file;
    out.scene = r.Text(j, "scene", "", true);
    out.expType = r.Text(j, "expType", "", true);
    // An empty value is skipped here, so a missing expType gets one message and not two.
    if (!out.expType.empty() && !kExpTypes.count(out.expType)) r.Add("\"expType\" must be City, DongXue, Hill or Road");
    out.art = r.Text(j, "art", "", true);
    out.sky = r.Text(j, "sky", "", true);
    out.far = r.Text(j, "far", "", true);
    out.mid = r.Text(j, "mid", "", true);
    out.ceiling = r.Text(j, "ceiling", "", false);
    out.cloud = r.Text(j, "cloud", "", false);
    out.fill = r.Text(j, "fill", "", true);
    out.top = r.Text(j, "top", "", true);
    // Read only when present, because Text returns an empty string for a missing key and would
    // wipe the colour out already holds.
    if (j.contains("skyColor")) out.skyColor = r.Text(j, "skyColor", "", true);
    // A missing start or finish is not reported here. It becomes 0, and CheckLevel refuses that:
    // start must be at least 700 and finish must come after it.
    out.start = r.Number(j, "start", 0, "");
    out.finish = r.Number(j, "finish", 0, "");
    if (!j.contains("terrain") || !j["terrain"].is_array() || j["terrain"].empty())
        r.Add("\"terrain\" must be a list of pieces");
    else
        for (size_t i = 0; i < j["terrain"].size(); ++i) ReadPiece(j["terrain"][i], i, r, out);
    if (j.contains("props")) {
        if (!j["props"].is_array()) r.Add("\"props\" must be a list");
        // The array test is repeated in the loop condition because the message above does not
        // leave the function.
        for (size_t i = 0; j["props"].is_array() && i < j["props"].size(); ++i) ReadProp(j["props"][i], i, r, out);
    }
    if (j.contains("decorations")) {
        if (!j["decorations"].is_array()) r.Add("\"decorations\" must be a list");
        for (size_t i = 0; j["decorations"].is_array() && i < j["decorations"].size(); ++i)
            ReadDeco(j["decorations"][i], i, r, out);
    }
    // Every picture named must be drawn.
    auto sprite = [&](const std::string& name, const std::string& what) {
        // Optional names that were left out are empty, and a required name that is missing has had
        // its message already.
        if (name.empty()) return;
        // A sprite is one SVG in the folder named by art: "tree" in the atlas "city" must exist as
        // city/tree.svg under atlasRoot.
        if (!fs::exists(atlasRoot / out.art / (name + ".svg")))
            r.Add(fmt::format("{} \"{}\" is not a sprite of the atlas \"{}\"", what, name, out.art));
    };
    for (const auto& [name, what] : std::vector<std::pair<std::string, std::string>>{{out.sky, "sky"},
                                                                                     {out.far, "far"},
                                                                                     {out.mid, "mid"},
                                                                                     {out.ceiling, "ceiling"},
                                                                                     {out.cloud, "cloud"},
                                                                                     {out.fill, "fill"},
                                                                                     {out.top, "top"}})
        sprite(name, what);
    // Taken by reference because the width is stored back. LevelScene uses it to find the bottom
    // corners of a picture on a slope.
    for (DecoSource& d : out.decorations) {
        sprite(d.sprite, "decoration");
        sprite(d.child, "decoration");
        d.width = SvgWidth(atlasRoot / out.art / (d.sprite + ".svg"));
    }
    return r.Ok();
}

}  // namespace wr::tools
