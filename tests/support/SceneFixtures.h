#pragma once
// Small scenes for scene-loader tests, served by name through a scene provider, and scene
// bundles written as real zip files into a streaming folder.

#include "engine/app/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/UISprite.h"
#include "game/app/FadeScene.h"

#include <gtest/gtest.h>
#include <zip.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace wr::test {

/// A camera, a UI root and one sprite on an object called `marker`: the sprite shows whether
/// the teardown ran, the marker which copy of the scene was loaded.
inline nlohmann::json MarkerScene(const std::string& marker) {
    return nlohmann::json::parse(R"({"objects": [
        {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 1}]},
        {"name": "UI Root", "components": [{"type": "UIRoot"}], "children": [
            {"name": ")" + marker +
                                 R"(", "components": [
                {"type": "UISprite", "atlas": "common", "spriteName": "white", "width": 100, "height": 100}]}]}]})");
}

/// Serves scenes by name while it lives; asked after the open bundles, before the build.
class SceneFixtures {
public:
    explicit SceneFixtures(std::map<std::string, nlohmann::json> scenes) {
        for (auto& [name, doc] : scenes) m_docs[name] = std::make_shared<const nlohmann::json>(std::move(doc));
        m_id = SceneManager::AddProvider(
            [this](const std::string& name, const AssetSource*& src) -> std::shared_ptr<const nlohmann::json> {
                auto it = m_docs.find(name);
                if (it == m_docs.end()) return nullptr;
                src = nullptr;
                return it->second;
            });
    }
    ~SceneFixtures() { SceneManager::RemoveProvider(m_id); }
    SceneFixtures(const SceneFixtures&) = delete;
    SceneFixtures& operator=(const SceneFixtures&) = delete;

private:
    std::map<std::string, std::shared_ptr<const nlohmann::json>> m_docs;
    int m_id = 0;
};

/// Writes a zip file with the given entries (name, bytes).
inline void WriteZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr) << "cannot write " << path;
    std::vector<std::unique_ptr<std::string>> keep;  // libzip reads the buffers when it closes
    for (const auto& [name, bytes] : entries) {
        keep.push_back(std::make_unique<std::string>(bytes));
        zip_source_t* s = zip_source_buffer(z, keep.back()->data(), keep.back()->size(), 0);
        ASSERT_NE(s, nullptr);
        ASSERT_GE(zip_file_add(z, name.c_str(), s, ZIP_FL_OVERWRITE), 0) << zip_strerror(z);
    }
    ASSERT_EQ(zip_close(z), 0);
}

/// A scene bundle "<name>.bundle" in `dir` holding Scenes/<name>.scene.json.
inline void WriteSceneBundle(const std::string& dir, const std::string& name, const nlohmann::json& scene) {
    WriteZip(dir + "/" + name + ".bundle", {{"Scenes/" + name + ".scene.json", scene.dump()}});
}

inline void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

/// What the screen looked like at the end of one frame.
struct FrameRecord {
    double time = 0;  ///< game seconds
    std::string scene;
    float opacity = 0;   ///< of the white overlay
    bool probe = false;  ///< whatever the test asked to watch
};

/// Records every frame's scene and overlay while it lives.
class FrameRecorder {
public:
    FrameRecorder() {
        Engine::Get().onEndFrame = [this] {
            frames.push_back({Time::GetTime(), SceneManager::ActiveSceneName(), FadeScene::Opacity(), probe && probe()});
        };
    }
    ~FrameRecorder() { Engine::Get().onEndFrame = nullptr; }
    FrameRecorder(const FrameRecorder&) = delete;
    FrameRecorder& operator=(const FrameRecorder&) = delete;

    std::vector<FrameRecord> frames;
    std::function<bool()> probe;

    bool Visited(const std::string& scene) const {
        for (auto& f : frames)
            if (f.scene == scene) return true;
        return false;
    }
    /// The first frame that shows the scene, or null.
    const FrameRecord* FirstOf(const std::string& scene) const {
        for (auto& f : frames)
            if (f.scene == scene) return &f;
        return nullptr;
    }
    float MaxOpacityWhile(const std::string& scene) const {
        float m = 0;
        for (auto& f : frames)
            if (f.scene == scene) m = std::max(m, f.opacity);
        return m;
    }
    float MinOpacityWhile(const std::string& scene) const {
        float m = 1;
        for (auto& f : frames)
            if (f.scene == scene) m = std::min(m, f.opacity);
        return m;
    }
    float MaxOpacity() const {
        float m = 0;
        for (auto& f : frames) m = std::max(m, f.opacity);
        return m;
    }
};

}  // namespace wr::test
