#pragma once
// A lifting pillar under the vehicle: 3.5 s after the assembly ends it sinks 100 units while its
// foot stays put (its fill shrinks as it goes down), and the vehicle is marked as assembled.

#include "engine/scene/Component.h"

namespace wr {

class UISprite;

class PillarDown : public Component {
    WR_COMPONENT(PillarDown, Component)
public:
    Ref<UISprite> sprite;
    Vec3 StartPos{};
    bool PlaySound = true;
    float Timer = 0;

    static constexpr float kSinkAfterSec = 3.5f;
    static constexpr float kSinkDepth = 100;

    void Awake() override;
    void Update() override;
};

}  // namespace wr
