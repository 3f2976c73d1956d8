#pragma once
// Reports entering and leaving the scene it lives in to the analytics hook.

#include "engine/scene/Component.h"

namespace wr {

class SceneEventLog : public Component {
    WR_COMPONENT(SceneEventLog, Component)
public:
    SceneEventLog();
    void OnEnable() override;
    void OnDestroy() override;
};

}  // namespace wr
