/*
 * Switches a flame's sprite and animator on with Begin_HEffect and off again through End, which a
 * timed routine calls or a message can trigger.
 */
#include "game/drive/HEffectItem.h"

#include "engine/anim/Animator.h"
#include "engine/ui/UISprite.h"

namespace wr {

WR_REGISTER_COMPONENT(HEffectItem) { t.Message("Begin_HEffect", &HEffectItem::Begin_HEffect).Message("End", &HEffectItem::End); }

HEffectItem::HEffectItem() {
    wantsUpdate = false;
    wantsFixedUpdate = false;
    wantsLateUpdate = false;
}

void HEffectItem::Awake() {
    m_animator = GetComponent<Animator>();
    m_sprite = GetComponent<UISprite>();
    if (m_sprite) {
        // A depth of up to 9 becomes 1; 10 and above are kept.
        if (m_sprite->depth <= 9) m_sprite->depth = 1;
        m_sprite->SetEnabled(false);
    }
    if (m_animator) m_animator->SetEnabled(false);
}

void HEffectItem::Begin_HEffect() {
    if (m_sprite) m_sprite->SetEnabled(true);
    if (m_animator) m_animator->SetEnabled(true);
    // The earlier countdown must go first, or it would cut the new flame short: rockets at 0 s and
    // 1 s burn until 2.8 s.
    if (m_end) StopRoutine(m_end);
    m_end = StartRoutine(EndLater());
}

Routine HEffectItem::EndLater() {
    co_await Wait::Seconds(kBurnSec);
    m_end = 0;
    End();
}

void HEffectItem::End() {
    if (m_sprite) m_sprite->SetEnabled(false);
    if (m_animator) m_animator->SetEnabled(false);
}

bool HEffectItem::IsBurning() const { return m_sprite && m_sprite->IsEnabled(); }

}  // namespace wr
