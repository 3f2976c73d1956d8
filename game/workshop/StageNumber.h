#pragma once
// A sprite that shows one of a list of number images.

#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace wr {

class UISprite;

class StageNumber : public Component {
    WR_COMPONENT(StageNumber, Component)
public:
    Ref<UISprite> Sprite;
    std::vector<std::string> SpriteNames;
    int32_t Number = 0;

    /// Shows SpriteNames[n]; a number without a picture is logged and changes nothing.
    void SetNumber(int n);
    int GetNumber() const { return Number; }

    void Awake() override;
};

}  // namespace wr
