/*
 * Loads the level set in the scene when Run is called, by message or by the test console's skip
 * button, and only in the Debug export model.
 */
#include "game/debug/QuickTest.h"

#include "engine/core/Log.h"
#include "game/app/App.h"

namespace wr {

WR_REGISTER_COMPONENT(QuickTest) {
    t.Field("NextLevel", &QuickTest::NextLevel).Field("loadType", &QuickTest::loadType).Message("Run", &QuickTest::Run);
}

QuickTest::QuickTest() {
    // Nothing happens between calls of Run, so the per-frame callbacks are off.
    wantsUpdate = false;
    wantsFixedUpdate = false;
    wantsLateUpdate = false;
}

void QuickTest::Run() {
    App* app = App::Instance();
    if (!app || app->_ExportModel != ExportModel::Debug) return;
    Log::Info("quick test:  next level : {}   loadType: {}", NextLevel, EnumName(loadType));
    if (MgrLevel* level = App::Level()) level->LoadScene(NextLevel, 0, loadType);
}

}  // namespace wr
