#pragma once
// A confetti piece: hidden and held still until "AutoBomb", then shown and thrown up and out;
// after 0.3 s it turns light and floats down, and from 1.8 s it fades. Outside the hill level it
// stops once it has fallen 110 units below the effect and goes 2 s later; on the hill it keeps
// falling and goes 2 s after the 0.3 s mark.

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace wr {

class Rigidbody2D;
class UISprite;

class TargetEffectItem : public Component {
    WR_COMPONENT(TargetEffectItem, Component)
public:
    TargetEffectItem();

    /// The pictures a piece may show.
    std::vector<std::string> names;

    static constexpr float kStopBelowY = -110;

    void Awake() override;
    void Start() override;
    void Update() override;
    void AutoBomb();

    bool IsStopped() const { return m_stopped; }

private:
    Routine Bomb();
    UISprite* m_sprite = nullptr;
    Rigidbody2D* m_body = nullptr;
    bool m_stopped = false;
};

/// The random picture of a confetti piece or falling star: names[(Random * 100) mod count], or
/// nothing (the template's picture stays, with an error logged) when the list is empty.
void ShowRandomPicture(UISprite* sprite, const std::vector<std::string>& names, const SceneObject* owner);

/// True in the hill level, whose confetti keeps falling.
bool InHillLevel();

}  // namespace wr
