#pragma once
// A springboard's trigger: the vehicle landing on it fast (x speed above 3) hears a spring sound;
// the trigger rests 1 s after each use. The bounce itself is the board's physics (a bouncy
// collider beside the trigger).

#include "engine/scene/Component.h"

namespace wr {

class Collider2D;

class TiaoBan : public Component {
    WR_COMPONENT(TiaoBan, Component)
public:
    TiaoBan();

    /// Kept with the board; nothing reads it.
    Vec2 Force{0, 2000};

    static constexpr float kSoundSpeed = 3;
    static constexpr float kRestSec = 1;

    void Awake() override;
    void OnTriggerEnter2D(Collider2D* other) override;

private:
    Collider2D* m_collider = nullptr;
};

}  // namespace wr
