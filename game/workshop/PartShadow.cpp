/*
 * Blinks the outlines of the current step in turn. Each outline runs its own BlinkTimer but acts
 * on the whole shared CurrentPartShadow list, so the timers must run in step for only one to blink
 * at a time. Fitting a part shortens that list, and with it the cycle.
 */
#include "game/workshop/PartShadow.h"

#include "engine/time/Time.h"
#include "engine/tween/TweenAlpha.h"
#include "engine/ui/UISprite.h"
#include "game/workshop/Car.h"

#include <algorithm>

namespace wr {

WR_REGISTER_COMPONENT(PartShadow) {
    t.Field("PartId", &PartShadow::PartId)
        .Field("IsWheel", &PartShadow::IsWheel)
        .Field("WheelRotation", &PartShadow::WheelRotation)
        .Field("SimilarCover", &PartShadow::SimilarCover);
}

void PartShadow::Awake() {
    sprite = GetComponent<UISprite>();
    BlinkPeriod = 0.5f;
    tweenAlpha = GetComponent<TweenAlpha>();
    if (!tweenAlpha) tweenAlpha = GetGameObject()->AddComponent<TweenAlpha>();
    tweenAlpha->from = 1;
    tweenAlpha->to = 0;
    tweenAlpha->method = Ease::QuadOut;
    // One run of the tween is half a blink: 0.5 s to fade out and 0.5 s to come back.
    tweenAlpha->style = TweenStyle::PingPong;
    tweenAlpha->duration = BlinkPeriod;
    tweenAlpha->Restart();
}

void PartShadow::Update() {
    BlinkTimer += Time::GetDeltaTime();
    const auto& list = CurrentPartShadow;
    for (size_t k = 0; k < list.size(); ++k) {
        // Each outline has a slot of four half-cycles, which is two blinks. With a period of 0.5
        // s, outline 0 has 0 to 2 s and outline 1 has 2 to 4 s.
        const float from = 4.0f * static_cast<float>(k) * BlinkPeriod, to = 4.0f * static_cast<float>(k + 1) * BlinkPeriod;
        if (!(BlinkTimer > from && BlinkTimer < to) || !list[k]->tweenAlpha) continue;
        list[k]->tweenAlpha->SetEnabled(true);
        for (PartShadow* other : list) {
            if (other == list[k]) continue;
            if (other->tweenAlpha) other->tweenAlpha->SetEnabled(false);
            // A tween switched off midway would leave the outline faded.
            if (other->sprite) other->sprite->alpha = 1;
        }
    }
    if (BlinkTimer > BlinkPeriod * 4.0f * static_cast<float>(list.size())) BlinkTimer = 0;
}

void PartShadow::StopBlink() {
    if (sprite) sprite->alpha = 1;
    if (tweenAlpha) tweenAlpha->SetEnabled(false);
}

void PartShadow::OnDestroy() {
    // Nothing may keep an outline that is gone.
    auto drop = [this](std::vector<PartShadow*>& v) { v.erase(std::remove(v.begin(), v.end(), this), v.end()); };
    // These two lists are static, so they are cleaned even when there is no car.
    drop(CurrentPartShadow);
    drop(Car::partShadowList);
    if (Car* car = Car::theCar) {
        drop(car->WheelList);
        drop(car->SimilarCoverList);
        drop(car->WheelRotation);
    }
}

}  // namespace wr
