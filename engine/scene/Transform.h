#pragma once
// Position, z rotation and scale of a scene object, relative to its parent.

#include "engine/core/Math.h"

#include <string_view>
#include <vector>

namespace wr {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject* owner) : m_owner(owner) {}

    SceneObject* GetGameObject() const { return m_owner; }

    Vec3 GetLocalPosition() const { return m_localPosition; }
    void SetLocalPosition(Vec3 p) { m_localPosition = p; }
    /// Z rotation relative to the parent, in degrees.
    float GetLocalRotationDeg() const { return m_localRotationDeg; }
    void SetLocalRotationDeg(float deg) { m_localRotationDeg = deg; }
    Vec3 GetLocalScale() const { return m_localScale; }
    void SetLocalScale(Vec3 s) { m_localScale = s; }

    /// World-space values through the parent chain.
    Vec3 GetPosition() const;
    void SetPosition(Vec3 world);
    float GetRotationDeg() const;
    void SetRotationDeg(float worldDeg);
    Vec3 GetLossyScale() const;

    /// Local-to-world matrix of the xy plane.
    Affine2 LocalToWorld() const;
    Affine2 WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vec2 TransformPoint(Vec2 local) const { return LocalToWorld().Apply(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return WorldToLocal().Apply(world); }
    Vec2 TransformDirection(Vec2 v) const;
    /// The object's own x and y axes in world space (rotation only).
    Vec2 GetRight() const;
    Vec2 GetUp() const;

    Transform* GetParent() const { return m_parent; }
    /// Reparents; with worldPositionStays the world position, rotation and scale are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int GetChildCount() const { return static_cast<int>(m_children.size()); }
    Transform* GetChild(int i) const;
    const std::vector<Transform*>& GetChildren() const { return m_children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    /// Finds a descendant by a path of names separated by '/' (active or not).
    Transform* Find(std::string_view path) const;
    Transform* GetRoot() const;
    bool IsChildOf(const Transform* other) const;

private:
    friend class SceneObject;
    friend class World;
    SceneObject* m_owner;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    Vec3 m_localPosition{};
    float m_localRotationDeg = 0;
    Vec3 m_localScale{1, 1, 1};
};

}  // namespace wr
