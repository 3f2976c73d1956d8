#include "engine/scene/SceneManager.h"

#include "engine/assets/Resources.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/scene/ObjectLoader.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <fmt/format.h>

namespace wr {
namespace {

struct Job {
    std::string name;
    std::shared_ptr<AsyncOperation> op;  // null for a plain LoadScene
    std::shared_ptr<const nlohmann::json> doc;
    const AssetSource* source = nullptr;
    int framesLeft = 0;
};

struct SceneState {
    std::vector<Job> jobs;
    std::vector<std::pair<int, std::function<void(const std::string&)>>> loaded;
    std::vector<std::pair<int, SceneProvider>> providers;
    int nextId = 1;
    std::string activeName;
};

SceneState& S() {
    static SceneState s;
    return s;
}

std::shared_ptr<const nlohmann::json> Find(const std::string& name, const AssetSource*& source) {
    source = nullptr;
    auto providers = S().providers;
    for (auto& [id, p] : providers)
        if (auto doc = p(name, source)) return doc;
    if (auto a = Resources::Load<PrefabAsset>("Scenes/" + name)) {
        source = &Resources::Folder();
        return std::shared_ptr<const nlohmann::json>(a, &a->data);
    }
    return nullptr;
}

void Activate(Job& job) {
    World& w = World::Get();
    // Everything but the persistent scene ends here.
    for (int h : w.SceneHandles()) w.UnloadScene(h);
    const int handle = w.CreateScene(job.name);
    w.SetActiveScene(handle);
    S().activeName = job.name;
    Time::MarkLevelLoaded();
    ObjectLoader::LoadSceneObjects(job.doc, "Scenes/" + job.name, job.source);
    Trace(fmt::format("scene {} loaded at {:.3f}s", job.name, Time::GetUnscaledTime()));
    if (job.op) {
        job.op->progress = 1;
        job.op->isDone = true;
    }
    auto cbs = S().loaded;
    for (auto& [id, fn] : cbs) fn(job.name);
}

}  // namespace

void SceneManager::LoadScene(const std::string& name) {
    Job j;
    j.name = name;
    j.doc = Find(name, j.source);
    WR_ERROR_IF(!j.doc, "scene \"{}\" cannot be loaded: not found", name);
    S().jobs.push_back(std::move(j));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    Job j;
    j.name = name;
    j.op = op;
    j.doc = Find(name, j.source);
    if (!j.doc) {
        Log::Error("scene \"{}\" cannot be loaded: not found", name);
        op->failed = true;
        op->isDone = true;
        return op;
    }
    j.framesLeft = backgroundFrames;
    S().jobs.push_back(std::move(j));
    return op;
}

bool SceneManager::CanLoad(const std::string& name) {
    const AssetSource* src = nullptr;
    return Find(name, src) != nullptr;
}

std::string SceneManager::ActiveSceneName() { return S().activeName; }

int SceneManager::AddSceneLoaded(std::function<void(const std::string&)> fn) {
    S().loaded.emplace_back(S().nextId, std::move(fn));
    return S().nextId++;
}

void SceneManager::RemoveSceneLoaded(int id) {
    std::erase_if(S().loaded, [id](auto& p) { return p.first == id; });
}

int SceneManager::AddProvider(SceneProvider p) {
    S().providers.emplace_back(S().nextId, std::move(p));
    return S().nextId++;
}

void SceneManager::RemoveProvider(int id) {
    std::erase_if(S().providers, [id](auto& p) { return p.first == id; });
}

void SceneManager::ProcessBackground() {
    for (Job& j : S().jobs) {
        if (!j.op || j.framesLeft <= 0) continue;
        --j.framesLeft;
        j.op->progress =
            0.9f * static_cast<float>(backgroundFrames - j.framesLeft) / static_cast<float>(std::max(1, backgroundFrames));
    }
}

void SceneManager::ProcessEndOfFrame() {
    auto& jobs = S().jobs;
    for (size_t i = 0; i < jobs.size();) {
        Job& j = jobs[i];
        const bool ready = !j.op || (j.framesLeft <= 0 && j.op->allowSceneActivation);
        if (!ready) {
            ++i;
            continue;
        }
        Job job = std::move(j);
        jobs.erase(jobs.begin() + static_cast<long>(i));
        Activate(job);
        // A scene load replaces the world: loads asked for by the new scene run next frame.
        break;
    }
}

int SceneManager::LoadsInFlight() { return static_cast<int>(S().jobs.size()); }

const std::string& SceneManager::LoadInFlightName(int i) { return S().jobs.at(static_cast<size_t>(i)).name; }

void SceneManager::Reset() {
    S().jobs.clear();
    S().activeName.clear();
}

}  // namespace wr
