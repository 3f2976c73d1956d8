#include "game/app/GameMain.h"

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"

namespace wr {

GameIdentity WrenchRollIdentity() {
    GameIdentity id;
    id.windowTitle = "Wrench & Roll";
    id.organisation = "Quorvale";
    id.application = "WrenchRoll";
    id.userAgent = "WrenchRoll/0.1";
    return id;
}

bool StartGame(const std::string& sceneOverride) {
    const std::string scene = sceneOverride.empty() ? kFirstScene : sceneOverride;
    WR_ERROR_IF_V(!SceneManager::CanLoad(scene), false, "scene \"{}\" not found", scene);
    SceneManager::LoadScene(scene);
    return true;
}

}  // namespace wr
