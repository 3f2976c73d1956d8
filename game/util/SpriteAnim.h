#pragma once
// A frame animation by numbered sprite names: "name{0}{1}" gets the tens and the ones of the
// current number, so with the defaults the frames are name01 .. name12, then name01 again.

#include "engine/scene/Component.h"
#include "engine/ui/UISprite.h"

#include <string>

namespace wr {

class SpriteAnim : public Component {
    WR_COMPONENT(SpriteAnim, Component)
public:
    SpriteAnim();

    std::string sFormat = "name{0}{1}";
    int iStart = 1;
    int iCount = 12;
    float fWaitSecond = 0.15f;  ///< seconds between frames (game time)

    int GetCurrentNumber() const { return m_number; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void NextFrame();
    Routine Repeat();

    Ref<UISprite> m_sprite;
    int m_number = 1;
};

}  // namespace wr
