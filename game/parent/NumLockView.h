#pragma once
// The parental number gate opened in front of actions that leave the app. This holds what the
// view manager relies on (the actions to run on success and on cancel); the gate's own screen
// grows around it.

#include "game/app/ViewBase.h"

#include <functional>

namespace wr {

class NumLockView : public ViewBase {
    WR_COMPONENT(NumLockView, ViewBase)
public:
    using Action = std::function<void()>;

    /// What runs when the gate is passed, and when it is closed without passing (either may be empty).
    void SetActions(Action onSuccess, Action onCancel);

    const Action& GetSuccessAction() const { return m_success; }
    const Action& GetCancelAction() const { return m_cancel; }

private:
    Action m_success;
    Action m_cancel;
};

}  // namespace wr
