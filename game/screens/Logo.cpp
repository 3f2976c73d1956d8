#include "game/screens/Logo.h"

#include "game/app/App.h"
#include "game/app/MgrLevel.h"
#include "game/audio/MgrAudio.h"
#include "game/util/MgrTool.h"

namespace wr {

WR_REGISTER_COMPONENT(Logo) { t.Message("Load", &Logo::Load).Message("PlayTruckCome", &Logo::PlayTruckCome); }

void Logo::Start() {
    Ref<Logo> self(this);
    if (MgrTool* tool = App::Tool())
        tool->DelayInvoke(kLockSec, [self] {
            if (Logo* logo = self.Get()) logo->m_locked = false;
        });
}

void Logo::OnClick() {
    if (m_locked) return;
    m_locked = true;
    if (MgrLevel* level = App::Level()) level->LoadScene("title", 0.5f, SceneLoadType::StreamFadeAsync);
}

void Logo::Load() {
    // The flag stays as it is: a tap after this is refused by the loader's own guard.
    if (m_locked) return;
    if (MgrLevel* level = App::Level()) level->LoadScene("title", 0, SceneLoadType::StreamFadeAsync);
}

void Logo::PlayTruckCome() {
    if (MgrAudio* audio = App::Audio()) audio->Play("truck_come", false, 1, 1);
}

}  // namespace wr
