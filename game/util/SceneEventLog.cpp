/*
 * Joins "Enter_" or "Exit_" to the active scene's name, read when the callback runs; enabling the
 * component again reports another enter.
 */
#include "game/util/SceneEventLog.h"

#include "engine/scene/SceneManager.h"
#include "game/util/AnalyticsHook.h"

namespace wr {

WR_REGISTER_COMPONENT(SceneEventLog) {}

SceneEventLog::SceneEventLog() {
    wantsUpdate = false;
    wantsFixedUpdate = false;
    wantsLateUpdate = false;
}

void SceneEventLog::OnEnable() { AnalyticsHook::LogEvent("Enter_" + SceneManager::ActiveSceneName()); }

void SceneEventLog::OnDestroy() { AnalyticsHook::LogEvent("Exit_" + SceneManager::ActiveSceneName()); }

}  // namespace wr
