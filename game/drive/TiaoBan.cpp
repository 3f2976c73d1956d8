/*
 * Plays the spring sound for a fast vehicle and then switches its own trigger off for kRestSec, so
 * several wheels crossing together count as one use.
 */
#include "game/drive/TiaoBan.h"

#include "engine/physics/Collider2D.h"
#include "game/app/App.h"
#include "game/audio/MgrAudio.h"
#include "game/drive/EPCar.h"
#include "game/drive/MS_Exp.h"
#include "game/util/MgrTool.h"

#include <cmath>

namespace wr {

WR_REGISTER_COMPONENT(TiaoBan) { t.Field("Force", &TiaoBan::Force); }

TiaoBan::TiaoBan() {
    wantsUpdate = false;
    wantsFixedUpdate = false;
    wantsLateUpdate = false;
}

void TiaoBan::Awake() { m_collider = GetComponent<Collider2D>(); }

void TiaoBan::OnTriggerEnter2D(Collider2D* other) {
    SceneObject* o = other ? other->GetGameObject() : nullptr;
    if (!o || !o->CompareTag("Player")) return;
    MS_Exp* level = MS_Exp::Current();
    EPCar* car = level ? level->_EPCar.Get() : nullptr;
    // The absolute value lets either driving direction count: -4 sounds, 2 does not.
    if (car && car->_Rigidbody && std::fabs(car->_Rigidbody->GetVelocity().x) > kSoundSpeed)
        if (MgrAudio* audio = App::Audio()) audio->PlayMult("truck_jump", 1, 1, false);
    if (!m_collider) return;
    // The rest follows a slow, silent touch too.
    m_collider->SetEnabled(false);
    // The delayed call holds a Ref and tests it, since the board may be destroyed before the
    // second is over.
    Ref<Collider2D> collider(m_collider);
    if (MgrTool* tool = App::Tool())
        tool->DelayInvoke(kRestSec, [collider] {
            if (collider) collider->SetEnabled(true);
        });
}

}  // namespace wr
