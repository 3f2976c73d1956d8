#pragma once
// An object in a scene: a name, a tag, an active flag, a transform and its components.
// Objects are owned by the world; hold a Ref<SceneObject> to keep a safe link to one.

#include "engine/core/Object.h"
#include "engine/scene/Message.h"
#include "engine/scene/Transform.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wr {

class Component;
class AssetSource;

/// Where a loaded object came from, so that it can be copied by building it again.
struct ObjectOrigin {
    std::shared_ptr<const nlohmann::json> document;  ///< keeps the node alive
    const nlohmann::json* node = nullptr;
    std::string file;
    const AssetSource* source = nullptr;
};

class SceneObject : public Object {
public:
    explicit SceneObject(std::string name);
    ~SceneObject() override;

    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    Transform& GetTransform() { return m_transform; }
    const Transform& GetTransform() const { return m_transform; }

    const std::string& GetTag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view t) const { return m_tag == t; }
    int GetLayer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }

    bool IsActiveSelf() const { return m_activeSelf; }
    bool IsActiveInHierarchy() const { return m_activeInHierarchy; }
    /// False once destroyed, and for objects the world does not own yet.
    bool InWorld() const { return m_inWorld; }
    /// Activating runs Awake (first time) and OnEnable of the components that become live;
    /// deactivating runs OnDisable and stops their routines.
    void SetActive(bool on);

    /// The scene this object belongs to (its root's scene).
    int GetSceneHandle() const;

    /// Adds a component; Awake and OnEnable run at once when the object is active.
    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponentRaw(std::make_unique<T>()));
    }
    Component* AddComponentByName(std::string_view typeName);
    Component* AddComponentRaw(std::unique_ptr<Component> c);

    template <class T>
    T* GetComponent() const {
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !t->IsDestroying()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !t->IsDestroying()) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : m_transform.GetChildren())
            if (T* t = c->GetGameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &m_transform; t; t = t->GetParent())
            if (T* c = t->GetGameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    Component* GetComponentByName(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& GetAllComponents() const { return m_components; }

    /// Calls the named handler on every component of this object that has one.
    void SendMessage(const std::string& msg, const MessageArg& arg = {});
    /// The same on this object and every active descendant.
    void BroadcastMessage(const std::string& msg, const MessageArg& arg = {});

    /// Finds a descendant by path ("Panel/Button").
    SceneObject* FindChild(std::string_view path) const;
    /// The path from the root, for messages ("Canvas/Panel/Button").
    std::string Path() const;

private:
    friend class World;
    friend class Transform;
    friend class ObjectLoader;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !m_activeInHierarchy) return;
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !t->IsDestroying()) out.push_back(t);
        for (Transform* c : m_transform.GetChildren()) c->GetGameObject()->CollectInChildren<T>(out, includeInactive);
    }
    void OnParentChanged();
    void RefreshActiveInHierarchy();

    std::string m_name;
    Transform m_transform;
    std::vector<std::unique_ptr<Component>> m_components;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    int m_scene = 0;  // meaningful on roots
    bool m_inWorld = false;
    std::shared_ptr<ObjectOrigin> m_origin;

public:
    const ObjectOrigin* Origin() const { return m_origin.get(); }
    void SetOrigin(std::shared_ptr<ObjectOrigin> o) { m_origin = std::move(o); }
};

}  // namespace wr
