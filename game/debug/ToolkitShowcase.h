#pragma once
// Small glue components of the toolkit showcase scene: a button that plays one of the press
// feedbacks when tapped, and a receiver of animation events that bursts a particle emitter.

#include "engine/core/Enum.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"

namespace wr {

WR_ENUM(PressKind, Bounce, Pulse, Nudge)

/// Plays a press feedback on its own object when tapped, and optionally bursts particles.
class PressFeedback : public Component {
    WR_COMPONENT(PressFeedback, Component)
public:
    PressFeedback();

    PressKind feedback = PressKind::Bounce;
    bool realtime = false;
    Ref<ParticleSystem> burst;  ///< emits burstCount particles on each accepted tap
    int burstCount = 12;

    void OnClick() override;
};

/// Answers the "Puff" animation event (an int: how many particles) on the animated object.
class EmitOnEvent : public Component {
    WR_COMPONENT(EmitOnEvent, Component)
public:
    EmitOnEvent();

    Ref<ParticleSystem> emitter;

    void Puff(int count);
};

}  // namespace wr
