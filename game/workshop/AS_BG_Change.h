#pragma once
// The workshop's background follows the chosen vehicle's group (vehicle index / 6).

#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

#include <vector>

namespace wr {

class AS_BG_Change : public Component {
    WR_COMPONENT(AS_BG_Change, Component)
public:
    /// One picture per vehicle group.
    std::vector<TextureRef> _BGs;
    void Start() override;
};

}  // namespace wr
