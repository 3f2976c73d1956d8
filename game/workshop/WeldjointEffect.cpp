/*
 * Plays numbered sprite frames in a loop once the begin message arrives, with a sound and a timed
 * end. Awake finds the sprite and hides it, weldjointEffectBegin shows it and starts the Frames
 * routine, and that routine advances the counter that Awake set to iStart.
 */
#include "game/workshop/WeldjointEffect.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/UISprite.h"
#include "game/app/App.h"
#include "game/audio/MgrAudio.h"

namespace wr {

WR_REGISTER_COMPONENT(WeldjointEffect) {
    t.Field("sFormat", &WeldjointEffect::sFormat)
        .Field("iStart", &WeldjointEffect::iStart)
        .Field("iCount", &WeldjointEffect::iCount)
        .Field("fWaitSecond", &WeldjointEffect::fWaitSecond)
        .Field("continueTime", &WeldjointEffect::continueTime)
        .Message("weldjointEffectBegin", &WeldjointEffect::weldjointEffectBegin);
}

void WeldjointEffect::Awake() {
    m_sprite = GetComponent<UISprite>();
    if (m_sprite) {
        m_sprite->depth += 300;
        m_sprite->SetEnabled(false);
    }
    Frame = iStart;
}

void WeldjointEffect::weldjointEffectBegin() {
    // An outline welds once; its effect object is on its way out after the first time.
    if (m_begun) return;
    m_begun = true;
    if (MgrAudio* audio = App::Audio()) audio->Play("welding", false, 1, 1);
    if (m_sprite) m_sprite->SetEnabled(true);
    // Frames has no last pass of its own, so the timed destruction below is what bounds the
    // effect.
    StartRoutine(Frames());
    World::Get().Destroy(GetGameObject(), continueTime);
}

Routine WeldjointEffect::Frames() {
    for (;;) {
        if (Frame < iCount + iStart) {
            std::string name;
            try {
                // Frame 7 gives the digits 0 and 7, so the default pattern yields name07.
                name = fmt::format(fmt::runtime(sFormat), Frame / 10, Frame % 10);
            } catch (const fmt::format_error& e) {
                Log::Error("{}: bad frame pattern \"{}\": {}", GetGameObject()->Path(), sFormat, e.what());
                co_return;
            }
            if (m_sprite) {
                m_sprite->SetSprite(name);
                m_sprite->MakePixelPerfect();
            }
            ++Frame;
        } else {
            // This pass only rewinds and then waits, so the last picture stays up for two
            // intervals.
            Frame = iStart;
        }
        co_await Wait::Seconds(fWaitSecond);
    }
}

}  // namespace wr
