/*
 * Builds scene objects from JSON documents, in one call or in slices bounded by a deadline. Both
 * ways build under an inactive holder: an object's own entry first, then its children, then its
 * overrides and active flag. References wait in a queue until the objects exist; then the roots
 * leave the holder, the holder is destroyed and the active roots are woken. A nested template is
 * built from its own document with its own state before the entry naming it is applied on top.
 * Built objects remember their JSON entry, and cloning builds from that entry again.
 */
#include "engine/scene/ObjectLoader.h"

#include "engine/assets/Resources.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

#include <SDL.h>
#include <algorithm>

#include <unordered_map>

using nlohmann::json;

namespace wr {

void LoadContext::Warn(const std::string& what) const {
    Log::Warning("{}: {}: {}", file, objectPath.empty() ? "<file>" : objectPath, what);
}

void LoadContext::Error(const std::string& what) const {
    Log::Error("{}: {}: {}", file, objectPath.empty() ? "<file>" : objectPath, what);
}

namespace detail {

// Returns the first match in the object's component order, so with several components of a type a
// reference binds to the earliest one.
Component* FindComponentOn(SceneObject* obj, bool (*match)(Component*)) {
    if (!obj) return nullptr;
    for (auto& c : obj->GetAllComponents())
        if (match(c.get())) return c.get();
    return nullptr;
}

std::string JsonTypeName(const json& j) { return j.type_name(); }

// Writes only as many slots as the array has, so the caller's preset values stand for the rest: a
// Vec3 read from [3, 4] keeps z at 0. A failure halfway leaves earlier slots written, which is why
// callers read into a local array first.
bool ReadNumberArray(const json& j, float* out, size_t minCount, size_t maxCount, std::string& err) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
        err = "expected an array of " + std::to_string(minCount) +
              (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers, got " + JsonTypeName(j);
        return false;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) {
            err = "expected numbers in the array";
            return false;
        }
        out[i] = j[i].get<float>();
    }
    return true;
}

bool ReadRefPath(const json& j, std::string& path, bool& isNull, std::string& err) {
    isNull = false;
    if (j.is_null()) {
        isNull = true;
        return true;
    }
    if (j.is_string()) {
        path = j.get<std::string>();
        // An empty plain string means no reference, just as null does. The {"ref": path} form does
        // not make this test and hands its path on as it is.
        isNull = path.empty();
        return true;
    }
    if (j.is_object() && j.contains("ref") && j["ref"].is_string()) {
        path = j["ref"].get<std::string>();
        return true;
    }
    err = "expected a reference (a path or {\"ref\": path}), got " + JsonTypeName(j);
    return false;
}

void ResolveObjectRef(LoadContext& ctx, const std::string& path, std::function<void(SceneObject*)> assign, const char* wantType,
                      bool (*match)(Component*)) {
    // The path is copied now because ctx.objectPath will name some other object by the time the
    // deferred work runs. The context itself is captured by reference, so it has to outlive its
    // queue.
    const std::string where = ctx.objectPath;
    ctx.Defer([&ctx, path, assign = std::move(assign), wantType, match, where] {
        SceneObject* o = ctx.findByPath ? ctx.findByPath(path) : nullptr;
        WR_FAIL_IF(!o, "{}: {}: reference \"{}\" does not resolve", ctx.file, where, path);
        // The type is checked before assigning, so a reference to an object without the wanted
        // component is logged and the field is left as it was.
        WR_FAIL_IF(match && !FindComponentOn(o, match), "{}: {}: \"{}\" has no {}", ctx.file, where, path,
                   wantType ? wantType : "such component");
        assign(o);
    });
}

}  // namespace detail

bool FieldCodec<Color>::Read(const json& j, Color& v, LoadContext&, std::string& err) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // The leading '#' is optional. "#ff800040" gives the bytes 255, 128, 0 and 64; with six
        // digits alpha becomes 255.
        if (!s.empty() && s[0] == '#') s.erase(0, 1);
        // Checking every character first matters because stoi throws on text that does not start
        // with a number, and would quietly accept a sign or stop early at a bad second digit.
        if ((s.size() != 6 && s.size() != 8) || s.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
            err = "expected a colour \"#rrggbb\" or \"#rrggbbaa\"";
            return false;
        }
        auto byte = [&](size_t i) { return static_cast<uint8_t>(std::stoi(s.substr(i, 2), nullptr, 16)); };
        v = Color::FromRgba8(byte(0), byte(2), byte(4), s.size() == 8 ? byte(6) : 255);
        return true;
    }
    // Alpha starts at 1, so a three-number array gives an opaque colour.
    float f[4]{1, 1, 1, 1};
    if (!detail::ReadNumberArray(j, f, 3, 4, err)) return false;
    v = {f[0], f[1], f[2], f[3]};
    return true;
}

// Looks the template up on first use and keeps it. A failed lookup is not remembered, so the next
// call tries again and warns again.
std::shared_ptr<PrefabAsset> PrefabRef::Get() {
    if (!asset && !path.empty()) {
        asset = Resources::Load<PrefabAsset>(path);
        if (!asset) Log::Warning("template \"{}\" not found", path);
    }
    return asset;
}

bool PrefabRef::FromJson(const json& j, PrefabRef& v, LoadContext& ctx, std::string& err) {
    if (j.is_null()) {
        v = {};
        return true;
    }
    if (!j.is_string()) {
        err = "expected a template name, got " + detail::JsonTypeName(j);
        return false;
    }
    v.path = j.get<std::string>();
    // Get returns a held asset without looking at the path, so an asset from an earlier value must
    // be dropped when the path changes. If the bundle has no such template, the field stays with
    // the path alone and Get looks it up later.
    v.asset.reset();
    // A template named from inside a bundle comes from that bundle while it is open.
    if (ctx.source && ctx.source != &Resources::Folder()) {
        auto a = std::dynamic_pointer_cast<PrefabAsset>(Resources::LoadFrom(*ctx.source, v.path));
        if (a) v.asset = a;
    }
    return true;
}

// An unset reference passes, as does one whose asset is already held; only a bare path is looked
// up.
bool PrefabRef::CheckAsset(const PrefabRef& v, std::string& err) {
    if (!v.IsSet() || v.asset || Resources::Load<PrefabAsset>(v.path)) return true;
    err = "template \"" + v.path + "\" not found";
    return false;
}

namespace {

// What one document's build carries through the recursion. The doc pointer keeps the JSON alive
// while nodes are referred to by raw pointer, and depth stops endless nesting at 64 levels.
struct BuildState {
    std::shared_ptr<const json> doc;
    LoadContext ctx;
    std::vector<SceneObject*> roots;
    const AssetSource* source = nullptr;
    int depth = 0;
};

SceneObject* Build(const json& j, Transform* parent, BuildState& st, const std::string& parentPath);
void ApplyEntry(const json& j, SceneObject* o, BuildState& st, const std::string& path, bool overriding);

// Each key is handled by itself: a missing or bad one leaves that part of the transform as it is,
// so an override that gives only a position keeps the template's rotation and scale.
void ReadTransform(const json& j, SceneObject* o, BuildState& st) {
    std::string err;
    Transform& t = o->GetTransform();
    if (auto it = j.find("position"); it != j.end()) {
        Vec3 p;
        if (FieldCodec<Vec3>::Read(*it, p, st.ctx, err))
            t.SetLocalPosition(p);
        else
            st.ctx.Warn("position: " + err);
    }
    if (auto it = j.find("rotation"); it != j.end()) {
        float r = 0;
        if (FieldCodec<float>::Read(*it, r, st.ctx, err))
            t.SetLocalRotationDeg(r);
        else
            st.ctx.Warn("rotation: " + err);
    }
    // A single number scales all three axes: 2 gives (2, 2, 2). Two numbers leave z at 1, so [2,
    // 3] gives (2, 3, 1). That case has to come before the general one, where the Vec3 codec would
    // fill z with 0 and flatten the object.
    if (auto it = j.find("scale"); it != j.end()) {
        Vec3 s{1, 1, 1};
        if (it->is_number()) {
            const float f = it->get<float>();
            t.SetLocalScale({f, f, f});
        } else if (it->is_array() && it->size() == 2 && FieldCodec<Vec3>::Read(*it, s, st.ctx, err)) {
            t.SetLocalScale({s.x, s.y, 1});
        } else if (FieldCodec<Vec3>::Read(*it, s, st.ctx, err)) {
            t.SetLocalScale(s);
        } else {
            st.ctx.Warn("scale: " + err);
        }
    }
}

// Sets the fields of one component entry on a component; "type", "add" and "enabled" are not fields.
void ReadFields(const json& cj, const std::string& type, const TypeInfo& info, Component* c, BuildState& st) {
    // Fields are set before the object joins the world, so Awake sees them.
    for (auto it = cj.begin(); it != cj.end(); ++it) {
        if (it.key() == "type" || it.key() == "add") continue;
        if (it.key() == "enabled") {
            // No hook runs from this: a new component has no object yet, and an existing one sits
            // below the inactive holder.
            if (it->is_boolean())
                c->SetEnabled(it->get<bool>());
            else
                st.ctx.Warn(type + ".enabled: expected a boolean");
            continue;
        }
        const FieldInfo* f = info.FindField(it.key());
        if (!f) {
            st.ctx.Warn("unknown field " + type + "." + it.key());
            continue;
        }
        std::string err;
        bool ok = false;
        // A codec that throws counts as a failed read of this one field, and the remaining keys
        // are still handled.
        try {
            ok = f->read(*c, *it, st.ctx, err);
        } catch (const std::exception& e) {
            err = e.what();
        }
        if (!ok) st.ctx.Warn(type + "." + it.key() + ": " + err + "; default kept");
    }
}

// On an object built from a template, an entry of a type the object already has sets the fields
// of the n-th component of that type (n counts this list's entries of the type); only an entry
// marked "add": true adds one. Elsewhere every entry adds a component.
void ReadComponents(const json& comps, SceneObject* o, BuildState& st, bool overriding) {
    if (!comps.is_array()) {
        st.ctx.Warn("components: expected an array");
        return;
    }
    // A snapshot from before the loop, so that components this list adds are never taken as
    // targets by its later entries.
    std::vector<Component*> before;
    if (overriding)
        for (auto& c : o->GetAllComponents()) before.push_back(c.get());
    std::unordered_map<std::string, int> entriesOfType;
    for (const json& cj : comps) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
            st.ctx.Warn("a component without a \"type\"");
            continue;
        }
        const std::string type = cj["type"].get<std::string>();
        const TypeInfo* info = TypeRegistry::Instance().Find(type);
        if (!info || !info->create) {
            st.ctx.Warn("unknown component type \"" + type + "\"");
            continue;
        }
        const auto add = cj.find("add");
        if (add != cj.end() && !add->is_boolean()) st.ctx.Warn(type + ".add: expected a boolean");
        const bool isAddition = add != cj.end() && add->is_boolean() && add->get<bool>();
        if (overriding && !isAddition) {
            // Say the object has two components of a type. The list's first entry of that type
            // gets n = 0 and the first component, the second gets n = 1 and the second. A third
            // gets n = 2, finds no target with have = 2, and is reported as override #3. The inner
            // loop runs to the end so that have is the full count for the message.
            const int n = entriesOfType[type]++;
            int have = 0;
            Component* target = nullptr;
            for (Component* c : before)
                if (type == c->TypeName() && have++ == n) target = c;
            if (target) {
                ReadFields(cj, type, *info, target, st);
                continue;
            }
            // With have at 0 the object has no component of this type, so the entry falls through
            // and adds one even without the "add" mark.
            if (have > 0) {
                st.ctx.Error(
                    fmt::format("{}: override #{} matches nothing, the object has {} {}; mark an addition with "
                                "\"add\": true",
                                type, n + 1, have, type));
                continue;
            }
        }
        std::unique_ptr<Component> c = info->create();
        ReadFields(cj, type, *info, c.get(), st);
        o->AddComponentRaw(std::move(c));
    }
}

// Tag, layer, transform and components of one entry, onto an object that exists.
void ApplyHead(const json& j, SceneObject* o, BuildState& st, const std::string& path, bool overriding) {
    // Set here as well as in BuildNode, because overrides reach this function without passing
    // through there.
    st.ctx.objectPath = path;
    // A misspelled key ("compnents") would otherwise leave its part of the object out unnoticed.
    static constexpr std::string_view kKeys[] = {"name",  "template", "tag",        "layer",    "position", "rotation",
                                                 "scale", "active",   "components", "children", "overrides"};
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find(std::begin(kKeys), std::end(kKeys), it.key()) == std::end(kKeys))
            st.ctx.Warn("unknown key \"" + it.key() + "\"");
    // Inactive until the whole file is built: no lifecycle hook may see a half-built tree.
    if (auto it = j.find("tag"); it != j.end() && it->is_string()) o->SetTag(it->get<std::string>());
    if (auto it = j.find("layer"); it != j.end() && it->is_number_integer()) o->SetLayer(it->get<int>());
    ReadTransform(j, o, st);
    if (auto it = j.find("components"); it != j.end()) ReadComponents(*it, o, st, overriding);
}

/// The children array of an object entry, or null (with a warning when it is not an array).
const json* ChildrenOf(const json& j, BuildState& st) {
    auto it = j.find("children");
    if (it == j.end()) return nullptr;
    if (!it->is_array()) {
        st.ctx.Warn("children: expected an array");
        return nullptr;
    }
    // Points into the document, so it is valid only while the document is held.
    return &*it;
}

// What comes once the children exist: overrides of objects below by path, and the active flag.
void ApplyTail(const json& j, SceneObject* o, BuildState& st, const std::string& path, bool overriding) {
    // Building the children moved objectPath on to them, so it is put back for this entry's own
    // messages.
    st.ctx.objectPath = path;
    // {"Body/Sprite": {entry}}: an object below this one, by name path, takes the entry on top of
    // what it is; templates nested at any depth included.
    if (auto it = j.find("overrides"); it != j.end()) {
        if (!it->is_object()) {
            st.ctx.Warn("overrides: expected an object of {\"child/path\": {...}}");
        } else {
            for (auto ov = it->begin(); ov != it->end(); ++ov) {
                st.ctx.objectPath = path;
                // The search needs the children in place, both those from the template and those
                // this entry listed, which is why overrides come after them.
                SceneObject* target = o->FindChild(ov.key());
                if (!target) {
                    st.ctx.Error("overrides: \"" + ov.key() + "\" matches no object below " + o->GetName());
                    continue;
                }
                if (!ov->is_object()) {
                    st.ctx.Warn("overrides: \"" + ov.key() + "\": expected an object");
                    continue;
                }
                // An override entry may hold overrides of its own, so this recursion counts toward
                // the same depth limit as nested children.
                if (++st.depth > 64) {
                    st.ctx.Warn("objects nested too deep");
                    --st.depth;
                    continue;
                }
                ApplyEntry(*ov, target, st, path + "/" + ov.key(), true);
                --st.depth;
            }
        }
    }
    st.ctx.objectPath = path;
    // "active": true matters only when overriding, to switch on what the template left inactive;
    // an object made fresh needs no call for it.
    if (auto it = j.find("active"); it != j.end()) {
        if (it->is_boolean()) {
            if (!it->get<bool>())
                o->SetActive(false);  // the holder is inactive: no hook runs
            else if (overriding)
                o->SetActive(true);
        } else
            st.ctx.Warn("active: expected a boolean");
    }
    st.ctx.objectPath = path;
}

// Tag, layer, transform, components, children, overrides of children by path, and the active
// flag of one entry, onto an object that exists (made empty, or built from a template).
void ApplyEntry(const json& j, SceneObject* o, BuildState& st, const std::string& path, bool overriding) {
    // Used for override entries, whose target already exists. Children listed in such an entry are
    // built as new objects below the target; existing ones are changed through "overrides".
    ApplyHead(j, o, st, path, overriding);
    if (const json* kids = ChildrenOf(j, st))
        for (const json& cj : *kids) Build(cj, &o->GetTransform(), st, path);
    ApplyTail(j, o, st, path, overriding);
}

// One object of the file up to its children: made empty or from its template (whole), then its
// head (see ApplyHead). Null when it cannot be made (the depth is then as it was).
SceneObject* BuildNode(const json& j, Transform* parent, BuildState& st, const std::string& parentPath, std::string& path,
                       bool& fromTemplate) {
    if (!j.is_object()) {
        st.ctx.Warn("an object entry that is not a JSON object");
        return nullptr;
    }
    // On success the depth stays one higher so that the children count from it. Build takes it
    // back after the tail, while the sliced build sets it anew for each stack item.
    if (++st.depth > 64) {
        st.ctx.Warn("objects nested too deep");
        --st.depth;
        return nullptr;
    }
    // A template instance takes this name too, replacing the name of the template's root.
    std::string name = "Object";
    if (auto it = j.find("name"); it != j.end()) {
        if (it->is_string())
            name = it->get<std::string>();
        else
            st.ctx.Warn("name: expected a string");
    }
    // A child "Button" under "Panel" gets the path "Panel/Button"; a root's path is just its name.
    path = parentPath.empty() ? name : parentPath + "/" + name;
    st.ctx.objectPath = path;

    SceneObject* o = nullptr;
    fromTemplate = false;
    if (auto it = j.find("template"); it != j.end() && !it->is_string()) st.ctx.Warn("template: expected a template name");
    if (auto it = j.find("template"); it != j.end() && it->is_string()) {
        // A nested template instance: its own objects, then this entry's overrides on top.
        std::shared_ptr<PrefabAsset> pa;
        if (st.source && st.source != &Resources::Folder())
            pa = std::dynamic_pointer_cast<PrefabAsset>(Resources::LoadFrom(*st.source, it->get<std::string>()));
        // The bundle the document came from is asked first, then the resources.
        if (!pa) pa = Resources::Load<PrefabAsset>(it->get<std::string>());
        if (!pa) {
            st.ctx.Warn("template \"" + it->get<std::string>() + "\" not found");
            --st.depth;
            return nullptr;
        }
        // The template gets its own state so that its messages name its own file and its
        // references are looked up among its own objects. Depth is carried over; otherwise a
        // template that contains itself would start from 0 at every level and never hit the limit.
        BuildState inner;
        // An aliasing pointer: it points at the JSON inside the asset but shares ownership of the
        // whole asset, so origins that keep it keep the asset alive too.
        inner.doc = std::shared_ptr<const json>(pa, &pa->data);
        inner.ctx.file = pa->file;
        inner.source = pa->source;
        inner.ctx.source = pa->source;
        inner.depth = st.depth;
        o = Build(pa->data, parent, inner, "");
        if (!o) {
            --st.depth;
            return nullptr;
        }
        SceneObject* innerRoot = o;
        // Paths may start below the template's root or at it. With a root named "Panel", "Button"
        // is found directly, while "Panel/Button" first fails as a child path, then loses its
        // first part and finds the same object.
        inner.ctx.findByPath = [innerRoot](const std::string& p) -> SceneObject* {
            if (p.empty() || p == ".") return innerRoot;
            if (SceneObject* f = innerRoot->FindChild(p)) return f;
            const size_t slash = p.find('/');
            if (p.substr(0, slash) == innerRoot->GetName())
                return slash == std::string::npos ? innerRoot : innerRoot->FindChild(p.substr(slash + 1));
            return nullptr;
        };
        // Must run before the rename, since the lookup compares against the root's own name, and
        // before inner goes out of scope, since the queued work refers to its context. References
        // set by the outer entry are queued in the outer context and run later, so they win over
        // the template's.
        inner.ctx.RunDeferred();
        o->SetName(name);
        fromTemplate = true;
    } else {
        o = World::Get().CreateObject(name, parent);
    }
    // Remembers the entry for cloning. On a template instance this replaces the origin its inner
    // build gave the root, so a clone starts from the outer entry and gets its overrides as well.
    if (st.doc) {
        auto origin = std::make_shared<ObjectOrigin>();
        origin->document = st.doc;
        origin->node = &j;
        origin->file = st.ctx.file;
        origin->source = st.source;
        o->SetOrigin(std::move(origin));
    }
    ApplyHead(j, o, st, path, fromTemplate);
    return o;
}

// Builds an object and everything below it, depth first. A child that cannot be made is left out
// and its siblings are still built.
SceneObject* Build(const json& j, Transform* parent, BuildState& st, const std::string& parentPath) {
    std::string path;
    bool fromTemplate = false;
    SceneObject* o = BuildNode(j, parent, st, parentPath, path, fromTemplate);
    if (!o) return nullptr;
    if (const json* kids = ChildrenOf(j, st))
        for (const json& cj : *kids) Build(cj, &o->GetTransform(), st, path);
    ApplyTail(j, o, st, path, fromTemplate);
    --st.depth;
    return o;
}

SceneObject* FindInRoots(const std::vector<SceneObject*>& roots, const std::string& p) {
    if (roots.empty()) return nullptr;
    if (p.empty() || p == ".") return roots.front();
    const size_t slash = p.find('/');
    const std::string first = p.substr(0, slash);
    // Root names may repeat. If the first root of that name lacks the rest of the path, the search
    // goes on to the next one with the same name.
    for (SceneObject* r : roots)
        if (r->GetName() == first) {
            if (slash == std::string::npos) return r;
            if (SceneObject* f = r->FindChild(p.substr(slash + 1))) return f;
        }
    // A template's paths may leave out its root.
    if (roots.size() == 1) return roots.front()->FindChild(p);
    return nullptr;
}

}  // namespace

SceneObject* ObjectLoader::Instantiate(const std::shared_ptr<PrefabAsset>& prefab, Transform* parent) {
    if (!prefab) return nullptr;
    return InstantiateDoc(std::shared_ptr<const json>(prefab, &prefab->data), prefab->file, parent, prefab->source);
}

SceneObject* ObjectLoader::Instantiate(const json& root, const std::string& file, Transform* parent, const AssetSource* source) {
    // The JSON is copied because the origins of the built objects hold on to the document after
    // this call, when the caller's value may be gone.
    return InstantiateDoc(std::make_shared<const json>(root), file, parent, source);
}

// Shared by the Instantiate overloads and Clone. The document must be non-null, and it stays alive
// for as long as an object's origin refers to it.
SceneObject* ObjectLoader::InstantiateDoc(std::shared_ptr<const json> doc, const std::string& file, Transform* parent,
                                          const AssetSource* source) {
    const json& root = *doc;
    World& w = World::Get();
    // Build under an inactive holder so that no hook runs before the tree is complete.
    SceneObject* holder = w.CreateObject("__loading__", parent);
    holder->SetActive(false);
    BuildState st;
    st.doc = doc;
    st.ctx.file = file;
    st.ctx.source = source;
    st.source = source;
    SceneObject* o = Build(root, &holder->GetTransform(), st, "");
    if (!o) {
        w.DestroyImmediate(holder);
        return nullptr;
    }
    st.roots = {o};
    st.ctx.findByPath = [&st](const std::string& p) { return FindInRoots(st.roots, p); };
    // References are resolved while the tree is still inactive, so Awake already finds them set.
    st.ctx.RunDeferred();
    // The object has to leave the holder before the holder is destroyed, or it would be destroyed
    // with it.
    o->GetTransform().SetParent(parent, false);
    w.DestroyImmediate(holder);
    // A root that is inactive, by its own flag or through its parent, is not woken here.
    if (o->IsActiveInHierarchy()) w.AwakeLoaded(o);
    return o;
}

// Returns the number of roots built, or 0 when the document has no "objects" array. Entries that
// could not be made are not counted.
int ObjectLoader::LoadSceneObjects(std::shared_ptr<const json> doc, const std::string& file, const AssetSource* source,
                                   Transform* parent) {
    World& w = World::Get();
    const json& scene = *doc;
    const json* objects = nullptr;
    if (scene.is_object() && scene.contains("objects")) objects = &scene["objects"];
    WR_ERROR_IF_V(!objects || !objects->is_array(), 0, "{}: a scene needs an \"objects\" array", file);
    SceneObject* holder = w.CreateObject("__loading__", parent);
    holder->SetActive(false);
    BuildState st;
    st.ctx.file = file;
    st.ctx.source = source;
    st.source = source;
    st.doc = doc;
    std::vector<SceneObject*> roots;
    for (const json& oj : *objects)
        if (SceneObject* o = Build(oj, &holder->GetTransform(), st, "")) roots.push_back(o);
    // The finder gets all the roots of the scene, so a reference may point from one root's tree
    // into another's, whichever comes first in the file.
    st.roots = roots;
    st.ctx.findByPath = [&roots](const std::string& p) { return FindInRoots(roots, p); };
    st.ctx.RunDeferred();
    // All roots are moved before any is woken, so the hooks of the first root already find the
    // others in their final place.
    for (SceneObject* r : roots) r->GetTransform().SetParent(parent, false);
    w.DestroyImmediate(holder);
    for (SceneObject* r : roots)
        if (r->IsActiveInHierarchy()) w.AwakeLoaded(r);
    return static_cast<int>(roots.size());
}

// ---------------------------------------------------------------------------------------------
// A build a slice at a time.

namespace {
PreloadFactory& Preloader() {
    // A local static is constructed on first use, so a factory can be registered during static
    // initialisation, whatever the order of the source files.
    static PreloadFactory f;
    return f;
}
}  // namespace

void ObjectLoader::SetPreloader(PreloadFactory f) { Preloader() = std::move(f); }

// Returns null when no factory is registered, so a caller has to allow for having nothing to
// preload.
std::unique_ptr<LoadTask> ObjectLoader::MakePreload(const json& doc, const AssetSource* source) {
    return Preloader() ? Preloader()(doc, source) : nullptr;
}

// All that must survive between two slices. Objects are held through Ref and looked up again at
// each use, because other code runs between slices and may destroy them.
struct SlicedBuild::State {
    BuildState st;
    Ref<SceneObject> holder;
    // One piece of work: either an entry still to be built or, with tail set, the closing step of
    // an object already made. For a tail only node, depth, self, path and fromTemplate are used.
    struct Pending {
        const json* node;
        Ref<SceneObject> parent;  // null: a root, under the holder
        std::string parentPath;
        int depth;
        // The tail of an object already made (overrides, active flag), once its children are.
        bool tail = false;
        Ref<SceneObject> self;
        std::string path;
        bool fromTemplate = false;
    };
    std::vector<Pending> stack;  // the next object on top: the same order as a build in one go
    std::vector<Ref<SceneObject>> roots;
    std::vector<SceneObject*> rootList;
    size_t total = 0, built = 0;
    bool nodesDone = false, refsDone = false, finished = false;
};

namespace {
// Counts the entry and the object entries nested in its children. A template instance counts as
// one, however many objects the template itself makes.
size_t CountNodes(const json& j) {
    size_t n = 1;
    if (auto it = j.find("children"); it != j.end() && it->is_array())
        for (const json& c : *it)
            if (c.is_object()) n += CountNodes(c);
    return n;
}
}  // namespace

// Only prepares the work: it fills the stack, counts the entries and makes the holder. A scene
// without an "objects" array is marked failed before a holder exists, and Step and Finish then
// have nothing to do.
SlicedBuild::SlicedBuild(std::shared_ptr<const json> doc, std::string file, const AssetSource* source, bool isScene)
    : m_state(std::make_unique<State>()) {
    State& s = *m_state;
    s.st.doc = doc;
    s.st.ctx.file = std::move(file);
    s.st.ctx.source = source;
    s.st.source = source;
    const json& d = *doc;
    if (isScene) {
        const json* objects = d.is_object() && d.contains("objects") ? &d["objects"] : nullptr;
        if (!objects || !objects->is_array()) {
            Log::Error("{}: a scene needs an \"objects\" array", s.st.ctx.file);
            m_failed = true;
            return;
        }
        // Pushed in reverse so that the first object of the file ends up on top and is built
        // first.
        for (auto it = objects->rbegin(); it != objects->rend(); ++it) s.stack.push_back({&*it, {}, "", 0, false, {}, "", false});
        for (const json& o : *objects)
            if (o.is_object()) s.total += CountNodes(o);
    } else {
        s.stack.push_back({&d, {}, "", 0, false, {}, "", false});
        s.total = d.is_object() ? CountNodes(d) : 1;
    }
    World& w = World::Get();
    SceneObject* holder = w.CreateObject("__loading__");
    holder->SetActive(false);
    // The build may last many frames, so the holder must survive a scene change in the meantime.
    w.DontDestroyOnLoad(holder);
    s.holder = holder;
}

SlicedBuild::~SlicedBuild() {
    // A build that never finished takes what it made with it.
    if (m_state && !m_state->finished)
        if (SceneObject* h = m_state->holder.Get()) World::Get().DestroyImmediate(h);
}

// Building objects fills the range up to 0.95 and the rest is left for resolving references. With
// 10 of 40 entries built the result is 0.2375. A failed build reports 1, so nothing waits on it.
float SlicedBuild::Progress() const {
    const State& s = *m_state;
    if (s.refsDone || m_failed) return 1;
    return s.total ? 0.95f * static_cast<float>(s.built) / static_cast<float>(s.total) : 0.0f;
}

// Does work until the deadline, given in SDL performance counter ticks. False means call again;
// true means nothing is left to do, which includes failure, so the caller has to tell the two
// apart.
bool SlicedBuild::Step(uint64_t deadline) {
    if (m_failed) return true;
    State& s = *m_state;
    SceneObject* holder = s.holder.Get();
    // Once the holder has been destroyed from outside, the objects below it are gone too, so the
    // build is given up.
    if (!holder) {
        m_failed = true;
        return true;
    }
    auto outOfTime = [deadline] { return SDL_GetPerformanceCounter() >= deadline; };
    while (!s.stack.empty()) {
        State::Pending p = std::move(s.stack.back());
        s.stack.pop_back();
        if (p.tail) {
            // Stack items come from different levels, so each one restores the depth it was pushed
            // with.
            s.st.depth = p.depth;
            if (SceneObject* o = p.self.Get()) ApplyTail(*p.node, o, s.st, p.path, p.fromTemplate);
            continue;
        }
        SceneObject* parent = p.parent.Get();
        if (p.parent && !parent) continue;  // its parent went away meanwhile
        s.st.depth = p.depth;
        std::string path;
        bool fromTemplate = false;
        SceneObject* o = BuildNode(*p.node, parent ? &parent->GetTransform() : &holder->GetTransform(), s.st, p.parentPath, path,
                                   fromTemplate);
        ++s.built;
        if (o) {
            if (!parent) s.roots.emplace_back(o);
            // Below the children on the stack: the same order as a build in one go.
            s.stack.push_back({p.node, {}, "", s.st.depth, true, o, path, fromTemplate});
            // For A with children B and C the stack now reads, from the top, B, C, tail of A. B's
            // own children and tail will go above C, so all of B is finished before C starts.
            if (const json* kids = ChildrenOf(*p.node, s.st))
                for (auto it = kids->rbegin(); it != kids->rend(); ++it)
                    s.stack.push_back({&*it, o, path, s.st.depth, false, {}, "", false});
        }
        // The time is checked after an object is built, so a call makes some progress even when
        // its deadline has already passed.
        if (outOfTime()) return false;
    }
    // Runs once, though Step may come back here several times while references are being resolved.
    if (!s.nodesDone) {
        s.nodesDone = true;
        for (auto& r : s.roots)
            if (SceneObject* o = r.Get()) s.rootList.push_back(o);
        std::vector<SceneObject*>* roots = &s.rootList;
        s.st.ctx.findByPath = [roots](const std::string& p) { return FindInRoots(*roots, p); };
    }
    if (!s.refsDone) {
        if (!s.st.ctx.RunDeferredUntil(outOfTime)) return false;
        s.refsDone = true;
    }
    return true;
}

// Call it once Step has returned true: it hands the roots over, wakes the active ones and returns
// them. A failed build gives an empty list, and roots destroyed in the meantime are left out.
std::vector<SceneObject*> SlicedBuild::Finish(Transform* parent) {
    std::vector<SceneObject*> roots;
    if (m_failed) return roots;
    State& s = *m_state;
    // From here on the destructor leaves the objects alone.
    s.finished = true;
    World& w = World::Get();
    for (auto& r : s.roots)
        if (SceneObject* o = r.Get()) roots.push_back(o);
    for (SceneObject* r : roots) {
        r->GetTransform().SetParent(parent, false);
        // The roots were built below a holder that is kept across scene loads; without a parent to
        // join, they have to be placed in the active scene explicitly.
        if (!parent) w.MoveToActiveScene(r);
    }
    if (SceneObject* h = s.holder.Get()) w.DestroyImmediate(h);
    for (SceneObject* r : roots)
        if (r->IsActiveInHierarchy()) w.AwakeLoaded(r);
    return roots;
}

// Builds the object again from the JSON entry it came from, then copies the name, with "(Clone)"
// added, and the local position, rotation and scale. Component fields changed at run time are not
// carried over. An original without an origin gives an empty object with no components or children
// copied.
SceneObject* ObjectLoader::Clone(SceneObject* original, Transform* parent) {
    if (!original) return nullptr;
    SceneObject* o = nullptr;
    if (const ObjectOrigin* org = original->Origin()) {
        // Points at the entry itself but shares ownership of the whole document, so cloning a
        // child rebuilds just that child's part of the file.
        o = InstantiateDoc(std::shared_ptr<const json>(org->document, org->node), org->file, parent, org->source);
    } else {
        o = World::Get().CreateObject(original->GetName(), parent);
    }
    if (!o) return nullptr;
    o->SetName(original->GetName() + "(Clone)");
    o->GetTransform().SetLocalPosition(original->GetTransform().GetLocalPosition());
    o->GetTransform().SetLocalRotationDeg(original->GetTransform().GetLocalRotationDeg());
    o->GetTransform().SetLocalScale(original->GetTransform().GetLocalScale());
    return o;
}

}  // namespace wr
