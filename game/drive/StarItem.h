#pragma once
// A sparkle of a star: hidden until its star is collected, then it flies out along the path of
// its TweenPosition (0.5 s) and chases the vehicle, always faster than it, until it is within
// 0.5 world units; there it fades, chimes quietly and goes.

#include "engine/scene/Component.h"

namespace wr {

class Star;
class TweenPosition;
class UISprite;

class StarItem : public Component {
    WR_COMPONENT(StarItem, Component)
public:
    StarItem();

    /// What it flies to: the vehicle.
    Ref<SceneObject> m_Target;
    /// Kept with the sparkle; the flight does not use it.
    float Speed = 0.05f;
    bool Chasing = false;
    bool Arrived = false;
    Vec3 Direction{};

    static constexpr float kBurstSec = 0.5f;
    /// Closer than this (world units) the sparkle has arrived.
    static constexpr float kArriveDistance = 0.5f;

    void Awake() override;
    void Start() override;
    void Update() override;

    void BeginAnim(SceneObject* go);
    void BeginChase();

private:
    TweenPosition* m_tween = nullptr;
    UISprite* m_sprite = nullptr;
    Ref<Star> m_star;
};

}  // namespace wr
