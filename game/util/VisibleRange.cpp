/*
 * Mirrors the renderer's visibility onto the target's active state and onto this object's name.
 * Start records the name and the offset and settles the first state, the visibility callbacks
 * handle later changes, and Update keeps the offset while following is on.
 */
#include "game/util/VisibleRange.h"

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/render/Drawable.h"

namespace wr {

WR_REGISTER_COMPONENT(VisibleRange) { t.Field("_Target", &VisibleRange::_Target).Field("isFollow", &VisibleRange::isFollow); }

VisibleRange::VisibleRange() {
    wantsFixedUpdate = false;
    wantsLateUpdate = false;
}

bool VisibleRange::RendererVisible() const {
    const Drawable* d = GetComponent<Drawable>();
    return d && d->IsVisible();
}

void VisibleRange::Rename(bool visible) { GetGameObject()->SetName((visible ? "( 0 0 )   " : "( -  - )   ") + m_name); }

void VisibleRange::Start() {
    // Kept without a prefix, because Rename builds each label from it and prefixes would otherwise
    // pile up.
    m_name = GetGameObject()->GetName();
    WR_FAIL_IF(!_Target, "target is null ");
    m_offset = _Target->GetTransform().GetPosition() - GetTransform().GetPosition();
    const bool visible = RendererVisible();
    if (!visible) _Target->SetActive(false);
    Rename(visible);
}

void VisibleRange::OnBecameVisible() {
    if (_Target) _Target->SetActive(true);
    // Before Start m_name is still empty, and a rename would lose the object's real name.
    if (HasStarted()) Rename(true);
}

void VisibleRange::OnBecameInvisible() {
    if (_Target) _Target->SetActive(false);
    if (HasStarted()) Rename(false);
}

void VisibleRange::Update() {
    if (isFollow && _Target) GetTransform().SetPosition(_Target->GetTransform().GetPosition() - m_offset);
}

}  // namespace wr
