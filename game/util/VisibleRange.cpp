#include "game/util/VisibleRange.h"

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
    return d && d->isVisible();
}

void VisibleRange::Rename(bool visible) { gameObject()->SetName((visible ? "( 0 0 )   " : "( -  - )   ") + m_name); }

void VisibleRange::Start() {
    m_name = gameObject()->GetName();
    if (!_Target) {
        Log::Warning("target is null ");
        return;
    }
    m_offset = _Target->transform().position() - transform().position();
    const bool visible = RendererVisible();
    if (!visible) _Target->SetActive(false);
    Rename(visible);
}

void VisibleRange::OnBecameVisible() {
    if (_Target) _Target->SetActive(true);
    if (HasStarted()) Rename(true);
}

void VisibleRange::OnBecameInvisible() {
    if (_Target) _Target->SetActive(false);
    if (HasStarted()) Rename(false);
}

void VisibleRange::Update() {
    if (isFollow && _Target) transform().SetPosition(_Target->transform().position() - m_offset);
}

}  // namespace wr
