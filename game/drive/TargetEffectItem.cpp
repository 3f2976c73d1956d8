/*
 * Runs one confetti piece from hidden to destroyed. Awake holds it still, Start picks its picture,
 * and the AutoBomb message starts Bomb, which throws it and times its change of weight and its
 * fade. Who destroys it depends on the level: Bomb does so in the hill level, Update elsewhere
 * once the piece has fallen far enough.
 */
#include "game/drive/TargetEffectItem.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenAlpha.h"
#include "engine/ui/UISprite.h"

#include <algorithm>
#include <cmath>

namespace wr {

WR_REGISTER_COMPONENT(TargetEffectItem) {
    t.Field("names", &TargetEffectItem::names).Message("AutoBomb", &TargetEffectItem::AutoBomb);
}

void ShowRandomPicture(UISprite* sprite, const std::vector<std::string>& names, const SceneObject* owner) {
    if (!sprite) return;
    if (names.empty()) {
        Log::Error("{}: no picture names; the template's picture stays", owner ? owner->Path() : "?");
        return;
    }
    // With 8 names a random value of 0.375 gives 37.5 mod 8 = 5.5, cut to index 5; the min below
    // keeps the index within the list.
    const auto index = static_cast<size_t>(std::fmod(Random::Value() * 100, static_cast<float>(names.size())));
    sprite->SetSprite(names[std::min(index, names.size() - 1)]);
    // The pieces differ in size; each shows its own picture undistorted.
    sprite->MakePixelPerfect();
}

bool InHillLevel() { return SceneManager::ActiveSceneName() == "e_hill"; }

TargetEffectItem::TargetEffectItem() {
    wantsFixedUpdate = false;
    wantsLateUpdate = false;
}

void TargetEffectItem::Awake() {
    m_sprite = GetComponent<UISprite>();
    m_body = GetComponent<Rigidbody2D>();
    if (m_body) {
        // A kinematic body ignores forces and gravity, so the piece hangs in place until Bomb
        // makes it dynamic.
        m_body->SetBodyType(RigidbodyType2D::Kinematic);
        m_body->SetDrag(3);
    }
    if (m_sprite) m_sprite->SetEnabled(false);
}

void TargetEffectItem::Start() { ShowRandomPicture(m_sprite, names, GetGameObject()); }

void TargetEffectItem::AutoBomb() { StartRoutine(Bomb()); }

Routine TargetEffectItem::Bomb() {
    if (m_sprite) m_sprite->SetEnabled(true);
    const float r1 = Random::Value();
    const float r2 = Random::Value();
    if (m_body) {
        m_body->SetBodyType(RigidbodyType2D::Dynamic);
        // The body must be dynamic by now or the force has no effect. r1 = 0.25 and r2 = 0.5 give
        // a push of (75, 200).
        m_body->AddForce({(0.5f - r1) * 300, r2 * 400}, ForceMode2D::Force);
    }
    co_await Wait::Seconds(0.3f);
    if (m_body) {
        m_body->SetGravityScale(0.2f);
        m_body->SetMass(0.1f);
    }
    if (InHillLevel()) World::Get().Destroy(GetGameObject(), 2);
    co_await Wait::Seconds(1.5f);
    // The fade runs from 1.8 s to 2.3 s, which is also when the hill level's destroy (0.3 + 2 s)
    // falls due.
    TweenAlpha::Begin(GetGameObject(), 0.5f, 0);
}

void TargetEffectItem::Update() {
    // m_stopped makes the stop and the delayed destroy happen once.
    if (m_stopped || GetTransform().GetLocalPosition().y >= kStopBelowY || InHillLevel()) return;
    m_stopped = true;
    if (m_body) {
        m_body->SetBodyType(RigidbodyType2D::Kinematic);
        m_body->SetVelocity({0, 0});
        m_body->SetAngularVelocity(0);
    }
    World::Get().Destroy(GetGameObject(), 2);
}

}  // namespace wr
