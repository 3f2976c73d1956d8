/*
 * Keeps the star's sprite disabled until the message starts the routine, which waits, shows the
 * star, pulses it and destroys the whole object, so a star plays only once.
 */
#include "game/workshop/FlashStar.h"

#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "engine/ui/UISprite.h"

namespace wr {

WR_REGISTER_COMPONENT(FlashStar) {
    t.Field("Duration", &FlashStar::Duration)
        .Field("MaxSize", &FlashStar::MaxSize)
        .Field("ContinueTime", &FlashStar::ContinueTime)
        .Message("ShowFlashStars", &FlashStar::ShowFlashStars);
}

// Of evenly spread draws, 20% give 0.15, 50% give 0.3 and 30% give 0.5.
float FlashStar::SizeFor(float r) {
    if (r < 0.2f) return 0.15f;
    if (r > 0.7f) return 0.5f;
    return 0.3f;
}

UISprite* FlashStar::Sprite() const { return GetComponent<UISprite>(); }

void FlashStar::Start() {
    if (UISprite* s = Sprite()) s->SetEnabled(false);
}

void FlashStar::ShowFlashStars() { StartRoutine(Flash()); }

Routine FlashStar::Flash() {
    co_await Wait::Seconds(0.6f);
    // With the default values the window is 2 - 4 * 0.25 = 1 s, so the star appears 0.6 to 1.6 s
    // after the message.
    co_await Wait::Seconds(Random::Value() * (ContinueTime - 4 * Duration));
    if (UISprite* s = Sprite()) s->SetEnabled(true);
    const float factor = SizeFor(Random::Value());
    BaseScale = GetTransform().GetLocalScale() * factor;
    GetTransform().SetLocalScale(BaseScale);
    for (int pulse = 0; pulse < 3; ++pulse) {
        // Both halves of a pulse start from BaseScale, so the pulses do not compound.
        GetTransform().SetLocalScale({BaseScale.x * kPulse, BaseScale.y * kPulse, 1});
        co_await Wait::Seconds(Duration);
        GetTransform().SetLocalScale({BaseScale.x, BaseScale.y, 1});
        co_await Wait::Seconds(Duration);
    }
    World::Get().Destroy(GetGameObject());
}

}  // namespace wr
