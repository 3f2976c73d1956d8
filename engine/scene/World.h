#pragma once
// The world owns every scene object, runs the lifecycle hooks and the frame phases,
// and flushes adds and destroys at one point of the frame.

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace wr {

class World {
public:
    static World& Get();

    /// The scene of objects that survive scene changes.
    static constexpr int kPersistentScene = -1;

    /// Creates an active, empty object in the active scene (or under the parent).
    SceneObject* CreateObject(std::string name, Transform* parent = nullptr);

    /// Destroys at the end of the frame (or after delaySec of game time). Works on objects and components.
    void Destroy(Object* o, float delaySec = 0);
    /// Destroys at once; for scene teardown and tests. While a system holds immediate destroys
    /// (the physics world while it steps and delivers its events) the destroy waits for the release.
    void DestroyImmediate(Object* o);
    /// Holds DestroyImmediate calls until the matching release; holds nest.
    void HoldImmediateDestroys() { ++m_holdDepth; }
    /// Ends a hold; the outermost one runs the destroys that waited, in the order they were asked.
    void ReleaseImmediateDestroys();
    bool HasHeldDestroys() const { return !m_heldDestroys.empty(); }
    /// Runs the destroys that wait now, inside a hold (the physics world does, between deliveries).
    void DestroyHeldNow();
    /// Moves the object's root into the persistent scene.
    void DontDestroyOnLoad(SceneObject* o);
    /// Makes a root object part of the active scene (a root built elsewhere, then moved in).
    void MoveToActiveScene(SceneObject* root);

    /// The first active object with this name, or with this path ("Canvas/Panel").
    SceneObject* Find(std::string_view nameOrPath) const;
    std::vector<SceneObject*> RootObjects(int sceneHandle) const;
    const std::vector<SceneObject*>& AllRoots() const { return m_roots; }
    size_t ObjectCount() const { return m_objects.size(); }

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (SceneObject* r : m_roots)
            if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    /// As FindObjectsOfType, into `out` (emptied first), so that a caller may keep the list.
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        for (SceneObject* r : m_roots) r->CollectInChildren<T>(out, includeInactive);
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        FindObjectsOfType(out, includeInactive);
        return out;
    }

    // Scenes: a handle per loaded scene; new objects go to the active one.
    int CreateScene(std::string name);
    void SetActiveScene(int handle) { m_activeScene = handle; }
    int ActiveScene() const { return m_activeScene; }
    std::string SceneName(int handle) const;
    bool SceneExists(int handle) const;
    /// Destroys every object of the scene at once and forgets the scene.
    void UnloadScene(int handle);
    std::vector<int> SceneHandles() const;

    // Frame phases, called by the frame loop in this order.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void RunGUI();
    void FlushDestroys();

    /// Destroys everything, the persistent scene included (between tests, at exit).
    void Reset();

    /// Lifecycle hooks of components that a loader created with their fields already set.
    void AwakeLoaded(SceneObject* root);

    /// Called when a component is about to be destroyed, by other subsystems that index components.
    std::vector<std::function<void(Component*)>> componentRemovedHooks;
    std::vector<std::function<void(Component*)>> componentAddedHooks;

private:
    friend class SceneObject;
    friend class Component;
    World();

    void Register(SceneObject* o, std::unique_ptr<SceneObject> owned);
    void OnComponentAdded(Component* c, bool runLifecycle);
    void ActivateComponent(Component* c);
    void DeactivateComponent(Component* c);
    void OnActiveChanged(SceneObject* o, bool nowActive);
    void DestroyNow(SceneObject* o);
    void DestroyComponentNow(Component* c);
    void RemoveFromLive(Component* c);
    void AddRunning(Component* c);

    std::vector<std::unique_ptr<SceneObject>> m_objects;
    std::vector<SceneObject*> m_roots;
    // Running components (started, enabled, on an active object), one list per hook they take:
    // FixedUpdate, Update, LateUpdate, OnGUI. A component that leaves leaves an empty slot.
    std::vector<Component*> m_hooks[4];
    int m_runningCount = 0;
    std::vector<Component*> m_pendingStart;
    struct Pending {
        Ref<SceneObject> obj;
        Ref<Component> comp;
        float atTime;
    };
    std::vector<Pending> m_pendingDestroy;
    int m_holdDepth = 0;
    std::vector<Ref<Object>> m_heldDestroys;
    struct SceneRecord {
        int handle;
        std::string name;
    };
    std::vector<SceneRecord> m_scenes;
    int m_nextScene = 1;
    int m_activeScene = 0;
    bool m_liveDirty = false;
};

}  // namespace wr
