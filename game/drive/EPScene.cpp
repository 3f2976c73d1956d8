/*
 * Looks up the track for the active scene's name through MS_Exp once on start and plays it; a name
 * outside that table yields an empty string and leaves the sound alone.
 */
#include "game/drive/EPScene.h"

#include "engine/scene/SceneManager.h"
#include "game/app/App.h"
#include "game/audio/MgrAudio.h"
#include "game/drive/MS_Exp.h"

namespace wr {

WR_REGISTER_COMPONENT(EPScene) {
    t.Field("CarPos", &EPScene::CarPos).Field("CarPlane", &EPScene::CarPlane).Field("MyCamera", &EPScene::MyCamera);
}

EPScene::EPScene() {
    wantsUpdate = false;
    wantsFixedUpdate = false;
    wantsLateUpdate = false;
}

void EPScene::Start() {
    const std::string music = MS_Exp::MusicOfScene(SceneManager::ActiveSceneName());
    if (music.empty()) return;
    if (MgrAudio* audio = App::Audio()) audio->Play(music, true, 1, 1);
}

}  // namespace wr
