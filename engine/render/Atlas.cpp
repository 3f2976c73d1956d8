/*
 * Loads sprite atlases, either in one call or in slices against a deadline, and preloads those a
 * document names before it is built. Both ways fetch the JSON and the picture through ReadPicture,
 * decode the picture, then let Finish and Atlas::Parse make the sprite table, whose rectangles are
 * checked against the decoded size. Loaded atlases are shared through two caches: the one in
 * Resources for the resources folder, and SourceCache for other sources. Two static objects hook
 * the loader and the preloader in at start-up.
 */
#include "engine/render/Atlas.h"

#include "engine/assets/Resources.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectLoader.h"

#include <set>

namespace wr {
namespace {

// Keeps the trailing slash, so a file name can be appended as it is: "Atlases/common" gives
// "Atlases/", and a path without a slash gives an empty string.
std::string DirOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string BaseOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FileOf(const std::string& path, const AssetSource* src) {
    return (src ? src->Describe() + "/" : std::string()) + path + ".atlas.json";
}

// The picture of an atlas: its packed copy beside the PNG when there is one (it loads several
// times faster), else the picture the JSON names. False after a log line when neither is there.
bool ReadPicture(const std::string& path, const std::string& json, const AssetSource* src, std::string& imagePath,
                 std::string& bytes, bool& isPacked) {
    const std::string file = FileOf(path, src);
    std::string image;
    try {
        // Without an "image" entry the picture is the PNG named like the atlas: "Atlases/common"
        // gives "common.png". JSON that parses but is not an object, or an "image" that is not a
        // string, throws here too and ends in the same log line.
        image = nlohmann::json::parse(json).value("image", BaseOf(path) + ".png");
    } catch (const std::exception& e) {
        Log::Error("{}: not valid JSON: {}", file, e.what());
        return false;
    }
    imagePath = DirOf(path) + image;
    const size_t dot = image.rfind('.');
    // Only the last extension is swapped; a name without a dot makes dot npos, and substr then
    // takes it whole.
    const std::string packedPath = DirOf(path) + image.substr(0, dot) + packed::kExtension;
    if (auto pix = src ? src->Read(packedPath) : std::nullopt) {
        imagePath = packedPath;
        bytes = std::move(*pix);
        isPacked = true;
        return true;
    }
    auto picture = src ? src->Read(imagePath) : std::nullopt;
    WR_ERROR_IF_V(!picture || picture->empty(), false, "{}: its picture {} is {}", file, imagePath,
                  picture ? "empty" : "missing");
    bytes = std::move(*picture);
    isPacked = false;
    return true;
}

// Shared tail of LoadAtlas and AtlasLoad::Step, so both build the atlas alike. The texture must
// exist first because Parse checks each rectangle against its size; a null texture or a failed
// Parse gives null.
std::shared_ptr<Atlas> Finish(const std::string& path, const std::string& json, const AssetSource* src,
                              std::shared_ptr<Texture> tex, const std::string& imagePath) {
    if (!tex) return nullptr;
    tex->path = imagePath;
    auto a = Atlas::Parse(FileOf(path, src), json, tex);
    if (!a) return nullptr;
    a->path = path;
    a->source = src;
    a->name = BaseOf(path);
    return a;
}

std::shared_ptr<Asset> LoadAtlas(const std::string& path, std::string bytes, const AssetSource* src) {
    std::string imagePath, picture;
    bool isPacked = false;
    if (!ReadPicture(path, bytes, src, imagePath, picture, isPacked)) return nullptr;
    // A picture that is damaged is as much an error as one that is missing.
    const std::string what = FileOf(path, src) + ": its picture " + imagePath;
    auto tex = isPacked ? Texture::FromPacked(picture, what) : Texture::FromBytes(picture, what, LogLevel::Error);
    return Finish(path, bytes, src, std::move(tex), imagePath);
}

struct AtlasLoader {
    AtlasLoader() { Resources::RegisterLoader(".atlas.json", LoadAtlas); }
};
const AtlasLoader s_loader;

// Atlases read from a bundle are not cached by the resources folder; keep one per source and path
// while anybody holds it, so a hundred sprites of one bundle share one picture.
std::map<std::pair<const AssetSource*, std::string>, std::weak_ptr<Atlas>>& SourceCache() {
    // Weak pointers let an atlas go with its last holder; its dead entry stays until a later
    // insert sweeps it out. Being local, the map is built on first use.
    static std::map<std::pair<const AssetSource*, std::string>, std::weak_ptr<Atlas>> m;
    return m;
}

}  // namespace

const AtlasSprite* Atlas::Find(const std::string& sprite) const {
    auto it = m_sprites.find(sprite);
    return it == m_sprites.end() ? nullptr : &it->second;
}

std::vector<std::string> Atlas::Names() const {
    std::vector<std::string> v;
    v.reserve(m_sprites.size());
    for (auto& [n, s] : m_sprites) v.push_back(n);
    return v;
}

std::vector<std::string> Atlas::NamesWithPrefix(const std::string& prefix) const {
    std::vector<std::string> v;
    // The map is sorted, so the matches stand together and the walk ends at the first name without
    // the prefix. The order is that of text: run_10 comes before run_2.
    for (auto it = m_sprites.lower_bound(prefix); it != m_sprites.end() && it->first.starts_with(prefix); ++it)
        v.push_back(it->first);
    return v;
}

// One bad sprite is skipped with a warning and the rest survive; only unreadable JSON or a missing
// "sprites" object fails the whole atlas.
std::shared_ptr<Atlas> Atlas::Parse(const std::string& file, const std::string& json, std::shared_ptr<Texture> picture) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(json);
    } catch (const std::exception& e) {
        Log::Error("{}: not valid JSON: {}", file, e.what());
        return nullptr;
    }
    WR_ERROR_IF_V(!j.is_object() || !j.contains("sprites") || !j["sprites"].is_object(), nullptr, "{}: no \"sprites\" object",
                  file);
    auto a = std::make_shared<Atlas>();
    a->texture = std::move(picture);
    // With no picture both sizes are 0, so the bounds check below turns down every sprite.
    const int tw = a->texture ? a->texture->GetWidth() : 0;
    const int th = a->texture ? a->texture->GetHeight() : 0;
    for (auto& [name, s] : j["sprites"].items()) {
        // Copies n numbers into out, dropping fractions. A missing key counts as success and
        // leaves out untouched: an absent border stays zero, while rect and rows need their own
        // contains test.
        auto ints = [&](const char* key, int* out, size_t n) {
            if (!s.contains(key)) return true;
            const auto& arr = s[key];
            if (!arr.is_array() || arr.size() != n) return false;
            for (size_t i = 0; i < n; ++i) {
                if (!arr[i].is_number()) return false;
                out[i] = arr[i].get<int>();
            }
            return true;
        };
        AtlasSprite sp;
        sp.name = name;
        int rect[4]{}, border[4]{};
        if (!s.is_object() || !s.contains("rect") || !ints("rect", rect, 4) || !ints("border", border, 4)) {
            Log::Warning("{}: sprite \"{}\" has a bad rect or border; skipped", file, name);
            continue;
        }
        // Touching the edge is allowed: in a picture 128 wide, x 64 with width 64 ends at 128 and
        // passes, while x 100 with width 64 ends at 164 and is skipped.
        if (rect[0] < 0 || rect[1] < 0 || rect[2] <= 0 || rect[3] <= 0 || rect[0] + rect[2] > tw || rect[1] + rect[3] > th) {
            Log::Warning("{}: sprite \"{}\" lies outside the picture; skipped", file, name);
            continue;
        }
        sp.x = rect[0];
        sp.y = rect[1];
        sp.w = rect[2];
        sp.h = rect[3];
        sp.borderLeft = border[0];
        sp.borderBottom = border[1];
        sp.borderRight = border[2];
        sp.borderTop = border[3];
        if (auto it = s.find("opaque"); it != s.end() && it->is_boolean()) sp.opaque = it->get<bool>();
        // rows has no initial values, so contains must come first: ints would report a missing key
        // as success and leave it unset.
        if (int rows[4]; s.contains("rows") && ints("rows", rows, 4)) {
            // Kept only when they make sense for the sprite's height.
            const bool fits = rows[0] >= 0 && rows[1] >= 0 && rows[2] >= 0 && rows[3] >= 0 && rows[0] + rows[1] <= sp.h &&
                              rows[2] + rows[3] <= sp.h && rows[0] + rows[3] < sp.h;
            // For height 20, rows 2, 10, 8, 2 fit: 2 + 10 and 8 + 2 are within 20. Rows 10, 0, 0,
            // 10 do not, because the empty ends must leave at least one row between them.
            if (fits) {
                sp.emptyTop = rows[0];
                sp.opaqueTop = rows[1];
                sp.opaqueBottom = rows[2];
                sp.emptyBottom = rows[3];
            } else {
                Log::Warning("{}: sprite \"{}\" has bad rows; ignored", file, name);
            }
        }
        a->m_sprites.emplace(name, std::move(sp));
    }
    return a;
}

// Looks in turn at the live atlases of the source, at the source's own file, and at the resources
// folder, so a bundle's atlas wins over one of the same name in the folder.
std::shared_ptr<Atlas> Atlas::Load(const std::string& nameOrPath, const AssetSource* source) {
    if (nameOrPath.empty()) return nullptr;
    const std::string path = nameOrPath.find('/') == std::string::npos ? "Atlases/" + nameOrPath : nameOrPath;
    if (source && source != &Resources::Folder()) {
        auto& cache = SourceCache();
        // The key uses the completed path, so "common" and "Atlases/common" share one entry.
        const auto key = std::make_pair(source, path);
        if (auto it = cache.find(key); it != cache.end())
            if (auto a = it->second.lock()) return a;
        if (auto a = std::dynamic_pointer_cast<Atlas>(Resources::LoadFrom(*source, path))) {
            std::erase_if(cache, [](auto& p) { return p.second.expired(); });
            cache[key] = a;
            return a;
        }
    }
    auto a = Resources::Load<Atlas>(path);
    // An atlas file that is there but broken has said why when it was read.
    if (!a && Resources::Resolve(Resources::Folder(), path).empty()) Log::Warning("atlas \"{}\" not found", path);
    return a;
}

// Completes the name just as Atlas::Load does; otherwise the two would not meet under the same
// cache key.
AtlasLoad::AtlasLoad(std::string nameOrPath, const AssetSource* source)
    : m_path(nameOrPath.find('/') == std::string::npos ? "Atlases/" + nameOrPath : std::move(nameOrPath)), m_source(source) {}

AtlasLoad::~AtlasLoad() = default;

float AtlasLoad::Progress() const { return m_done ? 1.0f : m_picture ? m_picture->Progress() : 0.0f; }

// The first call looks in the caches and reads the files; the picture is then decoded over as many
// calls as it takes, and the call that completes it parses and publishes. True means finished, not
// successful: the caller must look at Get(). Reading and parsing are not sliced, so a call can run
// past the deadline.
bool AtlasLoad::Step(uint64_t deadline) {
    if (m_done) return true;
    if (!m_started) {
        // Once this block has run, the load is either done or has m_picture, which the code after
        // the block relies on.
        m_started = true;
        // Already loaded: the same places Atlas::Load looks, in the same order.
        const bool bundle = m_source && m_source != &Resources::Folder();
        if (bundle) {
            auto it = SourceCache().find({m_source, m_path});
            if (it != SourceCache().end()) m_atlas = it->second.lock();
        }
        // The folder's cached atlas will do only when the bundle has no file of its own, since the
        // bundle's takes precedence.
        if (!m_atlas && (!bundle || !m_source->Exists(m_path + ".atlas.json")))
            m_atlas = std::dynamic_pointer_cast<Atlas>(Resources::Cached(m_path));
        if (m_atlas) {
            m_done = true;
            return true;
        }
        m_from = bundle && m_source->Exists(m_path + ".atlas.json") ? m_source : &Resources::Folder();
        auto json = m_from->Read(m_path + ".atlas.json");
        std::string bytes;
        bool isPacked = false;
        if (!json || !ReadPicture(m_path, *json, m_from, m_imagePath, bytes, isPacked)) {
            if (!json) Log::Warning("atlas \"{}\" not found", m_path);
            m_done = true;
            return true;
        }
        m_json = std::move(*json);
        m_picture =
            std::make_unique<PictureLoad>(std::move(bytes), FileOf(m_path, m_from) + ": its picture " + m_imagePath, isPacked);
        // The reads may have used up the slice; decoding then begins with the next call.
        if (SDL_GetPerformanceCounter() >= deadline) return false;
    }
    if (!m_picture->Step(deadline)) return false;
    m_atlas = Finish(m_path, m_json, m_from, m_picture->Take(), m_imagePath);
    m_picture.reset();
    // Set before the null check, so a damaged atlas ends the load instead of being tried again.
    m_done = true;
    if (!m_atlas) return true;
    // Puts the atlas where Atlas::Load will look for it. SourceCache holds it only weakly, so for
    // a bundle m_atlas keeps it alive until somebody else takes it.
    if (m_from != &Resources::Folder()) {
        m_from->OnAssetLoaded(m_atlas);
        std::erase_if(SourceCache(), [](auto& p) { return p.second.expired(); });
        SourceCache()[{m_from, m_path}] = m_atlas;
    } else {
        Resources::Keep(m_path, m_atlas);
    }
    return true;
}

namespace {

// Every atlas a file names ("atlas": "title" on a sprite, {"atlas": ..., "sprite": ...} for a
// picture), and those of the templates it builds from, at any depth: loaded ahead of a build in
// slices.
void CollectAtlases(const nlohmann::json& j, const AssetSource* source, std::set<std::string>& out,
                    std::set<std::string>& templatesSeen) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "atlas" && it->is_string() && !it->get_ref<const std::string&>().empty()) {
                out.insert(it->get<std::string>());
            } else if (it.key() == "template" && it->is_string()) {
                const std::string& name = it->get_ref<const std::string&>();
                // Marking the name before going into it stops templates that name each other: A
                // names B, B names A, and the second A is skipped.
                if (!templatesSeen.insert(name).second) continue;
                // The build reads the same template the same way; it is cached from now on.
                std::shared_ptr<PrefabAsset> pa;
                if (source && source != &Resources::Folder())
                    pa = std::dynamic_pointer_cast<PrefabAsset>(Resources::LoadFrom(*source, name));
                if (!pa) pa = Resources::Load<PrefabAsset>(name);
                // Templates nested in this one are sought from the source it came from, not from
                // the caller's.
                if (pa) CollectAtlases(pa->data, pa->source, out, templatesSeen);
            } else if (it->is_structured()) {
                CollectAtlases(*it, source, out, templatesSeen);
            }
        }
    } else if (j.is_array()) {
        for (const auto& v : j)
            if (v.is_structured()) CollectAtlases(v, source, out, templatesSeen);
    }
}

// Whole pictures of the resources folder a file names ("Textures/workshop_bg0"), for the ones
// that ship packed: loaded a band at a time into the resources cache, where the build finds them.
void CollectTextures(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_string()) {
        const std::string& v = j.get_ref<const std::string&>();
        if (v.starts_with("Textures/") && v.find('.') == std::string::npos) out.insert(v);
    } else if (j.is_structured()) {
        for (const auto& v : j) CollectTextures(v, out);
    }
}

// Loads one packed texture in slices. A picture that fails to decode is not kept and still ends as
// done, because the build loads for itself whatever is not in the cache.
class TextureLoad : public LoadTask {
public:
    explicit TextureLoad(std::string path) : m_path(std::move(path)) {}
    bool Step(uint64_t deadline) override {
        if (m_done) return true;
        if (!m_picture) {
            auto bytes = Resources::Cached(m_path) ? std::nullopt : Resources::Folder().Read(m_path + packed::kExtension);
            if (!bytes) {
                m_done = true;  // cached already, or not packed: the build loads it as before
                return true;
            }
            m_picture = std::make_unique<PictureLoad>(std::move(*bytes), m_path + packed::kExtension, true);
            if (SDL_GetPerformanceCounter() >= deadline) return false;
        }
        if (!m_picture->Step(deadline)) return false;
        if (auto t = m_picture->Take()) {
            t->path = m_path;
            t->source = &Resources::Folder();
            Resources::Keep(m_path, t);
            m_texture = std::move(t);
        }
        m_picture.reset();
        m_done = true;
        return true;
    }
    float Progress() const override { return m_done ? 1.0f : m_picture ? m_picture->Progress() : 0.0f; }

private:
    std::string m_path;
    std::unique_ptr<PictureLoad> m_picture;
    std::shared_ptr<Texture> m_texture;  // held until the load ends, like the atlases
    bool m_done = false;
};

class AtlasTask : public LoadTask {
public:
    AtlasTask(const std::string& name, const AssetSource* source) : m_load(name, source) {}
    bool Step(uint64_t deadline) override { return m_load.Step(deadline); }
    float Progress() const override { return m_load.Progress(); }

private:
    AtlasLoad m_load;
};

// Runs its loads strictly one after another, atlases before textures; a load that fails counts as
// finished and does not hold up the rest.
class AtlasPreload : public LoadTask {
public:
    AtlasPreload(const std::set<std::string>& names, const std::set<std::string>& textures, const AssetSource* source) {
        for (const std::string& n : names) m_loads.push_back(std::make_unique<AtlasTask>(n, source));
        for (const std::string& t : textures) m_loads.push_back(std::make_unique<TextureLoad>(t));
    }
    bool Step(uint64_t deadline) override {
        while (m_next < m_loads.size()) {
            if (!m_loads[m_next]->Step(deadline)) return false;
            ++m_next;
            // Once the last load is finished the deadline no longer matters: true is returned at
            // once rather than a call later.
            if (m_next < m_loads.size() && SDL_GetPerformanceCounter() >= deadline) return false;
        }
        return true;
    }
    float Progress() const override {
        if (m_loads.empty()) return 1;
        const float current = m_next < m_loads.size() ? m_loads[m_next]->Progress() : 0.0f;
        // Each load weighs the same: with 4 loads, one finished and the next half done, this gives
        // (1 + 0.5) / 4 = 0.375.
        return (static_cast<float>(m_next) + current) / static_cast<float>(m_loads.size());
    }

private:
    // Kept until the load ends: an atlas of a bundle stays shared only while somebody holds it.
    std::vector<std::unique_ptr<LoadTask>> m_loads;
    size_t m_next = 0;
};

struct AtlasPreloader {
    AtlasPreloader() {
        ObjectLoader::SetPreloader([](const nlohmann::json& doc, const AssetSource* source) -> std::unique_ptr<LoadTask> {
            std::set<std::string> names, textures;
            std::set<std::string> templatesSeen;
            // Runs while the task is being made: the templates named are loaded here, outside any
            // slice.
            CollectAtlases(doc, source, names, templatesSeen);
            CollectTextures(doc, textures);
            if (names.empty() && textures.empty()) return nullptr;
            return std::make_unique<AtlasPreload>(names, textures, source);
        });
    }
};
const AtlasPreloader s_preloader;

}  // namespace

// A null value clears the reference. On a failed load the name stays set while the atlas is null;
// an empty name fails too, since Atlas::Load gives null for it.
bool AtlasRef::FromJson(const nlohmann::json& j, AtlasRef& v, LoadContext& ctx, std::string& err) {
    if (j.is_null()) {
        v = {};
        return true;
    }
    if (!j.is_string()) {
        err = "expected an atlas name, got " + detail::JsonTypeName(j);
        return false;
    }
    v.name = j.get<std::string>();
    v.atlas = Atlas::Load(v.name, ctx.source);
    if (!v.atlas) {
        err = "atlas \"" + v.name + "\" is missing or damaged";
        return false;
    }
    return true;
}

const AtlasSprite* SpriteLookup::Find(const AtlasRef& atlas, const std::string& name, const SceneObject* owner) const {
    // A miss is stored as a null m_sprite under the same key, which is what keeps the warning from
    // repeating. A null atlas, or an empty name that finds nothing, gives null without a warning.
    if (m_atlas != atlas.Get() || m_name != name) {
        m_atlas = atlas.Get();
        m_name = name;
        m_sprite = atlas ? atlas->Find(name) : nullptr;
        if (atlas && !name.empty() && !m_sprite)
            Log::Warning("{}: atlas \"{}\" has no sprite \"{}\"", owner ? owner->Path() : "?", atlas.name, name);
    }
    return m_sprite;
}

}  // namespace wr
