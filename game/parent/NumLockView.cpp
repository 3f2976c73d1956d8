#include "game/parent/NumLockView.h"

namespace wr {

WR_REGISTER_COMPONENT(NumLockView) {}

void NumLockView::SetActions(Action onSuccess, Action onCancel) {
    m_success = std::move(onSuccess);
    m_cancel = std::move(onCancel);
}

}  // namespace wr
