/*
 * Keeps position, rotation and scale relative to the parent and works out world values by walking
 * up m_parent on each call; nothing is cached. The world setters undo the parent's share and store
 * local values. The tree is held twice, as m_parent and as the parent's m_children, and SetParent
 * changes both together before telling the owner. The xy plane goes through matrices, while z is
 * carried separately.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace wr {

Affine2 Transform::LocalToWorld() const {
    Affine2 m = Affine2::Trs(m_localPosition.GetXY(), m_localRotationDeg, {m_localScale.x, m_localScale.y});
    // Each ancestor is multiplied on the left, so a point passes through the object's own
    // transform first and the root's last.
    for (const Transform* p = m_parent; p; p = p->m_parent)
        m = Affine2::Trs(p->m_localPosition.GetXY(), p->m_localRotationDeg, {p->m_localScale.x, p->m_localScale.y}) * m;
    return m;
}

Vec3 Transform::GetPosition() const {
    Vec2 xy = m_parent ? m_parent->TransformPoint(m_localPosition.GetXY()) : m_localPosition.GetXY();
    float z = m_localPosition.z;
    // With local z 2 under a parent at z 10 with z scale 3, this gives 10 + 2 * 3 = 16.
    for (const Transform* p = m_parent; p; p = p->m_parent) z = p->m_localPosition.z + z * p->m_localScale.z;
    return {xy.x, xy.y, z};
}

void Transform::SetPosition(Vec3 world) {
    if (!m_parent) {
        m_localPosition = world;
        return;
    }
    Vec2 xy = m_parent->InverseTransformPoint(world.GetXY());
    float pz = m_parent->GetPosition().z;
    float sz = m_parent->GetLossyScale().z;
    // The reverse of GetPosition: (16 - 10) / 3 = 2. Under a zero z scale no local value can reach
    // the wanted depth, so 0 is stored.
    m_localPosition = {xy.x, xy.y, sz != 0 ? (world.z - pz) / sz : 0};
}

float Transform::GetRotationDeg() const {
    float r = m_localRotationDeg;
    // The sum is not wrapped: 270 under a parent at 180 gives 450.
    for (const Transform* p = m_parent; p; p = p->m_parent) r += p->m_localRotationDeg;
    return r;
}

void Transform::SetRotationDeg(float worldDeg) { m_localRotationDeg = worldDeg - (m_parent ? m_parent->GetRotationDeg() : 0.0f); }

Vec3 Transform::GetLossyScale() const {
    Vec3 s = m_localScale;
    for (const Transform* p = m_parent; p; p = p->m_parent) s = Vec3::Scale(s, p->m_localScale);
    return s;
}

Vec2 Transform::TransformDirection(Vec2 v) const {
    const float r = GetRotationDeg() * kDeg2Rad;
    const float c = std::cos(r), s = std::sin(r);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

Vec2 Transform::GetRight() const { return TransformDirection({1, 0}); }
Vec2 Transform::GetUp() const { return TransformDirection({0, 1}); }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent || parent == this) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    Vec3 wp{};
    float wr = 0;
    Vec3 ws{};
    // World values must be read while the old parent is still linked; the setters below then work
    // against the new one.
    if (worldPositionStays) {
        wp = GetPosition();
        wr = GetRotationDeg();
        ws = GetLossyScale();
    }
    if (m_parent) std::erase(m_parent->m_children, this);
    m_parent = parent;
    if (parent) parent->m_children.push_back(this);
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotationDeg(wr);
        Vec3 ps = parent ? parent->GetLossyScale() : Vec3{1, 1, 1};
        // A world scale of 6 under a parent scale of 3 becomes a local 2. A zero parent scale
        // gives 0 instead of a division by zero.
        auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
        m_localScale = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    }
    // Comes last because it may run activation hooks, which should find the links and local values
    // settled.
    m_owner->OnParentChanged();
}

Transform* Transform::GetChild(int i) const {
    return (i >= 0 && i < GetChildCount()) ? m_children[static_cast<size_t>(i)] : nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!m_parent) return 0;
    auto& v = m_parent->m_children;
    return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!m_parent) return;
    auto& v = m_parent->m_children;
    std::erase(v, this);
    // Clamped after the removal, so the index counts among the other siblings. Moving A to 2 in A,
    // B, C leaves B, C, and inserting at 2 gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, const_cast<Transform*>(this));
}

void Transform::SetAsLastSibling() {
    if (m_parent) SetSiblingIndex(static_cast<int>(m_parent->m_children.size()));
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Empty parts are skipped, so "/Panel//Button" equals "Panel/Button", and an empty path
        // returns this transform itself.
        if (part.empty()) continue;
        const Transform* next = nullptr;
        // The first child with the name is taken and no other is tried later, so with two children
        // called "Panel" only the first is searched.
        for (Transform* c : cur->m_children)
            if (c->m_owner->GetName() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::GetRoot() const {
    const Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return const_cast<Transform*>(t);
}

// An object counts as a child of itself here.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == other) return true;
    return false;
}

}  // namespace wr
