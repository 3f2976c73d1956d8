/*
 * Queues scene and template loads, moves them on a slice at a time, and switches scenes at one
 * fixed point. LoadScene and LoadSceneAsync append to one job list, InstantiateAsync to a second
 * one. ProcessBackground parses, preloads and builds within a budget; ProcessEndOfFrame then
 * activates at most one ready scene per call. All of this state sits behind S() without a lock, so
 * the calls belong on one thread. Callers follow a background load through the operation object
 * they share with its job.
 */
#include "engine/scene/SceneManager.h"

#include "engine/assets/Bundle.h"
#include "engine/assets/Resources.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/scene/ObjectLoader.h"
#include "engine/scene/SlicedJson.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <SDL.h>
#include <fmt/format.h>

namespace wr {
namespace {

// A scene load waiting its turn. Which fields are set tells the stage: parse while text is being
// read, then doc, then preload, then build, and prepared at the end. A plain load has only doc and
// is built whole in Activate.
struct Job {
    std::string name;
    std::shared_ptr<AsyncOperation> op;  // null for a plain LoadScene
    std::shared_ptr<const nlohmann::json> doc;
    // Borrowed, so the source has to outlive the job.
    const AssetSource* source = nullptr;
    int framesLeft = 0;
    // A background load reads its file at once, then parses, loads pictures and builds a slice
    // per frame; only the switch is left when it is prepared.
    std::unique_ptr<SlicedJson> parse;
    std::unique_ptr<LoadTask> preload;
    std::unique_ptr<SlicedBuild> build;
    bool prepared = false;
    float work = 0;  // fraction of that work done
};

struct TemplateJob {
    std::shared_ptr<AsyncInstantiate> op;
    std::string file;
    const AssetSource* source = nullptr;
    Ref<SceneObject> parent;
    // Tells "no parent was asked for" from "the parent is gone": both leave the Ref empty, but
    // only the second fails the load.
    bool hasParent = false;
    std::unique_ptr<SlicedJson> parse;
    std::shared_ptr<const nlohmann::json> doc;
    std::unique_ptr<LoadTask> preload;
    std::unique_ptr<SlicedBuild> build;
};

struct SceneState {
    std::vector<Job> jobs;
    std::vector<TemplateJob> templates;
    std::vector<std::pair<int, std::function<void(const std::string&)>>> loaded;
    std::vector<std::pair<int, SceneProvider>> providers;
    // Shared by callbacks and providers, so an id is unique across both lists.
    int nextId = 1;
    std::string activeName;
};

// Built on first use, so it doesn't depend on the order in which static objects are initialised.
SceneState& S() {
    static SceneState s;
    return s;
}

std::shared_ptr<const nlohmann::json> Find(const std::string& name, const AssetSource*& source) {
    source = nullptr;
    // Iterates over a copy, so a provider may add or remove providers while it runs.
    auto providers = S().providers;
    for (auto& [id, p] : providers)
        if (auto doc = p(name, source)) return doc;
    if (auto a = Resources::Load<PrefabAsset>("Scenes/" + name)) {
        source = &Resources::Folder();
        // Shares ownership with the asset while pointing at its data, so the document keeps the
        // whole asset alive without being copied.
        return std::shared_ptr<const nlohmann::json>(a, &a->data);
    }
    return nullptr;
}

// The scene file's text for a load in slices, from where Find would take it: the newest open
// bundle that holds it, else a provider (already parsed: doc), else the resources folder.
bool Locate(const std::string& name, Job& j, std::string& text) {
    const std::string path = "Scenes/" + name;
    const auto open = AssetBundle::AllOpen();
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if (auto bytes = (*it)->Read(path + ".scene.json")) {
            j.source = *it;
            text = std::move(*bytes);
            return true;
        }
    auto providers = S().providers;
    for (auto& [id, p] : providers)
        if (auto doc = p(name, j.source)) {
            j.doc = std::move(doc);
            return true;
        }
    j.source = &Resources::Folder();
    // An asset already in the cache is parsed, so using it skips the parse stage altogether.
    if (auto a = std::dynamic_pointer_cast<PrefabAsset>(Resources::Cached(path))) {
        j.doc = std::shared_ptr<const nlohmann::json>(a, &a->data);
        return true;
    }
    if (auto bytes = Resources::Folder().Read(path + ".scene.json")) {
        text = std::move(*bytes);
        return true;
    }
    return false;
}

// One slice of a background load's work; false when it failed.
bool Advance(Job& j, uint64_t deadline) {
    const std::string file = "Scenes/" + j.name;
    // The stages run on into one another while time is left, so a small scene can go from text to
    // prepared in one call. Returning true means only "not failed"; prepared is what says the work
    // is finished.
    if (j.parse) {
        if (!j.parse->Step(deadline)) {
            j.work = 0.3f * j.parse->Progress();
            return true;
        }
        if (j.parse->Failed()) {
            Log::Error("{}: not valid JSON: {}", (j.source ? j.source->Describe() + "/" : std::string()) + file + ".scene.json",
                       j.parse->Error());
            return false;
        }
        // The parsed tree is moved into a shared const document, which the build shares. The
        // parser can go after that, and a null parse sends the next call on to the later stages.
        j.doc = std::make_shared<const nlohmann::json>(std::move(j.parse->Result()));
        j.parse.reset();
        j.preload = ObjectLoader::MakePreload(*j.doc, j.source);
        // Parsing may have used up the slice, so the deadline is checked again before the next
        // stage starts.
        if (SDL_GetPerformanceCounter() >= deadline) return true;
    } else if (!j.build && !j.preload && j.doc) {
        j.preload = ObjectLoader::MakePreload(*j.doc, j.source);
    }
    if (!j.build) {
        // Parsing fills 0 to 0.3 of the work, preloading 0.3 to 0.5 and building 0.5 to 1. A
        // preload that is half done gives 0.4, a half-finished build 0.75.
        if (j.preload && !j.preload->Step(deadline)) {
            j.work = 0.3f + 0.2f * j.preload->Progress();
            return true;
        }
        j.build = std::make_unique<SlicedBuild>(j.doc, file, j.source, true);
        if (SDL_GetPerformanceCounter() >= deadline) return true;
    }
    if (!j.build->Step(deadline)) {
        j.work = 0.5f + 0.5f * j.build->Progress();
        return true;
    }
    j.work = 1;
    j.prepared = true;
    return true;
}

void Activate(Job& job) {
    World& w = World::Get();
    // Everything but the persistent scene ends here.
    for (int h : w.SceneHandles()) w.UnloadScene(h);
    // The new scene must be active before anything is built, since both Finish and
    // LoadSceneObjects put their roots into the active scene. The name is set first too, so an
    // Awake that asks for ActiveSceneName gets the new one.
    const int handle = w.CreateScene(job.name);
    w.SetActiveScene(handle);
    S().activeName = job.name;
    Time::MarkLevelLoaded();
    if (job.build)
        job.build->Finish();  // built already: only switched on here
    else
        ObjectLoader::LoadSceneObjects(job.doc, "Scenes/" + job.name, job.source);
    job.build.reset();
    job.preload.reset();
    Trace(fmt::format("scene {} loaded at {:.3f}s", job.name, Time::GetUnscaledTime()));
    // The operation is marked done before the callbacks run, so they see a finished load.
    if (job.op) {
        job.op->progress = 1;
        job.op->isDone = true;
    }
    // Called from a copy, so a callback may register or remove others. One removed during this
    // round is still called in it.
    auto cbs = S().loaded;
    for (auto& [id, fn] : cbs) fn(job.name);
}

}  // namespace

// The document is looked up at once, but the current scene stays until ProcessEndOfFrame.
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
    std::string text;
    if (!Locate(name, j, text)) {
        Log::Error("scene \"{}\" cannot be loaded: not found", name);
        // A failed lookup still returns an operation, already done and failed, so callers never
        // get null.
        op->failed = true;
        op->isDone = true;
        return op;
    }
    if (!j.doc) j.parse = std::make_unique<SlicedJson>(std::move(text));
    j.framesLeft = backgroundFrames;
    S().jobs.push_back(std::move(j));
    return op;
}

bool SceneManager::CanLoad(const std::string& name) {
    // Runs the real lookup: a provider is called, and a scene in the resources folder is loaded
    // rather than just searched for.
    const AssetSource* src = nullptr;
    return Find(name, src) != nullptr;
}

bool SceneManager::InResources(const std::string& name) {
    return !Resources::Resolve(Resources::Folder(), "Scenes/" + name).empty();
}

std::vector<std::string> SceneManager::ResourceSceneNames() {
    static const std::string kPrefix = "Scenes/", kSuffix = ".scene.json";
    std::vector<std::string> names;
    // Keeps only files directly under the prefix: "Scenes/Menu.scene.json" gives "Menu", while
    // "Scenes/a/b.scene.json" is dropped for its second slash. The strict size test drops a file
    // with an empty name.
    for (const std::string& file : Resources::Folder().List())
        if (file.size() > kPrefix.size() + kSuffix.size() && file.starts_with(kPrefix) && file.ends_with(kSuffix) &&
            file.find('/', kPrefix.size()) == std::string::npos)
            names.push_back(file.substr(kPrefix.size(), file.size() - kPrefix.size() - kSuffix.size()));
    return names;  // List() is sorted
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

SceneObject* AsyncInstantiate::GetResult() const {
    // The cast must match the type stored at the end of the template's Advance; change the two
    // together.
    return result ? static_cast<Ref<SceneObject>*>(result.get())->Get() : nullptr;
}

std::shared_ptr<AsyncInstantiate> SceneManager::InstantiateAsync(const std::string& templatePath, const AssetSource* source,
                                                                 Transform* parent) {
    auto op = std::make_shared<AsyncInstantiate>();
    op->path = templatePath;
    TemplateJob j;
    j.op = op;
    j.hasParent = parent != nullptr;
    if (parent) j.parent = parent->GetGameObject();
    const std::string file = templatePath + ".prefab.json";
    std::optional<std::string> text;
    // The resources folder is left out here so that its cached, already parsed copy is tried
    // before its file is read.
    if (source && source != &Resources::Folder()) text = source->Read(file);
    if (text) {
        j.source = source;
    } else if (auto a = std::dynamic_pointer_cast<PrefabAsset>(Resources::Cached(templatePath))) {
        j.source = &Resources::Folder();
        j.doc = std::shared_ptr<const nlohmann::json>(a, &a->data);
    } else {
        text = Resources::Folder().Read(file);
        j.source = &Resources::Folder();
    }
    if (!text && !j.doc) {
        Log::Warning("template \"{}\" not found", templatePath);
        op->failed = true;
        op->isDone = true;
        return op;
    }
    j.file = (j.source ? j.source->Describe() + "/" : std::string()) + templatePath;
    if (text) j.parse = std::make_unique<SlicedJson>(std::move(*text));
    S().templates.push_back(std::move(j));
    return op;
}

namespace {
// One slice of a template's work; true once it is done (built and switched on, or failed).
bool Advance(TemplateJob& j, uint64_t deadline) {
    auto fail = [&j] {
        j.op->failed = true;
        j.op->isDone = true;
        return true;
    };
    // Unlike a scene, a template returns after parsing and again after creating its build, even
    // with time left. Starting from text it therefore takes at least three calls, from a cached
    // document at least two.
    if (j.parse) {
        if (!j.parse->Step(deadline)) {
            j.op->progress = 0.3f * j.parse->Progress();
            return false;
        }
        if (j.parse->Failed()) {
            Log::Error("{}: not valid JSON: {}", j.file, j.parse->Error());
            return fail();
        }
        j.doc = std::make_shared<const nlohmann::json>(std::move(j.parse->Result()));
        j.parse.reset();
        j.preload = ObjectLoader::MakePreload(*j.doc, j.source);
        return false;
    }
    if (!j.build) {
        // MakePreload gives null when nothing needs loading ahead; the build then starts straight
        // away.
        if (!j.preload) j.preload = ObjectLoader::MakePreload(*j.doc, j.source);
        if (j.preload && !j.preload->Step(deadline)) {
            j.op->progress = 0.3f + 0.2f * j.preload->Progress();
            return false;
        }
        j.build = std::make_unique<SlicedBuild>(j.doc, j.file, j.source, false);
        return false;
    }
    if (!j.build->Step(deadline)) {
        j.op->progress = 0.5f + 0.45f * j.build->Progress();
        return false;
    }
    if (j.build->Failed()) return fail();
    if (j.hasParent && !j.parent) return fail();  // the parent went away meanwhile
    // Awake and OnEnable run inside Finish, before the result is set and the operation is marked
    // done.
    const std::vector<SceneObject*> roots = j.build->Finish(j.hasParent ? &j.parent->GetTransform() : nullptr);
    if (roots.empty()) return fail();
    j.op->result = std::make_shared<Ref<SceneObject>>(roots.front());
    j.op->progress = 1;
    j.op->isDone = true;
    return true;
}
}  // namespace

// With wallClockSlices off and a positive budget there is no deadline, so a stage runs to its end.
// Otherwise the budget is turned into ticks: 2 ms at 10,000,000 ticks a second is 20,000. A budget
// of 0 puts the deadline at the current moment.
void SceneManager::ProcessBackground() {
    // A budget of wall time would cut the work at a different piece on every run.
    const uint64_t deadline =
        !wallClockSlices && sliceBudgetMs > 0
            ? UINT64_MAX
            : SDL_GetPerformanceCounter() +
                  static_cast<uint64_t>(sliceBudgetMs * 1e-3 * static_cast<double>(SDL_GetPerformanceFrequency()));
    auto& templates = S().templates;
    for (size_t i = 0; i < templates.size();) {
        // Each load moves at least one piece a frame, whatever the budget.
        if (Advance(templates[i], deadline))
            templates.erase(templates.begin() + static_cast<long>(i));
        else
            ++i;
    }
    auto& jobs = S().jobs;
    for (size_t i = 0; i < jobs.size();) {
        Job& j = jobs[i];
        // A plain load already has its document and only waits for the end of the frame.
        if (!j.op) {
            ++i;
            continue;
        }
        // Counts down while the work goes on, so a quick load still takes backgroundFrames calls
        // before it may activate.
        if (j.framesLeft > 0) --j.framesLeft;
        if (!j.prepared && !Advance(j, deadline)) {
            Log::Error("scene \"{}\" cannot be loaded", j.name);
            // The operation is marked before the erase because j refers to the element being
            // removed.
            j.op->failed = true;
            j.op->isDone = true;
            jobs.erase(jobs.begin() + static_cast<long>(i));
            continue;
        }
        // As far as the work has gone, and never faster than the frames a load takes at the least.
        const float frames =
            static_cast<float>(backgroundFrames - j.framesLeft) / static_cast<float>(std::max(1, backgroundFrames));
        // The slower of work and frames decides. With backgroundFrames 4, 3 left and work 0.5,
        // frames is 0.25 and progress 0.225. A prepared load stops at 0.9; Activate sets 1.
        j.op->progress = 0.9f * std::min(j.work, std::min(1.0f, frames));
        ++i;
    }
}

void SceneManager::ProcessEndOfFrame() {
    auto& jobs = S().jobs;
    for (size_t i = 0; i < jobs.size();) {
        Job& j = jobs[i];
        // A load held back by allowSceneActivation is passed over, so it doesn't block a ready one
        // queued behind it.
        const bool ready = !j.op || (j.framesLeft <= 0 && j.prepared && j.op->allowSceneActivation);
        if (!ready) {
            ++i;
            continue;
        }
        // Moved out and erased before Activate, because hooks and callbacks run there may queue
        // further loads and so reallocate the list.
        Job job = std::move(j);
        jobs.erase(jobs.begin() + static_cast<long>(i));
        Activate(job);
        // A scene load replaces the world: loads asked for by the new scene run next frame.
        break;
    }
}

// Counts plain loads and held-back ones too, but not templates.
int SceneManager::LoadsInFlight() { return static_cast<int>(S().jobs.size()); }

// The index must be below LoadsInFlight(), or at() throws. The reference holds only until the job
// list changes.
const std::string& SceneManager::LoadInFlightName(int i) { return S().jobs.at(static_cast<size_t>(i)).name; }

// Callbacks, providers and nextId are kept, so ids handed out earlier still work.
void SceneManager::Reset() {
    S().jobs.clear();
    S().templates.clear();
    S().activeName.clear();
}

}  // namespace wr
