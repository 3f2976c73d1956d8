#pragma once

#include "engine/scene/Component.h"

namespace wr {

class MgrLevel : public Component {
    WR_COMPONENT(MgrLevel, Component)
public:
};

}  // namespace wr
