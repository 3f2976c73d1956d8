#pragma once
// A star of a level. The vehicle touching it makes it vanish with a sound and burst into its
// sparkles (StarItem, grandchildren of the star), which fly to the vehicle; the star object goes
// when the last sparkle has arrived. Stars are a reward only: nothing counts them.

#include "engine/scene/Component.h"

namespace wr {

class UISprite;
class Collider2D;

class Star : public Component {
    WR_COMPONENT(Star, Component)
public:
    Star();

    bool Collected = false;
    /// Sparkles still alive; each adds one when it is made.
    int32_t _ItemNum = 0;

    void Start() override;
    void OnTriggerEnter2D(Collider2D* other) override;

    /// A sparkle has reached the vehicle; the star goes 0.1 s after the last one.
    void SparkleArrived();

private:
    UISprite* m_sprite = nullptr;
};

}  // namespace wr
