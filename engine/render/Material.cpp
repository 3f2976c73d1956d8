/*
 * Turns JSON into materials, either from files ending in ".material.json" or from component
 * fields. A static object hands LoadMaterial to Resources, so a path lookup there can come back to
 * this code. Files and inline objects both go through Material::ReadJson, which fills a Material
 * that already holds its defaults. Both callers build a fresh Material and drop it on failure, so
 * a half-read one does not reach a component.
 */
#include "engine/render/Material.h"

#include "engine/assets/Resources.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"

namespace wr {
namespace {

std::shared_ptr<Asset> LoadMaterial(const std::string& path, std::string bytes, const AssetSource* src) {
    const std::string file = (src ? src->Describe() + "/" : std::string()) + path + ".material.json";
    auto m = std::make_shared<Material>();
    m->path = path;
    m->source = src;
    const size_t slash = path.rfind('/');
    // The name defaults to the last part of the path, so "Materials/Sparkle" gives "Sparkle". It
    // is set before ReadJson so that a "name" key in the file replaces it.
    m->name = slash == std::string::npos ? path : path.substr(slash + 1);
    try {
        std::string err;
        WR_ERROR_IF_V(!Material::ReadJson(nlohmann::json::parse(bytes), *m, err), nullptr, "{}: {}", file, err);
    } catch (const std::exception& e) {
        Log::Error("{}: not valid JSON: {}", file, e.what());
        return nullptr;
    }
    return m;
}

struct MaterialLoader {
    MaterialLoader() { Resources::RegisterLoader(".material.json", LoadMaterial); }
};
const MaterialLoader s_loader;

}  // namespace

// Stops at the first bad value and leaves the keys read before it in m, so callers must discard m
// on false. A missing key keeps the value m came with.
bool Material::ReadJson(const nlohmann::json& j, Material& m, std::string& err) {
    if (!j.is_object()) {
        err = "expected a material object, got " + detail::JsonTypeName(j);
        return false;
    }
    LoadContext ctx;
    if (j.contains("name") && !FieldCodec<std::string>::Read(j["name"], m.name, ctx, err)) return false;
    if (j.contains("renderQueue") && !FieldCodec<int>::Read(j["renderQueue"], m.renderQueue, ctx, err)) {
        err = "renderQueue: " + err;
        return false;
    }
    if (j.contains("blend") && !FieldCodec<BlendMode>::Read(j["blend"], m.blend, ctx, err)) {
        err = "blend: " + err;
        return false;
    }
    if (j.contains("color") && !FieldCodec<Color>::Read(j["color"], m.color, ctx, err)) {
        err = "color: " + err;
        return false;
    }
    return true;
}

// v is assigned last on each path, so a failed read leaves the previous material in place. An
// inline object makes a new Material for this field alone.
bool MaterialRef::FromJson(const nlohmann::json& j, MaterialRef& v, LoadContext& ctx, std::string& err) {
    if (j.is_null()) {
        v.material.reset();
        return true;
    }
    if (j.is_object()) {
        auto m = std::make_shared<Material>();
        if (!Material::ReadJson(j, *m, err)) return false;
        v.material = std::move(m);
        return true;
    }
    if (!j.is_string()) {
        err = "expected a material path or object, got " + detail::JsonTypeName(j);
        return false;
    }
    const std::string path = j.get<std::string>();
    std::shared_ptr<Material> m;
    // The source that the field's own data came from is tried first. If it yields nothing, or an
    // asset that is not a Material (the cast then gives null), the general lookup below decides.
    if (ctx.source && ctx.source != &Resources::Folder())
        m = std::dynamic_pointer_cast<Material>(Resources::LoadFrom(*ctx.source, path));
    if (!m) m = Resources::Load<Material>(path);
    if (!m) {
        err = "material \"" + path + "\" not found";
        return false;
    }
    v.material = std::move(m);
    return true;
}

}  // namespace wr
