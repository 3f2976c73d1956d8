/*
 * Asks an addition and ends in one of two ways, passed or closed. Start draws the question and
 * hooks up press handlers, which lead to OnAnswerPress and OnClosePress. Whichever ends the view
 * first sets m_done, detaches the handlers and starts a routine that waits, runs the matching
 * action and closes the view. SetActions has to be called before that routine reaches its action,
 * or nothing is run.
 */
#include "game/parent/NumLockView.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenPosition.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UILabel.h"
#include "game/app/App.h"
#include "game/app/MgrPrefab.h"
#include "game/util/MgrTool.h"

#include <string>

namespace wr {

WR_REGISTER_COMPONENT(NumLockView) {
    t.Field("_Close", &NumLockView::_Close)
        .Field("_AddNum1", &NumLockView::_AddNum1)
        .Field("_AddNum2", &NumLockView::_AddNum2)
        .Field("_QuePos", &NumLockView::_QuePos)
        .Field("_Anses", &NumLockView::_Anses)
        .Field("_AnsNums", &NumLockView::_AnsNums);
}

namespace {

void SetNumber(const Ref<UILabel>& label, int n) {
    if (UILabel* l = label.Get()) l->SetText(std::to_string(n));
}

// Begin may hand back null, so the flag that keeps the tween moving on a stopped clock is set
// behind a check.
TweenScale* ScaleRealTime(SceneObject* o, float sec, Vec3 to) {
    TweenScale* t = TweenScale::Begin(o, sec, to);
    if (t) t->ignoreTimeScale = true;
    return t;
}

}  // namespace

void NumLockView::SetActions(Action onSuccess, Action onCancel) {
    m_success = std::move(onSuccess);
    m_cancel = std::move(onCancel);
}

void NumLockView::NewQuestion() {
    // The upper bound is exclusive, so the sum lies in 2 to 9, inside the 1 to 9 the wrong answers
    // are drawn from; the right one does not stand out by size.
    m_a = Random::Range(1, 6);
    m_b = Random::Range(1, 5);
    const int sum = m_a + m_b;
    int c = Random::Range(1, 10);
    while (c == sum) c = Random::Range(1, 10);
    // Checked against both earlier numbers, since a repeat would put the same answer on two
    // buttons.
    int d = Random::Range(1, 10);
    while (d == sum || d == c) d = Random::Range(1, 10);
    // Example: 3 + 4 with c = 2, d = 9, m_correctIndex = 2 and f = 0 leaves third = 3 - 2 - 0 = 1,
    // so the buttons read 2, 9, 7.
    m_correctIndex = Random::Range(0, kAnswerCount);
    int f = Random::Range(0, kAnswerCount);
    while (f == m_correctIndex) f = Random::Range(0, kAnswerCount);
    // The three indices add up to 0 + 1 + 2.
    const int third = kAnswerCount - m_correctIndex - f;
    SetNumber(_AddNum1, m_a);
    SetNumber(_AddNum2, m_b);
    SetNumber(_AnsNums[static_cast<size_t>(m_correctIndex)], sum);
    SetNumber(_AnsNums[static_cast<size_t>(f)], c);
    SetNumber(_AnsNums[static_cast<size_t>(third)], d);
}

void NumLockView::Start() {
    NewQuestion();
    ViewBase::Start();
    Ref<NumLockView> self(this);
    if (SceneObject* close = _Close.Get())
        UIEventListener::Get(close).onPress = [self](SceneObject*, bool down) {
            if (NumLockView* v = self.Get()) v->OnClosePress(down);
        };
    // onPress reports both the press and the release, and `i` is copied into each handler so that
    // it knows its own button.
    for (int i = 0; i < kAnswerCount; ++i)
        if (SceneObject* answer = _Anses[static_cast<size_t>(i)].Get())
            UIEventListener::Get(answer).onPress = [self, i](SceneObject*, bool down) {
                if (NumLockView* v = self.Get()) v->OnAnswerPress(i, down);
            };
}

void NumLockView::DetachAll() {
    auto detach = [](const Ref<SceneObject>& o) {
        if (SceneObject* obj = o.Get())
            if (auto* l = obj->GetComponent<UIEventListener>()) l->onPress = nullptr;
    };
    detach(_Close);
    for (const auto& a : _Anses) detach(a);
}

void NumLockView::OnAnswerPress(int index, bool down) {
    // Events that still arrive after a pass or a close are dropped here.
    if (m_done) return;
    SceneObject* button = _Anses[static_cast<size_t>(index)].Get();
    if (!button) return;
    const bool right = index == m_correctIndex;
    if (down) {
        // A palm or a hand mashing the buttons is a child, not a parent answering: a press made
        // while another finger is on the screen does not count, and neither does its release.
        m_pressCounts[static_cast<size_t>(index)] = Input::GetTouchCount() <= 1;
        if (!m_pressCounts[static_cast<size_t>(index)]) return;
        // Taken once, at the first press that counts, with zero meaning not taken yet. Reading it
        // on each press would pick up a button still growing: at 1.1 it would grow to 1.32 and
        // settle back at 1.1 instead of 1.
        if (m_baseScale == Vec3(0, 0, 0)) m_baseScale = button->GetTransform().GetLocalScale();
        ScaleRealTime(button, kBounceSec, m_baseScale * 1.2f);
        Ref<SceneObject> ref(button);
        const Vec3 base = m_baseScale;
        // The shrink starts 0.1 s after the press, while the 0.2 s grow is still running. The
        // final `true` asks for real time, like the tweens.
        if (MgrTool* tool = App::Tool())
            tool->DelayInvoke(
                kBounceBackAfterSec,
                [ref, base] {
                    if (SceneObject* b = ref.Get()) ScaleRealTime(b, kBounceSec, base);
                },
                true);
        if (!right)
            if (auto* animator = GetComponent<Animator>()) {
                // On scaled time the shake would stand still while the game clock is stopped.
                animator->updateMode = AnimatorUpdateMode::UnscaledTime;
                animator->Play("Shake");
            }
        return;
    }
    // From here on it is a release. A wrong answer ends here, having shaken on the press, and so
    // does a release whose press was not counted.
    if (!right || !m_pressCounts[static_cast<size_t>(index)]) return;
    // One pass per gate: a second release of the right answer must not run the action again.
    m_done = true;
    DetachAll();
    // The target is read as a local position, which fits the button because the two share a
    // parent.
    if (SceneObject* target = _QuePos.Get())
        if (auto* fly = TweenPosition::Begin(button, kFlySec, target->GetTransform().GetLocalPosition()))
            fly->ignoreTimeScale = true;
    StartRoutine(Pass());
}

Routine NumLockView::Pass() {
    // The 0.3 s flight is over before the action runs at 0.5 s; the second wait is the remaining
    // 0.1 s, so the view closes at 0.6 s.
    co_await Wait::RealSeconds(kSuccessAfterSec);
    if (m_success) m_success();
    co_await Wait::RealSeconds(kDestroyAfterSec - kSuccessAfterSec);
    MgrPrefab::CloseView(GetGameObject());
}

void NumLockView::OnClosePress(bool down) {
    // Closing reacts to the press, not the release. Once an answer has passed, m_done blocks it,
    // so the success and cancel actions never both run.
    if (!down || m_done) return;
    m_done = true;
    if (MgrTool* tool = App::Tool()) tool->PressNudge(_Close.Get(), 0, true);
    DetachAll();
    StartRoutine(Close());
}

Routine NumLockView::Close() {
    co_await Wait::RealSeconds(kCloseAfterSec);
    if (m_cancel) m_cancel();
    MgrPrefab::CloseView(GetGameObject());
}

}  // namespace wr
