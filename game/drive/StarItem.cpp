/*
 * Flies one sparkle from its star to the vehicle. Awake hides it, prepares the burst tween and
 * registers it with the star two levels up. Star calls BeginAnim with the target, the tween's end
 * calls BeginChase, and from then on Update steers towards the target until arrival is reported
 * back to the star.
 */
#include "game/drive/StarItem.h"

#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenAlpha.h"
#include "engine/tween/TweenPosition.h"
#include "engine/ui/UISprite.h"
#include "game/app/App.h"
#include "game/audio/MgrAudio.h"
#include "game/drive/EPCar.h"
#include "game/drive/MS_Exp.h"
#include "game/drive/Star.h"

namespace wr {

WR_REGISTER_COMPONENT(StarItem) { t.Field("Speed", &StarItem::Speed).Message("BeginChase", &StarItem::BeginChase); }

StarItem::StarItem() {
    wantsFixedUpdate = false;
    wantsLateUpdate = false;
}

void StarItem::Awake() {
    m_sprite = GetComponent<UISprite>();
    if (m_sprite) m_sprite->SetEnabled(false);
    m_tween = GetComponent<TweenPosition>();
    if (m_tween) {
        m_tween->SetEnabled(false);
        m_tween->duration = kBurstSec;
        m_tween->delay = 0;
        m_tween->style = TweenStyle::Once;
        m_tween->onFinished.push_back([this] { BeginChase(); });
    }
    // With no grandparent, or no Star on it, m_star stays null: nothing is counted here and
    // nothing is reported on arrival.
    const Transform* parent = GetTransform().GetParent();
    const Transform* grand = parent ? parent->GetParent() : nullptr;
    m_star = grand ? grand->GetGameObject()->GetComponent<Star>() : nullptr;
    if (m_star) ++m_star->_ItemNum;
}

void StarItem::Start() {
    Chasing = false;
    m_Target.Reset();
}

void StarItem::BeginAnim(SceneObject* go) {
    m_Target = go;
    if (m_tween) m_tween->SetEnabled(true);
    if (m_sprite) m_sprite->SetEnabled(true);
}

void StarItem::BeginChase() { Chasing = true; }

void StarItem::Update() {
    // The target is looked up anew each frame because the chase outlasts the call that set it;
    // with none, the sparkle stays where it is.
    SceneObject* target = m_Target.Get();
    if (!Chasing || !target) return;
    Transform& t = GetTransform();
    const Vec3 here = t.GetPosition();
    const Vec3 there = target->GetTransform().GetPosition();
    const Vec2 to{there.x - here.x, there.y - here.y};
    const Vec2 dir = to.Normalized();
    Direction = {dir.x, dir.y, 0};
    float carSpeed = 0;
    if (MS_Exp* level = MS_Exp::Current())
        if (EPCar* car = level->_EPCar.Get())
            if (car->_Rigidbody) carSpeed = car->_Rigidbody->GetVelocity().Length();
    // A car at 10 units/s gives 10 * 1.2 + 5 = 17 units/s, or 0.34 units in a 0.02 s frame; with
    // no car found the speed is 5.
    const float step = Time::GetDeltaTime() * (carSpeed * 1.2f + 5);
    t.SetPosition({here.x + dir.x * step, here.y + dir.y * step, here.z});
    const Vec3 now = t.GetPosition();
    // Arrived keeps the frames during the 0.1 s fade from lowering the star's count again.
    if (Arrived || Vec2::Distance({now.x, now.y}, {there.x, there.y}) >= kArriveDistance) return;
    Arrived = true;
    TweenAlpha::Begin(GetGameObject(), 0.1f, 0);
    if (MgrAudio* audio = App::Audio()) audio->Play("race_sun02", false, 0.1f, 1);
    World::Get().Destroy(GetGameObject(), 0.1f);
    if (Star* star = m_star.Get()) star->SparkleArrived();
}

}  // namespace wr
