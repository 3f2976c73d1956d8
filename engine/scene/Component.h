#pragma once
// A component: public fields set by scene files, lifecycle hooks called by the world.
// Hook order of one life: Awake, OnEnable, Start, then per frame FixedUpdate / Update /
// LateUpdate, and at the end OnDisable, OnDestroy.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Pool.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Message.h"
#include "engine/scene/TypeRegistry.h"

#include <string>
#include <vector>

namespace wr {

class SceneObject;
class Transform;
struct Collision2D;
class Collider2D;

class Component : public Object {
public:
    using Super = Component;
    static constexpr const char* kTypeName = "Component";
    virtual const char* TypeName() const { return kTypeName; }
    /// Bits of the per-frame hooks the type overrides (FixedUpdate 1, Update 2, LateUpdate 4,
    /// OnGUI 8); WR_COMPONENT works it out, so a frame pass walks only the components it calls.
    virtual unsigned OverriddenHooks() const { return 15u; }
    const TypeInfo* GetTypeInfo() const { return TypeRegistry::Instance().Find(TypeName()); }

    Component() = default;
    ~Component() override;

    // Components come from a pool so that the ones the frame walks lie close together.
    static void* operator new(std::size_t size) { return pool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) { pool::Free(p, size); }

    SceneObject* GetGameObject() const { return m_object; }
    Transform& GetTransform() const;
    const std::string& GetName() const;

    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool on);
    /// Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return m_started; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    /// Starts a routine owned by this component; it runs at once until its first wait.
    RoutineHandle StartRoutine(Routine r);
    void StopRoutine(RoutineHandle h);
    void StopAllRoutines();

    void SendMessage(const std::string& msg, const MessageArg& arg = {}) const;
    void BroadcastMessage(const std::string& msg, const MessageArg& arg = {}) const;

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// The immediate-mode pass, called twice a frame after the scene is drawn (layout, repaint).
    virtual void OnGUI() {}

    // Physics notifications, delivered after the step that caused them.
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionStay2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D*) {}
    virtual void OnTriggerStay2D(Collider2D*) {}
    virtual void OnTriggerExit2D(Collider2D*) {}

    // Visibility notifications from renderers on the same object.
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}

    /// The build-time check: appends a line for each asset its fields name that does not exist
    /// (a sprite its atlas lacks, an animation clip). Fields are set; the component is not awake.
    virtual void CheckAssets(std::vector<std::string>& /*problems*/) const {}

    // UI events on the object's collider.
    virtual void OnPress(bool /*isDown*/) {}
    virtual void OnClick() {}
    virtual void OnDrag(Vec2 /*deltaPixels*/) {}

private:
    friend class World;
    friend class SceneObject;
    // Small fields first: they share the base's tail, so a derived component's own fields
    // start within the cache line of its vtable pointer.
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_onEnableCalled = false;

public:
    /// Which hooks the world calls every frame; set in a constructor to opt out. A hook the type
    /// does not override is never called, whatever these say (except OnGUI, which is opt-in).
    bool wantsUpdate = true;
    bool wantsFixedUpdate = true;
    bool wantsLateUpdate = true;
    bool wantsGUI = false;

private:
    int m_liveIndex = -1;                // running: started, enabled, on an active object
    int m_hookIndex[4]{-1, -1, -1, -1};  // slot in each of the world's hook lists
    SceneObject* m_object = nullptr;
    std::unique_ptr<std::vector<RoutineHandle>> m_routines;
};

}  // namespace wr

#include "engine/scene/SceneObject.h"

namespace wr {
template <class T>
T* Component::GetComponent() const {
    return m_object->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_object->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return m_object->GetComponentInParent<T>();
}
}  // namespace wr
