#pragma once
// One vehicle's button on the selection row: grey until the vehicle has been assembled once, the
// celebration after its level, and the tap that chooses it and opens the workshop.

#include "engine/scene/Component.h"

#include <array>

namespace wr {

class SelectView;
class UISprite;

class CarButton : public Component {
    WR_COMPONENT(CarButton, Component)
public:
    Ref<SelectView> _SelectView;
    int32_t Index = 0;
    /// The button's own picture, tinted to show progress.
    Ref<UISprite> sprite;

    /// The spoken name of each vehicle, by index (a sound clip).
    static const std::array<const char*, 18>& SpokenNames();
    /// The tint of a vehicle never assembled.
    static Color NotBuiltColor() { return Color{105 / 255.0f, 105 / 255.0f, 105 / 255.0f, 1}; }

    void Init(int index);

    void Awake() override;
    void OnClick() override;
};

}  // namespace wr
