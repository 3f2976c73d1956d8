#pragma once
// The swipe gate: a parent swipes the way the hint shows (up, down, left or right) over more than
// SwipeDistance pixels. What a correct swipe does depends on the channel (SetSuccessAction).
// It listens to the scene's gesture controller while enabled.

#include "engine/gesture/Gestures.h"
#include "game/app/ViewBase.h"

#include <array>
#include <functional>
#include <string>

namespace wr {

class UISprite;

class SwipeLock : public ViewBase {
    WR_COMPONENT(SwipeLock, ViewBase)
public:
    using Action = std::function<void()>;

    /// Sprite names of the hints: 0 up, 1 down, 2 left, 3 right.
    std::array<std::string, 4> HintNames;
    Ref<UISprite> HintSprite;
    /// The shortest swipe that counts, in screen pixels (a swipe must be longer).
    int32_t SwipeDistance = 150;
    Ref<SceneObject> Close;

    /// By channel: run at once and close (Google), keep for a correct swipe (HuaWei free, Apple),
    /// or ignore, so a correct swipe only closes the gate (Amazon, HuaWei paid).
    void SetSuccessAction(Action action);

    int HintIndex() const { return m_hintIndex; }
    float SwipeLength() const { return m_swipeLength; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSwipe(const SwipeEvent& e);
    void Pass();

    Action m_success;
    int m_hintIndex = 0;
    Vec2 m_downPosition{};
    float m_swipeLength = 0;
    GestureListenerId m_down = 0, m_up = 0, m_swipe = 0;
};

}  // namespace wr
