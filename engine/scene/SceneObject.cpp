/*
 * Carries active state, parent changes, components and messages through the object tree.
 * Transform::SetParent ends in OnParentChanged, which updates the world's list of roots and then,
 * like SetActive, runs RefreshActiveInHierarchy. The world is told of a change only when the
 * object it starts from is in the world. Hooks and message handlers may alter the tree or destroy
 * objects, so the loops that call them hold Ref entries and test each before use.
 */
#include "engine/scene/SceneObject.h"

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/ScratchLists.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace wr {

SceneObject::SceneObject(std::string name) : m_transform(this) { m_name = std::move(name); }

// Defined here because destroying the unique_ptr<Component> entries needs the full type, which the
// header only forward-declares.
SceneObject::~SceneObject() = default;

int SceneObject::GetSceneHandle() const { return m_transform.GetRoot()->GetGameObject()->m_scene; }

void SceneObject::SetActive(bool on) {
    if (m_activeSelf == on) return;
    m_activeSelf = on;
    RefreshActiveInHierarchy();
}

void SceneObject::RefreshActiveInHierarchy() {
    // The whole subtree takes its new state first, so hooks see a consistent tree; then the
    // hooks run parent first.
    static ScratchLists<Ref<SceneObject>> s_changed;
    static ScratchLists<SceneObject*> s_stacks;
    auto changed = s_changed.Take();
    auto stack = s_stacks.Take();
    stack->push_back(this);
    while (!stack->empty()) {
        SceneObject* o = stack->back();
        stack->pop_back();
        const Transform* p = o->m_transform.GetParent();
        const bool now = o->m_activeSelf && (!p || p->GetGameObject()->m_activeInHierarchy);
        // An unchanged object ends the walk on its branch, since its descendants depend on what
        // lies above only through this flag. Switching on a child of an inactive parent gives now
        // = false, the value it had, so no hook runs.
        if (now == o->m_activeInHierarchy) continue;
        o->m_activeInHierarchy = now;
        changed->emplace_back(o);
        auto& kids = o->m_transform.GetChildren();
        // Pushed in reverse so that the first child is popped, and later notified, first.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack->push_back((*it)->GetGameObject());
    }
    if (!m_inWorld) return;
    // The flag is read at the moment of the call: if an earlier hook toggled the object again, the
    // world gets its present state.
    for (auto& r : *changed)
        if (SceneObject* o = r.Get()) World::Get().OnActiveChanged(o, o->m_activeInHierarchy);
}

void SceneObject::OnParentChanged() {
    World& w = World::Get();
    if (m_inWorld) {
        auto& roots = w.m_roots;
        if (m_transform.GetParent()) {
            std::erase(roots, this);
        } else if (std::find(roots.begin(), roots.end(), this) == roots.end()) {
            roots.push_back(this);
            // An object that becomes a root joins the active scene, whichever scene its former
            // root belonged to.
            m_scene = w.ActiveScene();
        }
    }
    RefreshActiveInHierarchy();
}

Component* SceneObject::AddComponentRaw(std::unique_ptr<Component> c) {
    if (!c) return nullptr;
    Component* raw = c.get();
    // The owner must be set before the world is told, because Awake and OnEnable may run inside
    // that call.
    raw->m_object = this;
    m_components.push_back(std::move(c));
    if (m_inWorld) World::Get().OnComponentAdded(raw, true);
    return raw;
}

Component* SceneObject::AddComponentByName(std::string_view typeName) {
    const TypeInfo* t = TypeRegistry::Instance().Find(typeName);
    WR_ERROR_IF_V(!t || !t->create, nullptr, "no component type named {}", typeName);
    return AddComponentRaw(t->create());
}

Component* SceneObject::GetComponentByName(std::string_view typeName) const {
    for (auto& c : m_components) {
        if (c->IsDestroying()) continue;
        if (const TypeInfo* t = c->GetTypeInfo(); t ? t->IsA(typeName) : typeName == c->TypeName()) return c.get();
    }
    return nullptr;
}

void SceneObject::SendMessage(const std::string& msg, const MessageArg& arg) {
    // Handlers may add components; call over a snapshot.
    static ScratchLists<Ref<Component>> s_snapshots;
    auto snapshot = s_snapshots.Take();
    // A component added by a handler misses this message, and one destroyed by a handler is
    // skipped. Inactive objects are served too; only BroadcastMessage tests the active flag.
    for (auto& c : m_components) snapshot->emplace_back(c.get());
    for (auto& r : *snapshot) {
        Component* c = r.Get();
        if (!c || c->IsDestroying()) continue;
        const TypeInfo* t = c->GetTypeInfo();
        if (!t) continue;
        if (const MessageHandler* h = t->FindMessage(msg)) (*h)(*c, arg);
    }
}

void SceneObject::BroadcastMessage(const std::string& msg, const MessageArg& arg) {
    if (!m_activeInHierarchy) return;
    Ref<SceneObject> self(this);
    SendMessage(msg, arg);
    if (!self) return;
    // Listed after this object's own handlers have run, so children they added are included. The
    // Refs cover a child destroyed by a sibling's handler.
    std::vector<Ref<SceneObject>> kids;
    for (Transform* c : m_transform.GetChildren()) kids.emplace_back(c->GetGameObject());
    for (auto& k : kids)
        if (k) k->BroadcastMessage(msg, arg);
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
    Transform* t = m_transform.Find(path);
    return t ? t->GetGameObject() : nullptr;
}

std::string SceneObject::Path() const {
    std::string p = m_name;
    for (const Transform* t = m_transform.GetParent(); t; t = t->GetParent()) p = t->GetGameObject()->GetName() + "/" + p;
    return p;
}

}  // namespace wr
