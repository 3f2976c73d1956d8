#include "game/drive/JiaSuBan.h"

#include "engine/physics/Physics2D.h"
#include "game/drive/EPCar.h"
#include "game/drive/MS_Exp.h"

namespace wr {

WR_REGISTER_COMPONENT(JiaSuBan) {}

JiaSuBan::JiaSuBan() {
    wantsUpdate = false;
    wantsFixedUpdate = false;
    wantsLateUpdate = false;
}

void JiaSuBan::OnCollisionStay2D(const Collision2D& c) {
    if (!c.gameObject || !c.gameObject->CompareTag("Player")) return;
    // Each wheel on the board is a contact of its own; the board pushes once a step.
    const int64_t step = Physics2D::GetStepCount();
    if (step == m_lastStep) return;
    MS_Exp* level = MS_Exp::Current();
    EPCar* car = level ? level->_EPCar.Get() : nullptr;
    if (!car || car->GetAction() != CarAction::Forward) return;
    m_lastStep = step;
    ++pushes;
    car->SpeedBoardPush();
}

}  // namespace wr
