#pragma once
// Builds objects from template and scene files:
//   {"name": "Button", "active": true, "tag": "Player", "layer": 0,
//    "position": [x, y, z], "rotation": degrees, "scale": [sx, sy, sz],
//    "components": [{"type": "UISprite", "spriteName": "play", "target": {"ref": "Panel/Icon"}}],
//    "children": [ ... ], "template": "Prefabs/Star"}
// A scene file is {"objects": [ ... ]}. References are paths inside the same file, resolved after
// the whole file is built. Bad fields are logged with the file and the object path; the load goes on.
//
// An entry with "template" builds the template and then applies itself on top: a component entry
// of a type the template has sets the fields of the n-th component of that type (the n-th entry of
// the type), one marked "add": true adds a component, "children" adds objects, and
//   "overrides": {"Body/Sprite": {"position": [0, 4], "components": [{"type": "UISprite", "spriteName": "x"}]}}
// applies entries to objects below by name path, inside nested templates too. An override that
// matches nothing is an error naming the file, the object path and the field.

#include "engine/assets/Asset.h"
#include "engine/scene/FieldCodec.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace wr {

class SceneObject;
class Transform;

/// A field that names a template to instantiate later ("Prefabs/Star"). Loaded on first use,
/// from the same bundle as the file that named it when there is one, else the resources folder.
struct PrefabRef {
    std::string path;
    std::shared_ptr<PrefabAsset> asset;

    bool IsSet() const { return !path.empty() || asset; }
    std::shared_ptr<PrefabAsset> Get();
    static bool FromJson(const nlohmann::json& j, PrefabRef& v, LoadContext& ctx, std::string& err);
    /// For the build-time check: whether the named template exists (loading it).
    static bool CheckAsset(const PrefabRef& v, std::string& err);
};

/// Work a load in slices does before it builds: the pictures its file names, loaded ahead so that
/// the build finds them ready. The render layer provides it (see ObjectLoader::SetPreloader).
class LoadTask {
public:
    virtual ~LoadTask() = default;
    /// Works until done or past the deadline (SDL_GetPerformanceCounter ticks); true once done.
    virtual bool Step(uint64_t deadlineTicks) = 0;
    virtual float Progress() const = 0;
};
using PreloadFactory = std::function<std::unique_ptr<LoadTask>(const nlohmann::json& doc, const AssetSource* source)>;

/// Builds the objects of a parsed scene ({"objects": [...]}) or template a slice at a time, under
/// an inactive holder in the persistent scene: no scene change touches it and no hook runs until
/// Finish. References resolve once every object exists, as in a load in one go.
class SlicedBuild {
public:
    SlicedBuild(std::shared_ptr<const nlohmann::json> doc, std::string file, const AssetSource* source, bool isScene);
    ~SlicedBuild();
    SlicedBuild(const SlicedBuild&) = delete;
    SlicedBuild& operator=(const SlicedBuild&) = delete;

    /// Builds until done or past the deadline (SDL_GetPerformanceCounter ticks); true once done.
    bool Step(uint64_t deadlineTicks);
    /// Fraction of the objects built, 0..1.
    float Progress() const;
    /// Nothing could be built (the file is not a scene or a template).
    bool Failed() const { return m_failed; }
    /// Moves the roots out of the holder (to the top of the active scene, or under parent) and
    /// runs their Awake and OnEnable. Call once Step returned true; returns the roots.
    std::vector<SceneObject*> Finish(Transform* parent = nullptr);

private:
    struct State;
    std::unique_ptr<State> m_state;
    bool m_failed = false;
};

class ObjectLoader {
public:
    /// Instantiates a template; Awake and OnEnable run after every field and reference is set.
    static SceneObject* Instantiate(const std::shared_ptr<PrefabAsset>& prefab, Transform* parent = nullptr);
    static SceneObject* Instantiate(const nlohmann::json& root, const std::string& file, Transform* parent = nullptr,
                                    const AssetSource* source = nullptr);
    /// Copies a live object by building it again from the file it came from, with its current
    /// transform; objects built in code are copied by name and transform only.
    static SceneObject* Clone(SceneObject* original, Transform* parent = nullptr);
    /// Builds every object of a scene file into the active scene (or under parent, where the
    /// build-time check keeps them inactive). Returns the number of roots.
    static int LoadSceneObjects(std::shared_ptr<const nlohmann::json> scene, const std::string& file,
                                const AssetSource* source = nullptr, Transform* parent = nullptr);

    /// What loads in slices do before they build; set once by the render layer.
    static void SetPreloader(PreloadFactory f);
    /// The preload for a document, or null when nothing needs loading ahead.
    static std::unique_ptr<LoadTask> MakePreload(const nlohmann::json& doc, const AssetSource* source);

private:
    static SceneObject* InstantiateDoc(std::shared_ptr<const nlohmann::json> doc, const std::string& file, Transform* parent,
                                       const AssetSource* source);
};

}  // namespace wr
