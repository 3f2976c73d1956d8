#pragma once
// The workshop's background follows the chosen vehicle's group (vehicle index / 6).

#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace wr {

class AS_BG_Change : public Component {
    WR_COMPONENT(AS_BG_Change, Component)
public:
    /// One picture per vehicle group, by name under Textures/. Only the group's own is loaded:
    /// each is a whole screen (5 MB in the driver), and a visit shows one of them.
    std::vector<std::string> _BGs;
    void Start() override;
};

}  // namespace wr
