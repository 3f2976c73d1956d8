#pragma once
// A rocket pickup: a vehicle driving forward through it takes it, is shot forward and burns a
// flame on its back. A vehicle standing or going backwards leaves it where it is.

#include "engine/scene/Component.h"

namespace wr {

class UISprite;
class Collider2D;

class Huojian : public Component {
    WR_COMPONENT(Huojian, Component)
public:
    Huojian();

    /// Slower than this forward (units/s) the vehicle does not take the rocket.
    static constexpr float kMinSpeed = 0.1f;

    void Awake() override;
    void OnTriggerEnter2D(Collider2D* other) override;

    bool IsUsed() const { return m_used; }

private:
    UISprite* m_sprite = nullptr;
    bool m_used = false;
};

}  // namespace wr
