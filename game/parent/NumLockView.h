#pragma once
// The parental number gate, opened in front of every action that leaves the app: an addition
// of two small numbers and three answer buttons. Only the right answer, pressed and released,
// runs the action; a wrong one shakes the view and the question stays. Every wait and tween runs
// on real time, so the gate works while the game clock is stopped.

#include "game/app/ViewBase.h"

#include <array>
#include <functional>

namespace wr {

class UILabel;

class NumLockView : public ViewBase {
    WR_COMPONENT(NumLockView, ViewBase)
public:
    using Action = std::function<void()>;

    static constexpr int kAnswerCount = 3;
    /// Real seconds: the answer's grow and shrink, the fly to the question, and the waits after.
    static constexpr float kBounceSec = 0.2f;
    static constexpr float kBounceBackAfterSec = 0.1f;
    static constexpr float kFlySec = 0.3f;
    static constexpr float kSuccessAfterSec = 0.5f;
    static constexpr float kDestroyAfterSec = 0.6f;
    static constexpr float kCloseAfterSec = 0.4f;

    Ref<SceneObject> _Close;
    Ref<UILabel> _AddNum1;
    Ref<UILabel> _AddNum2;
    /// Where the right answer flies to (a sibling of the answers).
    Ref<SceneObject> _QuePos;
    std::array<Ref<SceneObject>, kAnswerCount> _Anses;
    std::array<Ref<UILabel>, kAnswerCount> _AnsNums;

    /// What runs when the gate is passed, and when it is closed with _Close (either may be empty).
    void SetActions(Action onSuccess, Action onCancel);
    const Action& GetSuccessAction() const { return m_success; }
    const Action& GetCancelAction() const { return m_cancel; }

    /// Draws a new question: a in 1..5, b in 1..4, two different wrong answers in 1..9, and the
    /// three numbers on three different buttons.
    void NewQuestion();
    int CorrectIndex() const { return m_correctIndex; }
    int FirstAddend() const { return m_a; }
    int SecondAddend() const { return m_b; }

    void Start() override;

private:
    void OnAnswerPress(int index, bool down);
    void OnClosePress(bool down);
    void DetachAll();
    Routine Pass();
    Routine Close();

    Action m_success;
    Action m_cancel;
    int m_correctIndex = 0;
    int m_a = 0, m_b = 0;
    Vec3 m_baseScale{0, 0, 0};
    std::array<bool, kAnswerCount> m_pressCounts{};
    bool m_done = false;
};

}  // namespace wr
