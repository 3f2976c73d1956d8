#pragma once

#include "engine/scene/Component.h"

namespace wr {

class MgrPrefab : public Component {
    WR_COMPONENT(MgrPrefab, Component)
public:
};

}  // namespace wr
