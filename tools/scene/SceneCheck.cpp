/*
 * Builds a scene or template under an inactive holder object and gathers what goes wrong as lines
 * of text. Problems come from two places in turn: the log while the loader runs, then a walk over
 * the built objects that asks components and their fields about assets. File lookups made by the
 * loader go through a layered source that tries several folders in order. The world and the log
 * are shared, so the log sink is in place only while the loader runs.
 */
#include "scene/SceneCheck.h"

#include "engine/assets/Asset.h"
#include "engine/core/Log.h"
#include "engine/scene/ObjectLoader.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <set>

namespace wr::scenetool {
namespace {

// The folders in order, as one source: the sources of assets/ first, then what the build made.
class LayeredSource : public AssetSource {
public:
    explicit LayeredSource(const std::vector<std::string>& dirs) {
        for (const auto& d : dirs) m_dirs.emplace_back(d);
    }
    std::optional<std::string> Read(const std::string& relPath) const override {
        for (const auto& d : m_dirs)
            if (auto bytes = d.Read(relPath)) return bytes;
        return std::nullopt;
    }
    bool Exists(const std::string& relPath) const override {
        return std::any_of(m_dirs.begin(), m_dirs.end(), [&](const DirectorySource& d) { return d.Exists(relPath); });
    }
    // The set merges files present in several folders into one name and returns the names sorted.
    std::vector<std::string> List() const override {
        std::set<std::string> all;
        for (const auto& d : m_dirs)
            for (auto& f : d.List()) all.insert(f);
        return {all.begin(), all.end()};
    }
    std::string Describe() const override { return m_dirs.empty() ? std::string() : m_dirs.front().Describe(); }

private:
    // The order is the lookup priority: Read stops at the first folder that returns bytes.
    std::vector<DirectorySource> m_dirs;
};

// Visits the object, then its children recursively. The prefix is the holder's name, which is cut
// off so that "__check__/Car/Wheel" is reported as "Car/Wheel".
void CollectAssetProblems(SceneObject* o, const std::string& file, const std::string& prefix, std::vector<std::string>& out) {
    std::vector<std::string> found;
    for (auto& c : o->GetAllComponents()) {
        c->CheckAssets(found);
        // Each type lists its own fields, so the walk goes up through the base types; a problem in
        // an inherited field is named after the base that declares it.
        for (const TypeInfo* t = c->GetTypeInfo(); t; t = t->Base())
            for (const FieldInfo& f : t->fields) {
                std::string err;
                if (f.checkAsset && !f.checkAsset(*c, err)) found.push_back(t->name + "." + f.name + ": " + err);
            }
    }
    std::string path = o->Path();
    if (path.starts_with(prefix)) path.erase(0, prefix.size());
    for (auto& p : found) out.push_back(file + ": " + path + ": " + p);
    for (Transform* t : o->GetTransform().GetChildren()) CollectAssetProblems(t->GetGameObject(), file, prefix, out);
}

}  // namespace

SearchPath::SearchPath(std::vector<std::string> dirs) : m_source(std::make_unique<LayeredSource>(dirs)) {}
// Defined here because the header only forward-declares AssetSource, and unique_ptr needs the
// complete type to delete it.
SearchPath::~SearchPath() = default;
const AssetSource& SearchPath::Source() const { return *m_source; }

std::vector<std::string> CheckFile(const std::string& file, const std::string& text, const SearchPath& search) {
    std::vector<std::string> problems;
    auto doc = std::make_shared<nlohmann::json>();
    try {
        *doc = nlohmann::json::parse(text);
    } catch (const std::exception& e) {
        // Without a document there is nothing to build, so this is the only problem reported.
        return {file + ": not valid JSON: " + e.what()};
    }
    // Whatever the loader would log when the game loads the file is a problem here.
    const int sink = Log::AddSink([&](LogLevel level, std::string_view line) {
        if (level != LogLevel::Info) problems.emplace_back(line);
    });
    World& world = World::Get();
    SceneObject* holder = world.CreateObject("__check__");
    holder->SetActive(false);  // nothing wakes: no game code runs
    if (file.ends_with(".scene.json"))
        ObjectLoader::LoadSceneObjects(doc, file, &search.Source(), &holder->GetTransform());
    else
        ObjectLoader::Instantiate(*doc, file, &holder->GetTransform(), &search.Source());
    // The sink holds a reference to the local problems list, so it must be gone before the
    // function returns.
    Log::RemoveSink(sink);
    for (Transform* t : holder->GetTransform().GetChildren())
        CollectAssetProblems(t->GetGameObject(), file, holder->GetName() + "/", problems);
    // Repeated lines (one missing sprite used ten times) are reported once.
    std::vector<std::string> unique;
    // The first occurrence keeps its place, so the order of discovery survives. Asset lines
    // contain the object path, so the same missing asset on two differently named objects still
    // gives two lines.
    std::set<std::string> seen;
    for (auto& p : problems)
        if (seen.insert(p).second) unique.push_back(p);
    return unique;
}

}  // namespace wr::scenetool
