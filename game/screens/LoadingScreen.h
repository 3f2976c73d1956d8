#pragma once
// The bar of the "Loading" scene: it follows the scene loader's progress (the scene bundle
// download and the background load of the next scene), easing towards it and never going back.
// An optional marker (the little truck) rides along the bar's end.

#include "engine/scene/Component.h"

#include <vector>

namespace wr {

class UISprite;

class LoadingScreen : public Component {
    WR_COMPONENT(LoadingScreen, Component)
public:
    /// The bar's fill, a sliced sprite with its pivot on the left.
    Ref<UISprite> _Bar;
    /// Width of the fill at 0 and at full progress, design units.
    int _MinWidth = 40;
    int _MaxWidth = 412;
    /// Rides at the fill's right end, this far up from the bar.
    Ref<SceneObject> _Marker;
    float _MarkerOffsetX = -20;
    /// Sprites drawn 9-sliced (the card and the bar): a scene file cannot name a sprite's type,
    /// because "type" is the key that names the component.
    std::vector<Ref<UISprite>> _SlicedSprites;
    /// How fast the bar catches up with the progress (fraction of the gap per second).
    float _Speed = 8;

    void Awake() override;
    void Start() override;
    void Update() override;

    /// What the bar shows now, 0 to 1.
    float Shown() const { return m_shown; }

private:
    void Apply();
    float m_shown = 0;
};

}  // namespace wr
