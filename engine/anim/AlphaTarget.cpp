/*
 * Picks the one component that carries an object's alpha, then reads and writes that component's
 * own field. Find stores the component together with a kind tag, and Get and Set choose their
 * static_cast by that tag, so the two must be set as a pair. Both look the component up again at
 * each call, as it may have gone since.
 */
#include "engine/anim/AlphaTarget.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIWidget.h"

namespace wr {

AlphaTarget AlphaTarget::Find(SceneObject* obj) {
    AlphaTarget t;
    if (!obj) return t;
    // The order decides: an object with both a widget and a panel has only the widget's alpha
    // changed.
    if (auto* w = obj->GetComponent<UIWidget>()) {
        t.m_comp = w;
        t.m_kind = Kind::Widget;
    } else if (auto* p = obj->GetComponent<UIPanel>()) {
        t.m_comp = p;
        t.m_kind = Kind::Panel;
    } else if (auto* s = obj->GetComponent<SpriteRenderer>()) {
        t.m_comp = s;
        t.m_kind = Kind::SpriteRenderer;
    }
    return t;
}

float AlphaTarget::Get() const {
    Component* c = m_comp.Get();
    if (!c) return 1;
    switch (m_kind) {
        case Kind::Widget:
            return static_cast<UIWidget*>(c)->alpha;
        case Kind::Panel:
            return static_cast<UIPanel*>(c)->alpha;
        case Kind::SpriteRenderer:
            return static_cast<SpriteRenderer*>(c)->color.a;
        case Kind::None:
            break;
    }
    return 1;
}

void AlphaTarget::Set(float alpha) const {
    Component* c = m_comp.Get();
    if (!c) return;
    switch (m_kind) {
        case Kind::Widget:
            static_cast<UIWidget*>(c)->alpha = alpha;
            break;
        case Kind::Panel:
            static_cast<UIPanel*>(c)->alpha = alpha;
            break;
        case Kind::SpriteRenderer:
            static_cast<SpriteRenderer*>(c)->color.a = alpha;
            break;
        case Kind::None:
            break;
    }
}

}  // namespace wr
