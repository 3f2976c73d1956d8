/*
 * Runs an action at once or hands it to the number gate, as App._UseKidLock says; OpenUrlGated is
 * OpenUrl sent through Run.
 */
#include "game/parent/KidLock.h"

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/app/App.h"
#include "game/app/MgrPrefab.h"

namespace wr {

bool KidLock::IsOn() {
    App* app = App::Instance();
    return app && app->_UseKidLock;
}

SceneObject* KidLock::Run(std::function<void()> action) {
    if (!IsOn()) {
        if (action) action();
        return nullptr;
    }
    MgrPrefab* prefab = App::Prefab();
    return prefab ? prefab->OpenNumberGate(std::move(action)) : nullptr;
}

bool KidLock::OpenUrl(const std::string& url) {
    // A channel with no rating page arrives here with an empty address and gets false, without
    // reaching the platform.
    WR_FAIL_IF_V(url.empty(), false, "no address to open");
    return Platform::OpenURL(url);
}

void KidLock::OpenUrlGated(const std::string& url) {
    Run([url] { OpenUrl(url); });
}

}  // namespace wr
