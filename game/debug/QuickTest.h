#pragma once
// A debug shortcut placed in a scene: the console's skip button jumps straight to NextLevel.

#include "engine/scene/Component.h"
#include "game/app/MgrLevel.h"

#include <string>

namespace wr {

class QuickTest : public Component {
    WR_COMPONENT(QuickTest, Component)
public:
    QuickTest();

    std::string NextLevel;
    SceneLoadType loadType = SceneLoadType::LoadingCacheStreamFadeAsync;

    /// In the Debug build model, loads NextLevel with loadType at once; nothing in Release.
    void Run();
};

}  // namespace wr
