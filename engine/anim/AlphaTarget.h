#pragma once
// The alpha of whatever draws an object: its UI widget, else its UI panel, else its sprite
// renderer. Found once and kept; reads as invalid once that component is gone.

#include "engine/core/Object.h"

namespace wr {

class Component;
class SceneObject;

class AlphaTarget {
public:
    AlphaTarget() = default;
    static AlphaTarget Find(SceneObject* obj);

    bool IsValid() const { return static_cast<bool>(m_comp); }
    /// 1 when invalid.
    float Get() const;
    /// Does nothing when invalid.
    void Set(float alpha) const;

private:
    enum class Kind { None, Widget, Panel, SpriteRenderer };
    Ref<Component> m_comp;
    Kind m_kind = Kind::None;
};

}  // namespace wr
