#pragma once

#include "engine/scene/Component.h"

namespace wr {

class MgrBundle : public Component {
    WR_COMPONENT(MgrBundle, Component)
public:
};

}  // namespace wr
