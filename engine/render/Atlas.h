#pragma once
// A sprite atlas: one picture and the named rectangles in it, as the asset tool writes them
// (Atlases/<name>.png and Atlases/<name>.atlas.json).

#include "engine/render/Texture.h"
#include "engine/scene/FieldCodec.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace wr {

class SceneObject;

struct AtlasSprite {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;                                        ///< pixels, origin at the top left of the picture
    int borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;  ///< 9-slice border, pixels
    bool opaque = false;  ///< every pixel fully opaque: drawn without blending, hides what lies under it
    /// Whole rows at its edges: wholly transparent at the top, wholly opaque at the top, wholly
    /// opaque at the bottom, wholly transparent at the bottom (a strip skips the empty ones and
    /// draws the solid ones without blending).
    int emptyTop = 0, opaqueTop = 0, opaqueBottom = 0, emptyBottom = 0;
    bool HasBorder() const { return borderLeft || borderBottom || borderRight || borderTop; }
};

class Atlas : public Asset {
public:
    std::shared_ptr<Texture> texture;
    std::string name;  ///< "common" for Atlases/common

    /// The sprite of that name, or null.
    const AtlasSprite* Find(const std::string& sprite) const;
    /// Every sprite name, sorted.
    std::vector<std::string> Names() const;
    /// Names that begin with the prefix, sorted ("run_" gives run_0, run_1 ...).
    std::vector<std::string> NamesWithPrefix(const std::string& prefix) const;
    size_t GetSpriteCount() const { return m_sprites.size(); }

    /// Builds an atlas from its JSON text and its picture; null with a log line when either is bad.
    static std::shared_ptr<Atlas> Parse(const std::string& file, const std::string& json, std::shared_ptr<Texture> picture);
    /// Loads "name" (Atlases/name) or a full path: from the given source first (a bundle), then
    /// the resources folder. Null with a warning when absent.
    static std::shared_ptr<Atlas> Load(const std::string& nameOrPath, const AssetSource* source = nullptr);

private:
    std::map<std::string, AtlasSprite> m_sprites;
};

/// An atlas loaded a slice at a time, its picture a few bands per Step. Once done, Atlas::Load of
/// the same name and source finds it without loading anything.
class AtlasLoad {
public:
    AtlasLoad(std::string nameOrPath, const AssetSource* source);
    ~AtlasLoad();
    /// Works until done or past the deadline (SDL_GetPerformanceCounter ticks); true once done.
    bool Step(uint64_t deadlineTicks);
    float Progress() const;
    /// The atlas once done; null when it could not be loaded (logged).
    const std::shared_ptr<Atlas>& Get() const { return m_atlas; }

private:
    std::string m_path;
    const AssetSource* m_source;
    const AssetSource* m_from = nullptr;
    std::string m_file, m_json, m_imagePath;
    std::unique_ptr<PictureLoad> m_picture;
    std::shared_ptr<Atlas> m_atlas;
    bool m_started = false;
    bool m_done = false;
};

/// A component field naming an atlas: "common" or "Atlases/common".
struct AtlasRef {
    std::string name;
    std::shared_ptr<Atlas> atlas;

    AtlasRef() = default;
    AtlasRef(std::shared_ptr<Atlas> a) : atlas(std::move(a)) {  // NOLINT
        if (atlas) name = atlas->name;
    }
    Atlas* Get() const { return atlas.get(); }
    Atlas* operator->() const { return atlas.get(); }
    explicit operator bool() const { return atlas != nullptr; }
    static bool FromJson(const nlohmann::json& j, AtlasRef& v, LoadContext& ctx, std::string& err);
};

/// Finds a sprite of an atlas by name and keeps the answer until the atlas or the name changes;
/// a name the atlas lacks is reported once, with the owner's path.
class SpriteLookup {
public:
    const AtlasSprite* Find(const AtlasRef& atlas, const std::string& name, const SceneObject* owner) const;

private:
    mutable const AtlasSprite* m_sprite = nullptr;
    mutable const Atlas* m_atlas = nullptr;
    mutable std::string m_name;
};

}  // namespace wr
