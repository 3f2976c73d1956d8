/*
 * Start lays the button out for its side, and m_busy decides whether a tap counts. The flag begins
 * set; Start and each accepted tap ask ClearBusyAfter to drop it later through MgrTool. OnClick
 * sets it again before giving feedback and running the action, so quick repeated taps act once.
 */
#include "game/screens/AppUIButton.h"

#include "engine/physics/Collider2D.h"
#include "game/app/App.h"
#include "game/app/MgrLevel.h"
#include "game/audio/MgrAudio.h"
#include "game/util/Detection.h"
#include "game/util/MgrTool.h"

namespace wr {

WR_REGISTER_COMPONENT(AppUIButton) {
    t.Field("_Side", &AppUIButton::_Side)
        .Field("back", &AppUIButton::back)
        .Field("_NextLevel", &AppUIButton::_NextLevel)
        .Field("_Event", &AppUIButton::_Event);
}

void AppUIButton::Start() {
    m_collider = GetComponent<Collider2D>();
    Collider2D* collider = m_collider.Get();
    SceneObject* graphic = back.Get();
    switch (_Side) {
        case ButtonSide::TopRight:
            // The object's origin is the screen corner, so the inset points inwards: {-57, -57}
            // here, and {57, -57} for the left corner.
            if (collider) collider->offset = {-kInset, -kInset};
            GetTransform().SetLocalPosition({0, 0, 0});
            if (graphic) graphic->GetTransform().SetLocalPosition({-kInset, -kInset, 0});
            Detection::IfWideScreen([this] { GetTransform().SetLocalPosition({-50, 0, 0}); });
            break;
        case ButtonSide::TopLeft:
            if (collider) collider->offset = {kInset, -kInset};
            Detection::AdjustForWideScreen(GetGameObject(), DetectionType::Home);
            if (graphic) graphic->GetTransform().SetLocalPosition({kInset, -kInset, 0});
            break;
    }
    ClearBusyAfter(kStartBusySec);
}

void AppUIButton::ClearBusyAfter(float seconds) {
    // The button may be destroyed before the delay ends, so the callback holds a Ref and checks it
    // instead of capturing this.
    Ref<AppUIButton> self(this);
    if (MgrTool* tool = App::Tool())
        tool->DelayInvoke(seconds, [self] {
            if (AppUIButton* b = self.Get()) b->m_busy = false;
        });
}

void AppUIButton::OnClick() {
    if (m_busy) return;
    m_busy = true;
    ClearBusyAfter(kTapBusySec);
    if (MgrTool* tool = App::Tool()) tool->PressPulse(back.Get(), 0, true);
    if (MgrAudio* audio = App::Audio()) audio->Play("button_press", false, 1, 1);
    if (_Event.HasAny())
        _Event.Execute();
    else if (MgrLevel* level = App::Level())
        level->LoadScene(_NextLevel, 0.5f, SceneLoadType::LoadingCacheStreamFadeAsync);
}

}  // namespace wr
