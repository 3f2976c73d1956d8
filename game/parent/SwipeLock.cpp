/*
 * Shows a hint for one of four random directions and passes when a long enough swipe goes that
 * way. While enabled it listens to three gestures that share state: finger down stores the start
 * point, finger up turns it into m_swipeLength, and the swipe handler tests that length and the
 * direction. The finger-up event must therefore come before the swipe event, or the length is
 * still zero and the swipe is ignored.
 */
#include "game/parent/SwipeLock.h"

#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UISprite.h"
#include "game/app/App.h"
#include "game/app/MgrPrefab.h"

#include <cmath>

namespace wr {

WR_REGISTER_COMPONENT(SwipeLock) {
    t.Field("HintNames", &SwipeLock::HintNames)
        .Field("HintSprite", &SwipeLock::HintSprite)
        .Field("SwipeDistance", &SwipeLock::SwipeDistance)
        .Field("Close", &SwipeLock::Close);
}

void SwipeLock::Start() {
    ViewBase::Start();
    Ref<SwipeLock> self(this);
    if (SceneObject* close = Close.Get())
        UIEventListener::Get(close).onClick = [self](SceneObject*) {
            if (SwipeLock* s = self.Get()) MgrPrefab::CloseView(s->GetGameObject());
        };
    // Gives 0 to 3: a value of 0.375 becomes 37.5, leaves 1.5 after fmod and is cut to 1, which
    // asks for a swipe down. A value of exactly 1 gives 100 and wraps to 0, staying in range.
    m_hintIndex = static_cast<int>(std::fmod(Random::Value() * 100.0f, 4.0f));
    // HintNames has to list its sprites in the order up, down, left, right, to match the numbers
    // in OnSwipe.
    if (UISprite* hint = HintSprite.Get()) hint->spriteName = HintNames[static_cast<size_t>(m_hintIndex)];
}

void SwipeLock::OnEnable() {
    m_down = Gestures::OnFingerDown(this, [this](const FingerDownEvent& e) {
        if (e.finger == 0) m_downPosition = e.position;
    });
    m_up = Gestures::OnFingerUp(this, [this](const FingerUpEvent& e) {
        // This is the straight distance from touch to lift, not the path travelled, so a finger
        // that curls back counts as short. Other fingers do not change it.
        if (e.finger == 0) m_swipeLength = (e.position - m_downPosition).Length();
    });
    m_swipe = Gestures::OnSwipe(this, [this](const SwipeEvent& e) { OnSwipe(e); });
}

void SwipeLock::OnDisable() {
    Gestures::Remove(m_down);
    Gestures::Remove(m_up);
    Gestures::Remove(m_swipe);
    // OnEnable fills these again, so a view switched off and on listens under new ids.
    m_down = m_up = m_swipe = 0;
}

void SwipeLock::OnSwipe(const SwipeEvent& e) {
    int asked = -1;
    // A length of exactly SwipeDistance is still too short; `asked` then stays -1 and nothing
    // passes.
    if (m_swipeLength > static_cast<float>(SwipeDistance)) switch (e.direction) {
            case SwipeDirection::Up:
                asked = 0;
                break;
            case SwipeDirection::Down:
                asked = 1;
                break;
            case SwipeDirection::Left:
                asked = 2;
                break;
            case SwipeDirection::Right:
                asked = 3;
                break;
            default:
                break;
        }
    // Spent on each swipe, right or wrong, so a later one cannot pass on an old length. A wrong
    // direction leaves the hint unchanged for another try.
    m_swipeLength = 0;
    if (asked >= 0 && asked == m_hintIndex) Pass();
}

void SwipeLock::Pass() {
    MgrPrefab::CloseView(GetGameObject());
    if (m_success) m_success();
}

void SwipeLock::SetSuccessAction(Action action) {
    App* app = App::Instance();
    // The channel decides when the action runs: Google runs it at once and closes the view, while
    // HuaWeiFree and ApplePay keep it for Pass. A missing App takes the Google route.
    switch (app ? app->_ExportType : ExportType::GoogleFree) {
        case ExportType::GoogleFree:
        case ExportType::GooglePaid:
            if (action) action();
            MgrPrefab::CloseView(GetGameObject());
            break;
        case ExportType::HuaWeiFree:
        case ExportType::ApplePay:
            m_success = std::move(action);
            break;
        case ExportType::AmazonFree:
        case ExportType::AmazonPaid:
        case ExportType::HuaWeiPaid:
            break;
    }
}

}  // namespace wr
