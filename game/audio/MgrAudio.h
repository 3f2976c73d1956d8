#pragma once

#include "engine/scene/Component.h"

namespace wr {

class MgrAudio : public Component {
    WR_COMPONENT(MgrAudio, Component)
public:
};

}  // namespace wr
