#include "game/screens/ConfirmView.h"

#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/UIEventListener.h"
#include "game/app/App.h"
#include "game/app/MgrLevel.h"
#include "game/app/MgrPrefab.h"
#include "game/audio/MgrAudio.h"
#include "game/util/MgrTool.h"

namespace wr {

WR_REGISTER_COMPONENT(ConfirmView) {
    t.Field("closeButton", &ConfirmView::closeButton)
        .Field("trueButton", &ConfirmView::trueButton)
        .Field("_BackLevelName", &ConfirmView::_BackLevelName);
}

namespace {

/// Whether a confirmation other than `self` is open (and so the clock must stay stopped).
bool OtherConfirmationOpen(const SceneObject* self) {
    for (ConfirmView* v : World::Get().FindObjectsOfType<ConfirmView>(true))
        if (v->GetGameObject() != self) return true;
    return false;
}

}  // namespace

void ConfirmView::Start() {
    ViewBase::Start();
    Time::SetTimeScale(0);
    Ref<ConfirmView> self(this);
    if (SceneObject* no = closeButton.Get())
        UIEventListener::Get(no).onClick = [self](SceneObject* tapped) {
            if (ConfirmView* v = self.Get()) v->OnTap(tapped, false);
        };
    if (SceneObject* yes = trueButton.Get())
        UIEventListener::Get(yes).onClick = [self](SceneObject* tapped) {
            if (ConfirmView* v = self.Get()) v->OnTap(tapped, true);
        };
}

void ConfirmView::DetachButtons() {
    for (const Ref<SceneObject>& b : {closeButton, trueButton})
        if (SceneObject* o = b.Get())
            if (auto* l = o->GetComponent<UIEventListener>()) l->onClick = nullptr;
}

void ConfirmView::OnTap(SceneObject* tapped, bool leave) {
    if (MgrAudio* audio = App::Audio()) audio->PlayMult("button_press", 1, 1, false);
    MgrTool* tool = App::Tool();
    if (tool) tool->PressNudge(tapped, 0, true);
    DetachButtons();
    // The action outlives the view: the back key may close it in the meantime, and a "yes"
    // still leaves.
    Ref<SceneObject> view(GetGameObject());
    const std::string target = _BackLevelName;
    auto action = [view, target, leave] {
        if (leave || !OtherConfirmationOpen(view.Get())) Time::SetTimeScale(1);
        if (leave)
            if (MgrLevel* level = App::Level()) level->LoadScene(target, 0, SceneLoadType::LoadingCacheStreamFadeAsync);
        MgrPrefab::CloseView(view.Get());
    };
    if (tool)
        tool->DelayInvoke(kActionDelaySec, action, true);
    else
        action();
}

void ConfirmView::OnBackKeyClose() { Time::SetTimeScale(1); }

void ConfirmView::OnDestroy() {
    // However the view goes (a scene change, a test tearing down), the clock must not stay stopped.
    if (HasStarted() && !OtherConfirmationOpen(GetGameObject())) Time::SetTimeScale(1);
}

}  // namespace wr
