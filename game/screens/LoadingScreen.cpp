/*
 * Update eases m_shown towards the loader's progress once a frame, and Apply turns that value into
 * the bar's width and the marker's position. Start resets it to 0, and from then on it only rises.
 */
#include "game/screens/LoadingScreen.h"

#include "engine/time/Time.h"
#include "engine/ui/UISprite.h"
#include "game/app/App.h"
#include "game/app/MgrLevel.h"

#include <algorithm>
#include <cmath>

namespace wr {

WR_REGISTER_COMPONENT(LoadingScreen) {
    t.Field("_Bar", &LoadingScreen::_Bar)
        .Field("_MinWidth", &LoadingScreen::_MinWidth)
        .Field("_MaxWidth", &LoadingScreen::_MaxWidth)
        .Field("_Marker", &LoadingScreen::_Marker)
        .Field("_MarkerOffsetX", &LoadingScreen::_MarkerOffsetX)
        .Field("_Speed", &LoadingScreen::_Speed)
        .Field("_SlicedSprites", &LoadingScreen::_SlicedSprites);
}

void LoadingScreen::Awake() {
    for (auto& s : _SlicedSprites)
        if (UISprite* sprite = s.Get()) sprite->type = UISpriteType::Sliced;
    if (UISprite* bar = _Bar.Get()) bar->type = UISpriteType::Sliced;
}

void LoadingScreen::Start() {
    m_shown = 0;
    Apply();
}

void LoadingScreen::Update() {
    MgrLevel* level = App::Level();
    // Outside a transition the target is the shown value itself, so the bar holds still.
    const float target = level && level->InTransition() ? level->Progress() : m_shown;
    // Real time: the bar keeps moving whatever the game's time scale.
    const float step = 1.0f - std::exp(-_Speed * Time::GetUnscaledDeltaTime());
    // At _Speed 8 a 0.1 s frame closes about 55% of the gap. The max keeps the bar in place if the
    // progress drops.
    m_shown = std::max(m_shown, m_shown + (target - m_shown) * step);
    // Easing alone only approaches the target, so the last 0.002 is jumped.
    if (target - m_shown < 0.002f) m_shown = std::max(m_shown, target);
    Apply();
}

void LoadingScreen::Apply() {
    const float p = std::clamp(m_shown, 0.0f, 1.0f);
    // With the default widths, p = 0.5 gives 40 + 186 = 226.
    const int width = _MinWidth + static_cast<int>(std::lround(p * static_cast<float>(_MaxWidth - _MinWidth)));
    UISprite* bar = _Bar.Get();
    if (bar) bar->SetDimensions(width, bar->height);
    if (SceneObject* marker = _Marker.Get(); marker && bar) {
        const Vec3 barPos = bar->GetTransform().GetLocalPosition();
        Vec3 m = marker->GetTransform().GetLocalPosition();
        m.x = barPos.x + static_cast<float>(width) + _MarkerOffsetX;
        marker->GetTransform().SetLocalPosition(m);
    }
}

}  // namespace wr
