#include "game/util/SpriteAnim.h"

#include "engine/core/Log.h"

namespace wr {

WR_REGISTER_COMPONENT(SpriteAnim) {
    t.Field("sFormat", &SpriteAnim::sFormat)
        .Field("iStart", &SpriteAnim::iStart)
        .Field("iCount", &SpriteAnim::iCount)
        .Field("fWaitSecond", &SpriteAnim::fWaitSecond);
}

SpriteAnim::SpriteAnim() {
    wantsUpdate = false;
    wantsFixedUpdate = false;
    wantsLateUpdate = false;
}

void SpriteAnim::Awake() {
    m_sprite = GetComponent<UISprite>();
    m_number = iStart;
}

void SpriteAnim::OnEnable() {
    if (!m_sprite) m_sprite = GetComponent<UISprite>();
    if (m_sprite) m_sprite->SetEnabled(true);
    StartRoutine(Repeat());
}

void SpriteAnim::OnDisable() {
    if (m_sprite) m_sprite->SetEnabled(false);
    // One repeating call per activation: the next OnEnable starts a fresh one.
    StopAllRoutines();
}

Routine SpriteAnim::Repeat() {
    for (;;) {
        NextFrame();
        // A non-positive interval would spin within one frame; step once a frame instead.
        if (fWaitSecond > 0)
            co_await Wait::Seconds(fWaitSecond);
        else
            co_await Wait::NextFrame();
    }
}

void SpriteAnim::NextFrame() {
    if (m_number >= iStart + iCount) {
        m_number = iStart;
        if (iCount <= 0) return;  // nothing to show, and no endless wrap
    }
    if (!m_sprite) {
        ++m_number;
        return;
    }
    try {
        m_sprite->spriteName = fmt::format(fmt::runtime(sFormat), m_number / 10, m_number % 10);
    } catch (const std::exception& e) {
        Log::Warning("SpriteAnim {}: bad sFormat \"{}\": {}", GetName(), sFormat, e.what());
    }
    m_sprite->MakePixelPerfect();
    ++m_number;
}

}  // namespace wr
