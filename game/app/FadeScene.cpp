#include "game/app/FadeScene.h"

#include "engine/app/Engine.h"
#include "engine/core/Math.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace wr {

WR_REGISTER_COMPONENT(FadeScene) { t.Field("color", &FadeScene::color).Field("direction", &FadeScene::direction); }

FadeScene::FadeScene() {
    wantsUpdate = false;
    wantsFixedUpdate = false;
    wantsLateUpdate = false;
    wantsGUI = true;
}

FadeScene* FadeScene::Instance() {
    if (s_instance) return s_instance.Get();
    SceneObject* o = World::Get().CreateObject("Fade Scene");
    World::Get().DontDestroyOnLoad(o);
    s_instance = o->AddComponent<FadeScene>();
    return s_instance.Get();
}

float FadeScene::Opacity() { return s_instance ? s_instance->color.a : 0.0f; }

void FadeScene::FadeOut() { Instance()->Begin(0, +1); }
void FadeScene::FadeIn() { Instance()->Begin(1, -1); }

void FadeScene::Begin(float opacity, float dir) {
    // A scene may have moved the overlay under one of its own objects; keep it alive anyway.
    World::Get().DontDestroyOnLoad(GetGameObject());
    color = {1, 1, 1, opacity};
    direction = dir;
}

void FadeScene::OnGUI() {
    // Every call advances the fade (two a frame: layout and repaint), so the speed matches the
    // frame rate the game is tuned for.
    color.a = std::clamp(color.a + direction * kSpeed * Time::GetDeltaTime(), 0.0f, 1.0f);

    Engine& engine = Engine::Get();
    // Only the repaint pass draws; drawing in both would blend the white twice.
    if (engine.GuiPass() != 1 || !engine.DrawsThisFrame() || color.a <= 0) return;
    SDL_Renderer* r = engine.Renderer();
    if (!r) return;
    // A flat white fill over the whole surface: the same picture as a stretched 1x1 white
    // texture, with nothing to rebuild when the renderer is made again.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, static_cast<Uint8>(std::lround(color.r * 255)), static_cast<Uint8>(std::lround(color.g * 255)),
                           static_cast<Uint8>(std::lround(color.b * 255)), static_cast<Uint8>(std::lround(color.a * 255)));
    const SDL_Rect full{0, 0, engine.ScreenWidth(), engine.ScreenHeight()};
    SDL_RenderFillRect(r, &full);
}

}  // namespace wr
