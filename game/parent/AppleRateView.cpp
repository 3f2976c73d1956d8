/*
 * Shows an animated face until enough taps have been counted for the build's store channel. Start
 * compares the stored count with the limit, places the face by its holder's anchor and starts
 * FaceLoop, which plays start, idle and end for one face and then draws the next from facePool. A
 * tap ends that loop for good, plays the click animation and, after a delay, passes the counting
 * step to KidLock. The count lives in PrefStore, so it carries over to later visits.
 */
#include "game/parent/AppleRateView.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/UIAnchor.h"
#include "engine/ui/UIEventListener.h"
#include "game/app/App.h"
#include "game/audio/MgrAudio.h"
#include "game/data/PrefKeys.h"
#include "game/parent/KidLock.h"
#include "game/util/Detection.h"
#include "game/util/MgrTool.h"

namespace wr {

WR_REGISTER_COMPONENT(AppleRateView) {
    t.Field("aniType", &AppleRateView::aniType)
        .Field("_SkeAni", &AppleRateView::_SkeAni)
        .Field("idleTime", &AppleRateView::idleTime)
        .Field("maxAppleTaps", &AppleRateView::maxAppleTaps)
        .Field("maxGoogleTaps", &AppleRateView::maxGoogleTaps);
}

std::string AppleRateView::PrefixOf(RateFace face) {
    switch (face) {
        case RateFace::Handsome:
            return "Handsome_";
        case RateFace::Kiss:
            return "kiss_";
        case RateFace::laugh:
            return "laugh_";
        case RateFace::playful:
            return "playful_";
        case RateFace::shy:
            return "shy_";
        case RateFace::sleep:
            return "sleep_";
    }
    // Reached just for a value outside the enum, such as a bad number in loaded data.
    return "playful_";
}

void AppleRateView::Start() {
    const int appleNum = PrefStore::GetInt(PrefKeys::AppleNum, 1);
    const int googleNum = PrefStore::GetInt(PrefKeys::GoogleNum, 1);
    Log::Info("{} {}", appleNum, googleNum);

    App* app = App::Instance();
    const ExportType channel = app ? app->_ExportType : ExportType::GoogleFree;
    // Channels other than the three tested below keep this false, so the face stays hidden there.
    bool show = false;
    if (channel == ExportType::GoogleFree || channel == ExportType::GooglePaid)
        show = maxGoogleTaps >= googleNum;
    else if (channel == ExportType::ApplePay)
        show = maxAppleTaps >= appleNum;
    Transform* parent = GetTransform().GetParent();
    // The parent is switched rather than this object, so whatever else sits under it disappears
    // too; without a parent the object switches itself.
    SceneObject* holder = parent ? parent->GetGameObject() : GetGameObject();
    holder->SetActive(show);
    if (!show) return;

    if (!_SkeAni) _SkeAni = GetComponentInChildren<SkeletonAnimation>(true);
    // The pool starts without the face on show: with playful set it holds the other five, so the
    // first change is sure to bring a different one.
    facePool.clear();
    for (int i = 0; i < faceCount; ++i)
        if (i != static_cast<int>(aniType)) facePool.push_back(i);
    faceName = PrefixOf(aniType);

    SceneObject* face = _SkeAni ? _SkeAni->GetGameObject() : nullptr;
    const UIAnchor* anchor = holder->GetComponent<UIAnchor>();
    const AnchorSide side = anchor ? anchor->side : AnchorSide::Center;
    if (side == AnchorSide::TopRight) {
        if (face) face->GetTransform().SetLocalPosition({-170, -146.7f, 0});
        Detection::IfWideScreen([this] { GetTransform().SetLocalPosition({-50, 0, 0}); });
    } else if (side == AnchorSide::Top) {
        if (face) face->GetTransform().SetLocalPosition({0, -146.7f, 0});
    } else {
        // Any other anchor side logs this error and carries on, with the face left at the position
        // it already has.
        Log::Error("暂时不支持其他适配位置，仅支持top,topRight");
    }

    if (!_SkeAni) return;
    _SkeAni->SetAnimation(0, "1_common_pause", false);
    m_loop = StartRoutine(FaceLoop());
    // The handler sits on the face's object, not on this one, so it goes through a Ref and does
    // nothing once the view is gone.
    Ref<AppleRateView> self(this);
    UIEventListener::Get(face).onClick = [self](SceneObject*) {
        if (AppleRateView* v = self.Get()) v->OnTap();
    };
}

Routine AppleRateView::FaceLoop() {
    for (;;) {
        // The face may be destroyed while the routine is suspended, so it is tested again after
        // each wait before it is used.
        if (!_SkeAni) co_return;
        _SkeAni->SetAnimation(0, faceName + "start", false);
        // Waits for the length of the animation just set on track 0, so this has to follow
        // SetAnimation.
        co_await Wait::Seconds(_SkeAni->CurrentDuration(0));
        if (!_SkeAni) co_return;
        _SkeAni->SetAnimation(0, faceName + "idle", true);
        idleTime = Random::Range(5.0f, 10.0f);
        co_await Wait::Seconds(idleTime);
        if (!_SkeAni) co_return;
        _SkeAni->SetAnimation(0, faceName + "end", false);
        co_await Wait::Seconds(_SkeAni->CurrentDuration(0));
        SetFace(NextFace());
    }
}

RateFace AppleRateView::NextFace() {
    // A refill includes the current face, so the same one can come twice in a row across a refill;
    // SetFace then changes nothing and the loop replays it.
    if (facePool.empty())
        for (int i = 0; i < faceCount; ++i) facePool.push_back(i);
    const size_t at = static_cast<size_t>(Random::Range(0, static_cast<int>(facePool.size())));
    const int face = facePool[at];
    facePool.erase(facePool.begin() + static_cast<long>(at));
    return static_cast<RateFace>(face);
}

void AppleRateView::SetFace(RateFace face) {
    if (face == aniType) return;
    faceName = PrefixOf(face);
    aniType = face;
}

void AppleRateView::OnTap() {
    // Nothing here resets clicked, so one view takes a single tap; the next can come only from a
    // newly made view.
    if (clicked) return;
    clicked = true;
    if (MgrAudio* audio = App::Audio()) audio->Play("button_press", false, 1, 1);
    if (SceneObject* face = _SkeAni ? _SkeAni->GetGameObject() : nullptr)
        if (auto* l = face->GetComponent<UIEventListener>()) l->onClick = nullptr;
    if (_SkeAni) _SkeAni->SetAnimation(0, faceName + "click", false);
    // Without this the loop would wake from its wait and replace the click animation on track 0.
    StopRoutine(m_loop);
    m_loop = 0;

    App* app = App::Instance();
    const ExportType channel = app ? app->_ExportType : ExportType::GoogleFree;
    const char* key = nullptr;
    if (channel == ExportType::GoogleFree || channel == ExportType::GooglePaid)
        key = PrefKeys::GoogleNum;
    else if (channel == ExportType::ApplePay)
        key = PrefKeys::AppleNum;
    if (!key) return;
    // The missing count reads as 1, so the first counted tap stores 2. With a limit of 3, Start
    // still shows the face at 3 and hides it at 4, after three taps. The step captures the key and
    // not the view, so it works even if the view has gone by then.
    auto count = [key] { PrefStore::SetInt(key, PrefStore::GetInt(key, 1) + 1); };
    if (MgrTool* tool = App::Tool())
        tool->DelayInvoke(
            kCountAfterSec, [count] { KidLock::Run(count); }, true);
}

}  // namespace wr
