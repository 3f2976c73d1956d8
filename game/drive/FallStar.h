#pragma once
// A falling star of the selection row's celebration: hidden and held still until "AutoBomb",
// then shown and thrown up and out; it goes after the given seconds and fades from 1.6 s.

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace wr {

class Rigidbody2D;
class UISprite;

class FallStar : public Component {
    WR_COMPONENT(FallStar, Component)
public:
    FallStar();

    /// The pictures a star may show.
    std::vector<std::string> names;

    void Awake() override;
    void Start() override;
    void AutoBomb(float destroyTime);

private:
    Routine Bomb(float destroyTime);
    UISprite* m_sprite = nullptr;
    Rigidbody2D* m_body = nullptr;
};

}  // namespace wr
