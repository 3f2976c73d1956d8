#include "engine/anim/SpriteTarget.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/ui/UISprite.h"

namespace wr {

SpriteTarget SpriteTarget::Find(SceneObject* obj) {
    SpriteTarget t;
    if (!obj) return t;
    if (auto* s = obj->GetComponent<UISprite>()) {
        t.m_comp = s;
        t.m_kind = Kind::UISprite;
    } else if (auto* r = obj->GetComponent<SpriteRenderer>()) {
        t.m_comp = r;
        t.m_kind = Kind::SpriteRenderer;
    }
    return t;
}

const std::string& SpriteTarget::Get() const {
    // A reference: a clip compares the name every frame, and a copy of a long name allocates.
    static const std::string kNone;
    Component* c = m_comp.Get();
    if (!c) return kNone;
    return m_kind == Kind::UISprite ? static_cast<UISprite*>(c)->spriteName : static_cast<SpriteRenderer*>(c)->spriteName;
}

void SpriteTarget::Set(const std::string& spriteName) const {
    // The name is taken as it is; a name missing from the atlas is reported by the sprite when drawn.
    Component* c = m_comp.Get();
    if (!c) return;
    if (m_kind == Kind::UISprite)
        static_cast<UISprite*>(c)->spriteName = spriteName;
    else
        static_cast<SpriteRenderer*>(c)->spriteName = spriteName;
}

}  // namespace wr
