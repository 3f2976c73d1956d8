/*
 * Sets up the title screen and handles its one action. Start begins the looping music, shows the
 * title for the current language and, for Chinese, queues the appearance steps on MgrTool. OnPlay
 * works once: it removes the button's pulse, gives sound and bounce, and asks MgrLevel for the
 * selection scene. Each manager is tested for null, so a missing one skips just its own part.
 */
#include "game/screens/TitleView.h"

#include "engine/anim/Animator.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenScale.h"
#include "game/app/App.h"
#include "game/app/MgrLanguage.h"
#include "game/app/MgrLevel.h"
#include "game/audio/MgrAudio.h"
#include "game/util/MgrTool.h"

namespace wr {

WR_REGISTER_COMPONENT(TitleView) {
    t.Field("Play", &TitleView::Play)
        .Field("_TitleEn", &TitleView::_TitleEn)
        .Field("_TitleCn", &TitleView::_TitleCn)
        .Field("_TitlePartA", &TitleView::_TitlePartA)
        .Field("_TitlePartB", &TitleView::_TitlePartB)
        .Field("_TitlePartC", &TitleView::_TitlePartC)
        .Field("_Wheel", &TitleView::_Wheel)
        .Message("OnPlay", &TitleView::OnPlay);
}

namespace {

void Appear(const Ref<SceneObject>& part) {
    SceneObject* o = part.Get();
    if (!o) return;
    if (Animator* a = o->GetComponent<Animator>()) a->Play("Appear");
}

void SetActive(const Ref<SceneObject>& o, bool on) {
    if (SceneObject* obj = o.Get()) obj->SetActive(on);
}

}  // namespace

void TitleView::Start() {
    if (MgrAudio* audio = App::Audio()) audio->Play("114_loop1", true, 1, 1);

    MgrLanguage* language = App::Language();
    // Without a language manager this is false, and the English title shows.
    const bool chinese = language && language->CurrentLanguage() == LanguageType::Chinese;
    SetActive(_TitleCn, chinese);
    SetActive(_TitleEn, !chinese);
    if (chinese) {
        if (MgrTool* tool = App::Tool()) {
            // Captured by value: the parts are references that read null once the scene is gone.
            Ref<SceneObject> a = _TitlePartA, b = _TitlePartB, c = _TitlePartC, wheel = _Wheel;
            // With a step of 0.3 s, parts A and B appear together at 0.3 s, C at 0.6 s and the
            // wheel at 0.9 s.
            tool->DelayInvoke(kAppearStepSec, [a, b] {
                Appear(a);
                Appear(b);
            });
            tool->DelayInvoke(2 * kAppearStepSec, [c] { Appear(c); });
            tool->DelayInvoke(3 * kAppearStepSec, [wheel] { Appear(wheel); });
        }
    }
}

void TitleView::OnPlay() {
    if (m_pressed) return;
    // Set before any work and not cleared here, so further taps cannot request the scene again.
    m_pressed = true;
    if (SceneObject* play = Play.Get())
        if (TweenScale* pulse = play->GetComponent<TweenScale>()) {
            // Off at once, so the press feedback below gets a scale tween of its own.
            pulse->SetEnabled(false);
            World::Get().Destroy(pulse);
        }
    if (MgrAudio* audio = App::Audio()) audio->Play("play_press", false, 1, 1);
    // Play may be null here; the press feedback ignores a null object.
    if (MgrTool* tool = App::Tool()) tool->PressBounce(Play.Get(), 0, false);
    if (MgrLevel* level = App::Level()) level->LoadScene("select", 1, SceneLoadType::LoadingCacheStreamFadeAsync);
}

}  // namespace wr
