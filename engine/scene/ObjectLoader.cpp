#include "engine/scene/ObjectLoader.h"

#include "engine/assets/Resources.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

#include <unordered_map>

using nlohmann::json;

namespace wr {

void LoadContext::Warn(const std::string& what) const {
    Log::Warning("{}: {}: {}", file, objectPath.empty() ? "<file>" : objectPath, what);
}

namespace detail {

Component* FindComponentOn(SceneObject* obj, bool (*match)(Component*)) {
    if (!obj) return nullptr;
    for (auto& c : obj->GetAllComponents())
        if (match(c.get())) return c.get();
    return nullptr;
}

std::string JsonTypeName(const json& j) { return j.type_name(); }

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
    const std::string where = ctx.objectPath;
    ctx.Defer([&ctx, path, assign = std::move(assign), wantType, match, where] {
        SceneObject* o = ctx.findByPath ? ctx.findByPath(path) : nullptr;
        WR_FAIL_IF(!o, "{}: {}: reference \"{}\" does not resolve", ctx.file, where, path);
        WR_FAIL_IF(match && !FindComponentOn(o, match), "{}: {}: \"{}\" has no {}", ctx.file, where, path,
                   wantType ? wantType : "such component");
        assign(o);
    });
}

}  // namespace detail

bool FieldCodec<Color>::Read(const json& j, Color& v, LoadContext&, std::string& err) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (!s.empty() && s[0] == '#') s.erase(0, 1);
        if ((s.size() != 6 && s.size() != 8) || s.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
            err = "expected a colour \"#rrggbb\" or \"#rrggbbaa\"";
            return false;
        }
        auto byte = [&](size_t i) { return static_cast<uint8_t>(std::stoi(s.substr(i, 2), nullptr, 16)); };
        v = Color::FromRgba8(byte(0), byte(2), byte(4), s.size() == 8 ? byte(6) : 255);
        return true;
    }
    float f[4]{1, 1, 1, 1};
    if (!detail::ReadNumberArray(j, f, 3, 4, err)) return false;
    v = {f[0], f[1], f[2], f[3]};
    return true;
}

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
    v.asset.reset();
    // A template named from inside a bundle comes from that bundle while it is open.
    if (ctx.source && ctx.source != &Resources::Folder()) {
        auto a = std::dynamic_pointer_cast<PrefabAsset>(Resources::LoadFrom(*ctx.source, v.path));
        if (a) v.asset = a;
    }
    return true;
}

namespace {

struct BuildState {
    std::shared_ptr<const json> doc;
    LoadContext ctx;
    std::vector<SceneObject*> roots;
    const AssetSource* source = nullptr;
    int depth = 0;
};

SceneObject* Build(const json& j, Transform* parent, BuildState& st, const std::string& parentPath);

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

void ReadComponents(const json& comps, SceneObject* o, BuildState& st) {
    if (!comps.is_array()) {
        st.ctx.Warn("components: expected an array");
        return;
    }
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
        std::unique_ptr<Component> c = info->create();
        Component* raw = c.get();
        // Fields are set before the object joins the world, so Awake sees them.
        for (auto it = cj.begin(); it != cj.end(); ++it) {
            if (it.key() == "type") continue;
            if (it.key() == "enabled") {
                if (it->is_boolean())
                    raw->SetEnabled(it->get<bool>());
                else
                    st.ctx.Warn(type + ".enabled: expected a boolean");
                continue;
            }
            const FieldInfo* f = info->FindField(it.key());
            if (!f) {
                st.ctx.Warn("unknown field " + type + "." + it.key());
                continue;
            }
            std::string err;
            bool ok = false;
            try {
                ok = f->read(*raw, *it, st.ctx, err);
            } catch (const std::exception& e) {
                err = e.what();
            }
            if (!ok) st.ctx.Warn(type + "." + it.key() + ": " + err + "; default kept");
        }
        o->AddComponentRaw(std::move(c));
    }
}

SceneObject* Build(const json& j, Transform* parent, BuildState& st, const std::string& parentPath) {
    if (!j.is_object()) {
        st.ctx.Warn("an object entry that is not a JSON object");
        return nullptr;
    }
    if (++st.depth > 64) {
        st.ctx.Warn("objects nested too deep");
        --st.depth;
        return nullptr;
    }
    std::string name = "Object";
    if (auto it = j.find("name"); it != j.end()) {
        if (it->is_string())
            name = it->get<std::string>();
        else
            st.ctx.Warn("name: expected a string");
    }
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    st.ctx.objectPath = path;

    SceneObject* o = nullptr;
    if (auto it = j.find("template"); it != j.end() && it->is_string()) {
        // A nested template instance: its own objects, then this entry's overrides on top.
        std::shared_ptr<PrefabAsset> pa;
        if (st.source && st.source != &Resources::Folder())
            pa = std::dynamic_pointer_cast<PrefabAsset>(Resources::LoadFrom(*st.source, it->get<std::string>()));
        if (!pa) pa = Resources::Load<PrefabAsset>(it->get<std::string>());
        if (!pa) {
            st.ctx.Warn("template \"" + it->get<std::string>() + "\" not found");
            --st.depth;
            return nullptr;
        }
        BuildState inner;
        inner.doc = std::shared_ptr<const json>(pa, &pa->data);
        inner.ctx.file = pa->file;
        inner.source = pa->source;
        inner.ctx.source = pa->source;
        o = Build(pa->data, parent, inner, "");
        if (!o) {
            --st.depth;
            return nullptr;
        }
        SceneObject* innerRoot = o;
        inner.ctx.findByPath = [innerRoot](const std::string& p) -> SceneObject* {
            if (p.empty() || p == ".") return innerRoot;
            if (SceneObject* f = innerRoot->FindChild(p)) return f;
            const size_t slash = p.find('/');
            if (p.substr(0, slash) == innerRoot->GetName())
                return slash == std::string::npos ? innerRoot : innerRoot->FindChild(p.substr(slash + 1));
            return nullptr;
        };
        inner.ctx.RunDeferred();
        o->SetName(name);
        st.ctx.objectPath = path;
    } else {
        o = World::Get().CreateObject(name, parent);
    }
    if (st.doc) {
        auto origin = std::make_shared<ObjectOrigin>();
        origin->document = st.doc;
        origin->node = &j;
        origin->file = st.ctx.file;
        origin->source = st.source;
        o->SetOrigin(std::move(origin));
    }

    // Inactive until the whole file is built: no lifecycle hook may see a half-built tree.
    if (auto it = j.find("tag"); it != j.end() && it->is_string()) o->SetTag(it->get<std::string>());
    if (auto it = j.find("layer"); it != j.end() && it->is_number_integer()) o->SetLayer(it->get<int>());
    ReadTransform(j, o, st);
    if (auto it = j.find("components"); it != j.end()) ReadComponents(*it, o, st);
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) {
            st.ctx.Warn("children: expected an array");
        } else {
            for (const json& cj : *it) Build(cj, &o->GetTransform(), st, path);
        }
    }
    if (auto it = j.find("active"); it != j.end()) {
        if (it->is_boolean()) {
            if (!it->get<bool>()) o->SetActive(false);  // the holder is inactive: no hook runs
        } else
            st.ctx.Warn("active: expected a boolean");
    }
    st.ctx.objectPath = path;
    --st.depth;
    return o;
}

SceneObject* FindInRoots(const std::vector<SceneObject*>& roots, const std::string& p) {
    if (roots.empty()) return nullptr;
    if (p.empty() || p == ".") return roots.front();
    const size_t slash = p.find('/');
    const std::string first = p.substr(0, slash);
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
    return InstantiateDoc(std::make_shared<const json>(root), file, parent, source);
}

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
    st.ctx.RunDeferred();
    o->GetTransform().SetParent(parent, false);
    w.DestroyImmediate(holder);
    if (o->IsActiveInHierarchy()) w.AwakeLoaded(o);
    return o;
}

int ObjectLoader::LoadSceneObjects(std::shared_ptr<const json> doc, const std::string& file, const AssetSource* source) {
    World& w = World::Get();
    const json& scene = *doc;
    const json* objects = nullptr;
    if (scene.is_object() && scene.contains("objects")) objects = &scene["objects"];
    WR_ERROR_IF_V(!objects || !objects->is_array(), 0, "{}: a scene needs an \"objects\" array", file);
    SceneObject* holder = w.CreateObject("__loading__");
    holder->SetActive(false);
    BuildState st;
    st.ctx.file = file;
    st.ctx.source = source;
    st.source = source;
    st.doc = doc;
    std::vector<SceneObject*> roots;
    for (const json& oj : *objects)
        if (SceneObject* o = Build(oj, &holder->GetTransform(), st, "")) roots.push_back(o);
    st.roots = roots;
    st.ctx.findByPath = [&roots](const std::string& p) { return FindInRoots(roots, p); };
    st.ctx.RunDeferred();
    for (SceneObject* r : roots) {
        r->GetTransform().SetParent(nullptr, false);
    }
    w.DestroyImmediate(holder);
    for (SceneObject* r : roots)
        if (r->IsActiveInHierarchy()) w.AwakeLoaded(r);
    return static_cast<int>(roots.size());
}

SceneObject* ObjectLoader::Clone(SceneObject* original, Transform* parent) {
    if (!original) return nullptr;
    SceneObject* o = nullptr;
    if (const ObjectOrigin* org = original->Origin()) {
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
