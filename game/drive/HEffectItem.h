#pragma once
// The rocket flame on the back of a driven vehicle: hidden until a rocket pickup sends
// "Begin_HEffect", then shown and animated for 1.8 s; a second rocket within that time makes it
// burn 1.8 s from then.

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace wr {

class Animator;
class UISprite;

class HEffectItem : public Component {
    WR_COMPONENT(HEffectItem, Component)
public:
    HEffectItem();

    static constexpr float kBurnSec = 1.8f;

    void Awake() override;
    void Begin_HEffect();
    void End();

    bool IsBurning() const;

private:
    Routine EndLater();
    Animator* m_animator = nullptr;
    UISprite* m_sprite = nullptr;
    RoutineHandle m_end = 0;
};

}  // namespace wr
