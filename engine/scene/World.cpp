/*
 * Owns the scene objects and takes each component through its lifecycle. Activation calls Awake
 * and OnEnable and queues the component for RunStarts, which calls Start and enters it in one list
 * for each frame hook it takes; the frame phases then walk those lists. Leaving components only
 * blank their list slots, and FlushDestroys runs the queued destroys and closes the gaps. Hooks
 * can destroy or deactivate objects, so much of the code sets its flags before a call and checks a
 * Ref after it.
 */
#include "engine/scene/World.h"

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/ScratchLists.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace wr {

World& World::Get() {
    static World w;
    return w;
}

// Scene 0 matches the initial m_activeScene, so objects can be created before any CreateScene
// call.
World::World() { m_scenes.push_back({0, "Untitled"}); }

SceneObject* World::CreateObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<SceneObject>(std::move(name));
    SceneObject* o = owned.get();
    // Every new object is registered as a root of the active scene first; the parent is set only
    // after that.
    Register(o, std::move(owned));
    if (parent) o->GetTransform().SetParent(parent, false);
    return o;
}

void World::Register(SceneObject* o, std::unique_ptr<SceneObject> owned) {
    o->m_inWorld = true;
    o->m_scene = m_activeScene;
    m_objects.push_back(std::move(owned));
    m_roots.push_back(o);
    for (auto& c : o->m_components) OnComponentAdded(c.get(), true);
}

void World::OnComponentAdded(Component* c, bool runLifecycle) {
    // The hooks hear of a component before its Awake, and also when its object is inactive and the
    // lifecycle has to wait for OnActiveChanged.
    for (auto& h : componentAddedHooks) h(c);
    if (runLifecycle && c->m_object->IsActiveInHierarchy()) ActivateComponent(c);
}

void World::ActivateComponent(Component* c) {
    Ref<Component> alive(c);
    if (!c->m_awoken) {
        // Set before the call, so that an activation nested inside Awake does not run Awake again.
        c->m_awoken = true;
        c->Awake();
        if (!alive || c->m_destroying) return;
    }
    // Awake may have disabled the component or deactivated its object, so both are checked after
    // it.
    if (c->m_enabled && !c->m_onEnableCalled && c->m_object->IsActiveInHierarchy()) {
        c->m_onEnableCalled = true;
        c->OnEnable();
        if (!alive) return;
        // A component that has already started skips the queue on later activations. The flag is
        // tested again because OnEnable may have led to a deactivation, which clears it.
        if (!c->m_started)
            m_pendingStart.push_back(c);
        else if (c->m_onEnableCalled)
            AddRunning(c);
    }
}

void World::AddRunning(Component* c) {
    // m_liveIndex serves only as a mark that the component is running; its positions in the lists
    // are in m_hookIndex.
    if (c->m_liveIndex >= 0) return;
    c->m_liveIndex = m_runningCount++;
    const unsigned overridden = c->OverriddenHooks();
    // Bits 1, 2, 4 and 8 stand for lists 0 to 3. For example, overridden = 6 with both matching
    // wants flags set enters the component in m_hooks[1] and m_hooks[2] only. The wants flags are
    // read here, at the moment of joining.
    const bool wants[4] = {(overridden & 1u) && c->wantsFixedUpdate, (overridden & 2u) && c->wantsUpdate,
                           (overridden & 4u) && c->wantsLateUpdate, (overridden & 8u) && c->wantsGUI};
    for (int k = 0; k < 4; ++k) {
        if (!wants[k]) continue;
        c->m_hookIndex[k] = static_cast<int>(m_hooks[k].size());
        m_hooks[k].push_back(c);
    }
}

void World::DeactivateComponent(Component* c) {
    // OnDisable is paired with an earlier OnEnable: a component that was never enabled gets no
    // call.
    if (!c->m_onEnableCalled) return;
    c->m_onEnableCalled = false;
    c->OnDisable();
    RemoveFromLive(c);
}

void World::OnActiveChanged(SceneObject* o, bool nowActive) {
    static ScratchLists<Ref<Component>> s_snapshots;
    auto comps = s_snapshots.Take();
    // The hooks below may add or destroy components of this object, so the loop walks a snapshot
    // of Refs and not m_components itself.
    for (auto& c : o->m_components) comps->emplace_back(c.get());
    for (auto& r : *comps) {
        Component* c = r.Get();
        if (!c || c->m_destroying) continue;
        if (nowActive) {
            ActivateComponent(c);
        } else {
            DeactivateComponent(c);
            c->StopAllRoutines();  // an inactive object runs no routines
        }
    }
}

void World::AwakeLoaded(SceneObject* root) {
    // Parents first, each object's components in order, as the file lists them.
    std::vector<Ref<SceneObject>> order;
    std::vector<SceneObject*> stack{root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        order.emplace_back(o);
        auto& kids = o->GetTransform().GetChildren();
        // Pushed in reverse so that the first child is popped first: children A, B go on the stack
        // as B, A and come out as A, B.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->GetGameObject());
    }
    // The order was fixed before any hook ran, so objects created by an Awake are not in it, and
    // those destroyed or deactivated by one are skipped.
    for (auto& r : order) {
        SceneObject* o = r.Get();
        if (!o || !o->IsActiveInHierarchy()) continue;
        std::vector<Ref<Component>> comps;
        for (auto& c : o->m_components) comps.emplace_back(c.get());
        for (auto& rc : comps)
            if (Component* c = rc.Get(); c && !c->m_destroying) ActivateComponent(c);
    }
}

void World::Destroy(Object* o, float delaySec) {
    if (!o) return;
    // A delayed request does not set m_destroying, so a later Destroy without delay still goes
    // through, and the delayed entry then finds an empty Ref. A request made at game time 2.0 with
    // a delay of 0.5 falls due in the first flush at 2.5 or later.
    if (delaySec > 0) {
        Pending p;
        if (auto* so = dynamic_cast<SceneObject*>(o))
            p.obj = so;
        else if (auto* c = dynamic_cast<Component*>(o))
            p.comp = c;
        p.atTime = Time::GetTime() + delaySec;
        m_pendingDestroy.push_back(std::move(p));
        return;
    }
    // Repeated requests for the same object are dropped here.
    if (o->m_destroying) return;
    o->m_destroying = true;
    Pending p;
    if (auto* so = dynamic_cast<SceneObject*>(o))
        p.obj = so;
    else if (auto* c = dynamic_cast<Component*>(o))
        p.comp = c;
    // Game time starts at 0 and never runs backwards, so -1 is already due at the next flush.
    p.atTime = -1;
    m_pendingDestroy.push_back(std::move(p));
}

void World::DestroyImmediate(Object* o) {
    if (!o) return;
    if (m_holdDepth > 0) {
        // Held as a Ref: if the object is gone by the time of the release, or was asked for twice,
        // the entry is skipped.
        m_heldDestroys.emplace_back(o);
        return;
    }
    if (auto* so = dynamic_cast<SceneObject*>(o))
        DestroyNow(so);
    else if (auto* c = dynamic_cast<Component*>(o))
        DestroyComponentNow(c);
}

void World::DestroyHeldNow() {
    // A destroy may ask for more (a component's OnDestroy): they join the end of the list.
    for (size_t i = 0; i < m_heldDestroys.size(); ++i) {
        Object* o = m_heldDestroys[i].Get();
        if (!o) continue;
        if (auto* so = dynamic_cast<SceneObject*>(o))
            DestroyNow(so);
        else if (auto* c = dynamic_cast<Component*>(o))
            DestroyComponentNow(c);
    }
    m_heldDestroys.clear();
}

void World::ReleaseImmediateDestroys() {
    WR_ASSERT(m_holdDepth > 0, "ReleaseImmediateDestroys without a hold");
    // The depth reaches 0 before the list runs, so a DestroyImmediate called from an OnDestroy
    // during this run acts at once and does not join the list.
    if (m_holdDepth > 0 && --m_holdDepth == 0) DestroyHeldNow();
}

void World::MoveToActiveScene(SceneObject* root) {
    if (root && !root->GetTransform().GetParent()) root->m_scene = m_activeScene;
}

void World::DontDestroyOnLoad(SceneObject* o) {
    if (!o) return;
    // Only the root's scene is changed. RootObjects compares the scene of roots alone, so the
    // whole tree is then passed over by UnloadScene.
    o->GetTransform().GetRoot()->GetGameObject()->m_scene = kPersistentScene;
}

void World::RemoveFromLive(Component* c) {
    if (c->m_liveIndex >= 0) --m_runningCount;
    for (int k = 0; k < 4; ++k) {
        const int i = c->m_hookIndex[k];
        if (i >= 0 && i < static_cast<int>(m_hooks[k].size()) && m_hooks[k][static_cast<size_t>(i)] == c) {
            // The slot is blanked and not erased, because a pass may be walking this list by
            // index. m_liveDirty asks FlushDestroys to compact it.
            m_hooks[k][static_cast<size_t>(i)] = nullptr;
            m_liveDirty = true;
        }
        c->m_hookIndex[k] = -1;
    }
    c->m_liveIndex = -1;
    std::replace(m_pendingStart.begin(), m_pendingStart.end(), c, static_cast<Component*>(nullptr));
}

void World::DestroyComponentNow(Component* c) {
    SceneObject* o = c->m_object;
    c->m_destroying = true;
    // A component whose object is not in the world skips the hooks and is only removed from its
    // object.
    if (o && o->m_inWorld) {
        if (c->m_onEnableCalled) {
            c->m_onEnableCalled = false;
            c->OnDisable();
        }
        c->StopAllRoutines();
        if (c->m_awoken) c->OnDestroy();
        for (auto& h : componentRemovedHooks) h(c);
        RemoveFromLive(c);
    }
    if (o) {
        auto& v = o->m_components;
        auto it = std::find_if(v.begin(), v.end(), [c](auto& p) { return p.get() == c; });
        if (it != v.end()) {
            // The component is taken out of the vector before its destructor runs at the end of
            // this block, so m_components no longer lists it by then.
            std::unique_ptr<Component> dead = std::move(*it);
            v.erase(it);
        }
    }
}

void World::DestroyNow(SceneObject* o) {
    // An object that has already been taken out of the world is left alone.
    if (!o->m_inWorld) return;
    o->m_destroying = true;
    // Children go first so a parent's OnDestroy still sees a consistent tree above it.
    while (!o->GetTransform().GetChildren().empty()) DestroyNow(o->GetTransform().GetChildren().back()->GetGameObject());
    std::vector<Component*> comps;
    for (auto& c : o->m_components) comps.push_back(c.get());
    // Two passes: every component is disabled and has its routines stopped before the first
    // OnDestroy of this object runs.
    for (Component* c : comps) {
        if (c->m_onEnableCalled) {
            c->m_onEnableCalled = false;
            c->OnDisable();
        }
        c->StopAllRoutines();
    }
    for (Component* c : comps) {
        c->m_destroying = true;
        if (c->m_awoken) c->OnDestroy();
        for (auto& h : componentRemovedHooks) h(c);
        RemoveFromLive(c);
    }
    if (o->GetTransform().GetParent()) {
        std::erase(o->GetTransform().GetParent()->m_children, &o->GetTransform());
        o->GetTransform().m_parent = nullptr;
    } else {
        std::erase(m_roots, o);
    }
    o->m_inWorld = false;
    auto it = std::find_if(m_objects.begin(), m_objects.end(), [o](auto& p) { return p.get() == o; });
    if (it != m_objects.end()) {
        // The object is freed at the end of this block, once m_objects is whole again. The last
        // entry fills the gap, so order is not kept: removing b from a, b, c, d leaves a, d, c.
        std::unique_ptr<SceneObject> dead = std::move(*it);
        *it = std::move(m_objects.back());
        m_objects.pop_back();
    }
}

SceneObject* World::Find(std::string_view nameOrPath) const {
    const size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        // For "Canvas/Panel/Title" the root must be named "Canvas" and FindChild gets
        // "Panel/Title". Roots that share the name are tried in turn.
        std::string_view first = nameOrPath.substr(0, slash);
        for (SceneObject* r : m_roots)
            if (r->IsActiveInHierarchy() && r->GetName() == first)
                if (SceneObject* f = r->FindChild(nameOrPath.substr(slash + 1)); f && f->IsActiveInHierarchy()) return f;
        return nullptr;
    }
    std::vector<SceneObject*> stack(m_roots.rbegin(), m_roots.rend());
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // The children of an inactive object are never pushed, so its whole subtree is left out.
        if (!o->IsActiveInHierarchy()) continue;
        if (o->GetName() == nameOrPath && !o->IsDestroying()) return o;
        auto& kids = o->GetTransform().GetChildren();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->GetGameObject());
    }
    return nullptr;
}

std::vector<SceneObject*> World::RootObjects(int sceneHandle) const {
    std::vector<SceneObject*> out;
    for (SceneObject* r : m_roots)
        if (r->m_scene == sceneHandle) out.push_back(r);
    return out;
}

int World::CreateScene(std::string name) {
    // Handles count up from 1 and are not reused until Reset.
    const int h = m_nextScene++;
    m_scenes.push_back({h, std::move(name)});
    return h;
}

std::string World::SceneName(int handle) const {
    if (handle == kPersistentScene) return "DontDestroyOnLoad";
    for (auto& s : m_scenes)
        if (s.handle == handle) return s.name;
    return {};
}

bool World::SceneExists(int handle) const {
    // False for kPersistentScene, which has a name but no record in m_scenes.
    return std::any_of(m_scenes.begin(), m_scenes.end(), [handle](auto& s) { return s.handle == handle; });
}

std::vector<int> World::SceneHandles() const {
    std::vector<int> v;
    for (auto& s : m_scenes) v.push_back(s.handle);
    return v;
}

void World::UnloadScene(int handle) {
    // RootObjects returns a separate list, so DestroyNow can erase from m_roots during this loop.
    for (SceneObject* r : RootObjects(handle)) DestroyNow(r);
    std::erase_if(m_scenes, [handle](auto& s) { return s.handle == handle; });
}

void World::RunStarts() {
    static ScratchLists<Component*> s_batches;
    while (!m_pendingStart.empty()) {
        auto batch = s_batches.Take();
        // The queue is swapped out, so components queued by a Start go to a fresh list. The outer
        // loop then starts them in this same call.
        batch->swap(m_pendingStart);
        for (Component* c : *batch) {
            // A component can be queued twice if its object is deactivated during its OnEnable and
            // activated again later; m_started skips the second entry.
            if (!c || c->m_started) continue;
            if (!c->IsActiveAndEnabled()) continue;  // OnEnable queues it again later
            c->m_started = true;
            Ref<Component> alive(c);
            c->Start();
            // One that was disabled during Start stays out of the hook lists; its next activation
            // adds it directly, since m_started is set.
            if (alive && c->IsActiveAndEnabled()) AddRunning(c);
        }
    }
}

namespace {
// Each list holds only the running components that take its hook, so a pass touches a component
// only to call it. Components that join during the loop wait for the next frame; ones that
// leave leave an empty slot.
template <class Fn>
void ForEach(std::vector<Component*>& list, Fn fn) {
    // Slots are read by index because a component that joins during the loop can make the vector
    // reallocate.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = list[i]) fn(c);
}
}  // namespace

void World::RunFixedUpdate() {
    ForEach(m_hooks[0], [](Component* c) { c->FixedUpdate(); });
}

void World::RunUpdate() {
    ForEach(m_hooks[1], [](Component* c) { c->Update(); });
}

void World::RunLateUpdate() {
    ForEach(m_hooks[2], [](Component* c) { c->LateUpdate(); });
}

void World::RunGUI() {
    ForEach(m_hooks[3], [](Component* c) { c->OnGUI(); });
}

void World::FlushDestroys() {
    const float now = Time::GetTime();
    // Destroys may queue more destroys; loop until quiet.
    auto isDue = [now](const Pending& p) { return p.atTime <= now; };
    // At most 16 rounds run; destroys still queued after that stay for the next flush.
    for (int guard = 0; guard < 16; ++guard) {
        // Destroys waiting for their time sit in the list frame after frame: nothing to sort then.
        if (std::none_of(m_pendingDestroy.begin(), m_pendingDestroy.end(), isDue)) break;
        std::vector<Pending> due;
        std::vector<Pending> later;
        // Both lists keep the order of the requests. With now = 2.0, entries at -1, 2.5 and 1.9
        // split into -1, 1.9 and 2.5.
        for (auto& p : m_pendingDestroy) (p.atTime <= now ? due : later).push_back(std::move(p));
        // Swapped before anything is destroyed, so requests made by an OnDestroy join the member
        // list and not the one being walked.
        m_pendingDestroy.swap(later);
        if (due.empty()) break;
        for (auto& p : due) {
            // The Ref is empty when an earlier entry took the object along, as when a parent and
            // its child were both queued.
            if (SceneObject* o = p.obj.Get())
                DestroyNow(o);
            else if (Component* c = p.comp.Get())
                DestroyComponentNow(c);
        }
    }
    // This shrinks the lists, so it must not run inside a hook pass. After a, null, b is
    // compacted, b moves from index 2 to 1 and its m_hookIndex has to follow.
    if (m_liveDirty) {
        for (int k = 0; k < 4; ++k) {
            std::erase(m_hooks[k], nullptr);
            for (size_t i = 0; i < m_hooks[k].size(); ++i) m_hooks[k][i]->m_hookIndex[k] = static_cast<int>(i);
        }
        m_liveDirty = false;
    }
}

void World::Reset() {
    while (!m_roots.empty()) DestroyNow(m_roots.back());
    // DestroyNow has emptied the tree by now, including roots created by an OnDestroy on the way.
    // The rest returns to the state of a new World, except that the added and removed hooks stay
    // registered.
    m_objects.clear();
    for (auto& list : m_hooks) list.clear();
    m_runningCount = 0;
    m_pendingStart.clear();
    m_pendingDestroy.clear();
    m_holdDepth = 0;
    m_heldDestroys.clear();
    m_scenes.clear();
    m_scenes.push_back({0, "Untitled"});
    m_nextScene = 1;
    m_activeScene = 0;
    m_liveDirty = false;
}

}  // namespace wr
