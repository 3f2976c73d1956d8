// The build writes every scene and template without the values equal to their defaults, and the
// sources leave them out too. Built from what the build wrote and from the source with every
// default written out, each game file must give the same objects: the same names, transforms and
// flags, the same components, the same value in every field.

#include "engine/scene/ObjectLoader.h"
#include "engine/scene/World.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace wr {
namespace {

namespace fs = std::filesystem;

std::shared_ptr<nlohmann::json> Parse(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return std::make_shared<nlohmann::json>(nlohmann::json::parse(s.str()));
}

// Writes out every value the file leaves to its default: the transform, the flags and each field
// of a component that a plain object adds (over a template the template's values are the defaults).
void FillDefaults(nlohmann::json& o) {
    if (!o.is_object()) return;
    if (!o.contains("template")) {
        for (auto [key, value] : {std::pair<const char*, nlohmann::json>{"position", {0, 0, 0}},
                                  {"rotation", 0},
                                  {"scale", 1},
                                  {"active", true},
                                  {"tag", "Untagged"},
                                  {"layer", 0}})
            if (!o.contains(key)) o[key] = value;
        for (auto& c : o["components"]) {
            const TypeInfo* info = TypeRegistry::Instance().Find(c.value("type", ""));
            if (!info || !info->create) continue;
            const std::unique_ptr<Component> fresh = info->create();
            if (!c.contains("enabled")) c["enabled"] = true;
            for (const TypeInfo* ti = info; ti; ti = ti->Base())
                for (const FieldInfo& f : ti->fields)
                    if (f.write && !c.contains(f.name)) c[f.name] = f.write(*fresh);
        }
    }
    if (o.contains("children"))
        for (auto& child : o["children"]) FillDefaults(child);
}

// Everything a file sets on one object and below it, as text, in a fixed order.
void Describe(const SceneObject* o, std::string& out) {
    const Transform& t = o->GetTransform();
    const Vec3 p = t.GetLocalPosition(), s = t.GetLocalScale();
    out += fmt::format("{} tag={} layer={} active={} pos=({},{},{}) rot={} scale=({},{},{})\n", o->GetName(), o->GetTag(),
                       o->GetLayer(), o->IsActiveSelf(), p.x, p.y, p.z, t.GetLocalRotationDeg(), s.x, s.y, s.z);
    for (auto& c : o->GetAllComponents()) {
        out += fmt::format("  {} enabled={}", c->TypeName(), c->IsEnabled());
        for (const TypeInfo* ti = c->GetTypeInfo(); ti; ti = ti->Base())
            for (const FieldInfo& f : ti->fields)
                if (f.write) out += " " + f.name + "=" + f.write(*c).dump();
        out += "\n";
    }
    for (const Transform* child : t.GetChildren()) Describe(child->GetGameObject(), out);
}

std::string Build(const std::shared_ptr<nlohmann::json>& doc, const std::string& file, SceneObject* holder) {
    const size_t before = holder->GetTransform().GetChildCount();
    if (file.ends_with(".scene.json"))
        ObjectLoader::LoadSceneObjects(doc, file, nullptr, &holder->GetTransform());
    else
        ObjectLoader::Instantiate(*doc, file, &holder->GetTransform());
    std::string out;
    for (size_t i = before; i < static_cast<size_t>(holder->GetTransform().GetChildCount()); ++i)
        Describe(holder->GetTransform().GetChild(static_cast<int>(i))->GetGameObject(), out);
    return out;
}

TEST(WrittenScenes, BuildTheSameObjectsAsTheirSources) {
    test::Harness h;
    const fs::path src = WR_SOURCE_DIR "/assets";
    std::vector<std::pair<fs::path, fs::path>> files;  // source, written
    for (auto& e : fs::directory_iterator(src / "scenes"))
        files.emplace_back(e.path(), fs::path(WR_RESOURCES_DIR) / "Scenes" / e.path().filename());
    for (auto& e : fs::recursive_directory_iterator(src / "Resources"))
        if (e.path().string().ends_with(".prefab.json"))
            files.emplace_back(e.path(), fs::path(WR_RESOURCES_DIR) / fs::relative(e.path(), src / "Resources"));
    ASSERT_GE(files.size(), 8u);
    for (const auto& [source, written] : files) {
        SCOPED_TRACE(source.string());
        SceneObject* holder = World::Get().CreateObject("holder");
        holder->SetActive(false);  // built, never woken
        auto full = Parse(source);
        if (full->contains("objects"))
            for (auto& o : (*full)["objects"]) FillDefaults(o);
        else
            FillDefaults(*full);
        const std::string fromSource = Build(full, source.filename().string(), holder);
        const std::string fromWritten = Build(Parse(written), source.filename().string(), holder);
        EXPECT_FALSE(fromSource.empty());
        EXPECT_EQ(fromSource, fromWritten);
        EXPECT_LT(fs::file_size(written), fs::file_size(source)) << "the written form is the smaller";
        EXPECT_LT(fs::file_size(source), full->dump(1).size()) << "the source leaves the defaults out";
        World::Get().DestroyImmediate(holder);
    }
    EXPECT_EQ(h.CountLog("Scenes"), 0);
}

}  // namespace
}  // namespace wr
