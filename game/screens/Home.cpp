/*
 * Two flags steer this one-shot button. m_busy blocks input for a while after Start and after each
 * accepted tap, until the ClearBusyAfter callback drops it. m_armed falls on the first accepted
 * tap and is not set again here, so OnClick swaps the looks and runs the action once, while
 * OnPress keeps scaling whichever look is showing.
 */
#include "game/screens/Home.h"

#include "engine/tween/TweenAlpha.h"
#include "engine/tween/TweenScale.h"
#include "game/app/App.h"
#include "game/app/MgrLevel.h"
#include "game/audio/MgrAudio.h"
#include "game/util/Detection.h"
#include "game/util/MgrTool.h"

namespace wr {

WR_REGISTER_COMPONENT(Home) {
    t.Field("_LockSprite", &Home::_LockSprite)
        .Field("_UnlockSprite", &Home::_UnlockSprite)
        .Field("_NextLevel", &Home::_NextLevel)
        .Field("_Event", &Home::_Event);
}

void Home::Start() {
    if (SceneObject* open = _UnlockSprite.Get()) open->GetTransform().SetLocalScale({0, 0, 0});
    Detection::AdjustForWideScreen(GetGameObject(), DetectionType::Home);
    ClearBusyAfter(kStartBusySec);
}

void Home::ClearBusyAfter(float seconds) {
    Ref<Home> self(this);
    if (MgrTool* tool = App::Tool())
        tool->DelayInvoke(seconds, [self] {
            if (Home* h = self.Get()) h->m_busy = false;
        });
}

void Home::OnPress(bool isDown) {
    // While busy, no press tween starts that would compete with the opening tweens on the same
    // sprite.
    if (m_busy) return;
    SceneObject* look = (m_armed ? _LockSprite : _UnlockSprite).Get();
    if (!look) return;
    const float s = isDown ? 1.2f : 1.0f;
    TweenScale::Begin(look, 0.2f, {s, s, 1});
}

void Home::OnClick() {
    if (m_busy) return;
    m_busy = true;
    ClearBusyAfter(kTapBusySec);
    if (!m_armed) return;
    // Cleared before the action runs, so a later tap stops at the check above and cannot start a
    // second scene load.
    m_armed = false;

    if (SceneObject* open = _UnlockSprite.Get()) {
        open->SetActive(true);
        TweenScale::Begin(open, 0.3f, {1, 1, 1});
        TweenAlpha::Begin(open, 0.3f, 1);
    }
    if (SceneObject* shut = _LockSprite.Get()) {
        TweenScale::Begin(shut, 0.3f, {0, 0, 1});
        TweenAlpha::Begin(shut, 0.3f, 0);
    }
    if (MgrTool* tool = App::Tool()) tool->PressBounce(_UnlockSprite.Get(), 0.3f, false);
    if (MgrAudio* audio = App::Audio()) audio->Play("button_press", false, 1, 1);

    if (_Event.HasAny())
        _Event.Execute();
    else if (MgrLevel* level = App::Level())
        level->LoadScene(_NextLevel, 0.5f, SceneLoadType::LoadingCacheStreamFadeAsync);
}

}  // namespace wr
