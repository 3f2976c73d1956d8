#pragma once
// A sprite whose picture follows the chosen vehicle's group (vehicle index / 6).

#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace wr {

class Skin : public Component {
    WR_COMPONENT(Skin, Component)
public:
    /// One sprite name per vehicle group.
    std::vector<std::string> spriteName;
    void Start() override;
};

}  // namespace wr
