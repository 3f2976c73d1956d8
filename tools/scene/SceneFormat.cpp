/*
 * Rewrites scene and template JSON in a compact form, in two independent steps. DropDefaults
 * removes entries that say no more than the default would, working down through components,
 * children and overrides, and returns how many it removed. PrettyPrint turns a document into text,
 * putting small values on one line and breaking up larger ones. Both use ordered_json, so the keys
 * keep their order in the file.
 */
#include "scene/SceneFormat.h"

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

#include <map>
#include <memory>

using nlohmann::ordered_json;

namespace wr::scenetool {
namespace {

// One untouched instance per type: its fields hold the defaults.
const Component* DefaultOf(const TypeInfo& info) {
    // Kept by type name for the life of the process, so each type's default instance is created
    // once. Callers get a borrowed pointer and must not change what it holds.
    static std::map<std::string, std::unique_ptr<Component>> made;
    auto& slot = made[info.name];
    if (!slot) slot = info.create();
    return slot.get();
}

// Accepts a single number or an array: both 1 and [1, 1, 1] equal 1. An empty array does not
// match, so it is left in the document.
bool AllNumbersEqual(const ordered_json& j, double v) {
    if (j.is_number()) return j.get<double>() == v;
    if (!j.is_array() || j.empty()) return false;
    for (const auto& x : j)
        if (!x.is_number() || x.get<double>() != v) return false;
    return true;
}

int Erase(ordered_json& j, const char* key) { return static_cast<int>(j.erase(key)); }

int DropComponentDefaults(ordered_json& c, bool keepFields) {
    int n = 0;
    if (c.contains("add") && c["add"] == false) n += Erase(c, "add");
    const bool addition = c.contains("add") && c["add"] == true;
    // A component that adjusts one from a template keeps its fields even when they equal the
    // type's default. If the template sets a field to 5 and the override sets it back to a default
    // of 0, dropping the 0 would bring the 5 back. An added component has nothing beneath it, so
    // its defaults can go.
    if (keepFields && !addition) return n;
    if (c.contains("enabled") && c["enabled"] == true) n += Erase(c, "enabled");
    const TypeInfo* info =
        c.contains("type") && c["type"].is_string() ? TypeRegistry::Instance().Find(c["type"].get<std::string>()) : nullptr;
    // For a type that is not registered or cannot be created there are no defaults to compare
    // with, so its fields stay.
    if (!info || !info->create) return n;
    const Component* def = DefaultOf(*info);
    std::unique_ptr<Component> scratch = info->create();
    std::vector<std::string> drop;
    for (auto it = c.begin(); it != c.end(); ++it) {
        const FieldInfo* f = info->FindField(it.key());
        // Keys that match no field, or a field that cannot be written back, are left alone.
        if (!f || !f->write) continue;
        LoadContext ctx;
        std::string err;
        bool ok = false;
        try {
            ok = f->read(*scratch, nlohmann::json(*it), ctx, err);
        } catch (const std::exception&) {
            ok = false;
        }
        // Both sides go through the field's own writer, so what counts is the value the type
        // reads, not how the file spells it. A value that fails to read is kept.
        if (ok && f->write(*scratch) == f->write(*def)) drop.push_back(it.key());
    }
    // Erasing is left until after the loop because it would invalidate the iterator.
    for (auto& k : drop) n += Erase(c, k.c_str());
    return n;
}

// The flag overriding is true for an entry under "overrides"; an object with its own "template" is
// treated the same way for its flags and components. Returns the number of entries removed, nested
// ones included.
int DropObjectDefaults(ordered_json& o, bool overriding) {
    if (!o.is_object()) return 0;
    int n = 0;
    const bool instance = o.contains("template");
    // Over a template the transform and flags say "this, not the template's": they stay.
    if (!overriding && !instance) {
        if (o.contains("position") && AllNumbersEqual(o["position"], 0)) n += Erase(o, "position");
        if (o.contains("rotation") && AllNumbersEqual(o["rotation"], 0)) n += Erase(o, "rotation");
        if (o.contains("scale") && AllNumbersEqual(o["scale"], 1)) n += Erase(o, "scale");
        if (o.contains("active") && o["active"] == true) n += Erase(o, "active");
        if (o.contains("tag") && o["tag"] == "Untagged") n += Erase(o, "tag");
        if (o.contains("layer") && o["layer"] == 0) n += Erase(o, "layer");
    }
    if (auto it = o.find("components"); it != o.end() && it->is_array()) {
        for (auto& c : *it)
            if (c.is_object()) n += DropComponentDefaults(c, overriding || instance);
        // Checked after the components are handled; a list that was empty from the start goes as
        // well.
        if (it->empty()) n += Erase(o, "components");
    }
    if (auto it = o.find("children"); it != o.end() && it->is_array()) {
        for (auto& c : *it) n += DropObjectDefaults(c, false);  // children are additions
        if (it->empty()) n += Erase(o, "children");
    }
    if (auto it = o.find("overrides"); it != o.end() && it->is_object()) {
        // Paths stay even if their entry ends up empty; only an overrides object with no paths is
        // removed.
        for (auto& [path, entry] : it->items()) n += DropObjectDefaults(entry, true);
        if (it->empty()) n += Erase(o, "overrides");
    }
    return n;
}

bool IsScalar(const ordered_json& j) { return !j.is_structured(); }

// True for an empty array too.
bool IsNumberArray(const ordered_json& j) {
    if (!j.is_array()) return false;
    for (const auto& x : j)
        if (!x.is_number()) return false;
    return true;
}

// Like a compact dump but with a space after each comma and colon: {"at": [1, 2]}. Keys are dumped
// as JSON strings so that quotes and backslashes in them are escaped.
std::string Inline(const ordered_json& j) {
    if (IsScalar(j)) return j.dump(-1, ' ', false);
    std::string s = j.is_array() ? "[" : "{";
    bool first = true;
    if (j.is_array()) {
        for (const auto& x : j) {
            s += first ? "" : ", ";
            s += Inline(x);
            first = false;
        }
        return s + "]";
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        s += first ? "" : ", ";
        s += ordered_json(it.key()).dump() + ": " + Inline(*it);
        first = false;
    }
    return s + "}";
}

// Flat enough to read on one line: scalars, arrays of numbers, and objects of those (one level).
bool Flat(const ordered_json& j, int depth) {
    // Called with depth 0 for the value itself. {"a": {"b": [1, 2]}} is flat, since the array is
    // reached at depth 2 and passes here; {"a": {"b": {"c": 1}}} is not, since an object at depth
    // 2 fails the next test.
    if (IsScalar(j) || IsNumberArray(j)) return true;
    if (depth > 1) return false;
    for (const auto& x : j)
        if (!Flat(x, depth + 1)) return false;
    return true;
}

// Compared with the value's own text in bytes; indent, key and trailing comma come on top.
constexpr size_t kLineWidth = 110;

void Print(const ordered_json& j, int indent, std::string& out) {
    // These go on one line whatever their length, so a long array of numbers is never split.
    if (IsScalar(j) || j.empty() || IsNumberArray(j)) {
        out += Inline(j);
        return;
    }
    if (Flat(j, 0)) {
        std::string one = Inline(j);
        if (one.size() <= kLineWidth) {
            out += one;
            return;
        }
    }
    const std::string pad(static_cast<size_t>(indent + 1), ' ');
    out += j.is_array() ? "[\n" : "{\n";
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!first) out += ",\n";
        first = false;
        out += pad;
        // Only objects have keys; asking an array's iterator for one throws.
        if (j.is_object()) out += ordered_json(it.key()).dump() + ": ";
        Print(*it, indent + 1, out);
    }
    out += "\n" + std::string(static_cast<size_t>(indent), ' ') + (j.is_array() ? "]" : "}");
}

}  // namespace

int DropDefaults(ordered_json& doc) {
    int n = 0;
    // A scene holds its objects in an "objects" array; any other document is treated as a single
    // object, as a template is.
    if (doc.is_object() && doc.contains("objects") && doc["objects"].is_array()) {
        for (auto& o : doc["objects"]) n += DropObjectDefaults(o, false);
    } else {
        n += DropObjectDefaults(doc, false);
    }
    return n;
}

std::string PrettyPrint(const ordered_json& doc) {
    std::string out;
    Print(doc, 0, out);
    return out + "\n";
}

}  // namespace wr::scenetool
