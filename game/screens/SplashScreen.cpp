/*
 * Plays the brand sequence as one routine: Start launches Sequence, whose waits add up to 4.6 s
 * before the logo scene is requested. The sounds fall at 0.5, 1.2, 1.8, 2.3 and 3.8 s, so changing
 * one wait shifts everything after it.
 */
#include "game/screens/SplashScreen.h"

#include "engine/tween/TweenPosition.h"
#include "game/app/App.h"
#include "game/app/MgrLevel.h"
#include "game/audio/MgrAudio.h"

namespace wr {

WR_REGISTER_COMPONENT(SplashScreen) { t.Field("_Quorvale", &SplashScreen::_Quorvale); }

namespace {
void PlayOnce(const char* clip) {
    if (MgrAudio* audio = App::Audio()) audio->Play(clip, false, 1, 1);
}
}  // namespace

void SplashScreen::Start() { StartRoutine(Sequence()); }

Routine SplashScreen::Sequence() {
    co_await Wait::Seconds(0.5);
    if (SceneObject* q = _Quorvale.Get()) q->SetActive(true);
    PlayOnce("quorvale_idea");
    co_await Wait::Seconds(0.7);
    PlayOnce("quorvale_aha");
    co_await Wait::Seconds(0.6);
    PlayOnce("quorvale_water");
    co_await Wait::Seconds(0.5);
    PlayOnce("quorvale_new_brand");
    co_await Wait::Seconds(1.5);
    PlayOnce("quorvale_end");
    co_await Wait::Seconds(0.3);
    // Looked up again after the waits, as the object may have gone meanwhile.
    if (SceneObject* q = _Quorvale.Get()) {
        const Vec3 p = q->GetTransform().GetLocalPosition();
        TweenPosition::Begin(q, 0.5f, {p.x, p.y - 15, p.z});
    }
    // As long as the tween above, so the 15 unit drop finishes before the load.
    co_await Wait::Seconds(0.5);
    if (MgrLevel* level = App::Level()) level->LoadScene("logo", 0.1f, SceneLoadType::StreamAsync);
}

}  // namespace wr
