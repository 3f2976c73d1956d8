#pragma once
// The sprite name of whatever draws an object: its UI sprite, else its sprite renderer.
// Found once and kept; reads as invalid once that component is gone.

#include "engine/core/Object.h"

#include <string>

namespace wr {

class Component;
class SceneObject;

class SpriteTarget {
public:
    SpriteTarget() = default;
    static SpriteTarget Find(SceneObject* obj);

    bool IsValid() const { return static_cast<bool>(m_comp); }
    /// Empty when invalid.
    const std::string& Get() const;
    /// Shows the named sprite of the same atlas; does nothing when invalid.
    void Set(const std::string& spriteName) const;

private:
    enum class Kind { None, UISprite, SpriteRenderer };
    Ref<Component> m_comp;
    Kind m_kind = Kind::None;
};

}  // namespace wr
