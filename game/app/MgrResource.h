#pragma once

#include "engine/scene/Component.h"

namespace wr {

class MgrResource : public Component {
    WR_COMPONENT(MgrResource, Component)
public:
};

}  // namespace wr
