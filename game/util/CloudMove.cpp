/*
 * Moves the object each frame and wraps it at the right edge, drawing a new random speed per
 * sweep.
 */
#include "game/util/CloudMove.h"

#include "engine/core/Random.h"
#include "engine/time/Time.h"

namespace wr {

WR_REGISTER_COMPONENT(CloudMove) {
    t.Field("MoveWidth", &CloudMove::MoveWidth).Field("MinSpeed", &CloudMove::MinSpeed).Field("MaxSpeed", &CloudMove::MaxSpeed);
}

CloudMove::CloudMove() {
    wantsFixedUpdate = false;
    wantsLateUpdate = false;
}

void CloudMove::Start() { m_speed = Random::Range(MinSpeed, MaxSpeed); }

void CloudMove::Update() {
    Transform& t = GetTransform();
    const Vec2 step = t.GetRight() * (m_speed * Time::GetDeltaTime());
    t.SetPosition(t.GetPosition() + Vec3(step));
    const float half = static_cast<float>(MoveWidth) / 2;
    if (t.GetLocalPosition().x > half) {
        // The step is made in world space, but the edge is tested in local x; y is kept and z
        // becomes 0.
        t.SetLocalPosition({-half, t.GetLocalPosition().y, 0});
        m_speed = Random::Range(MinSpeed, MaxSpeed);
    }
}

}  // namespace wr
