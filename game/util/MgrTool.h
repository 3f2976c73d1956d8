#pragma once

#include "engine/scene/Component.h"

namespace wr {

class MgrTool : public Component {
    WR_COMPONENT(MgrTool, Component)
public:
};

}  // namespace wr
