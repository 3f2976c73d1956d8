#pragma once
// The rate prompt in the middle of a screen, on the Amazon and HuaWei channels: shown once the
// screen has been entered more than _Num times since the last answer (the 4th entry on a fresh
// install, the 11th after an answer). "Rate" opens the rating page, "later" only answers.

#include "engine/scene/Component.h"

#include <array>
#include <vector>

namespace wr {

class CenterRate : public Component {
    WR_COMPONENT(CenterRate, Component)
public:
    using ObjectList = std::vector<Ref<SceneObject>>;

    /// The whole prompt.
    Ref<SceneObject> _All;
    Ref<SceneObject> _OK;
    Ref<SceneObject> _Late;
    /// Store badges: 0 Google, 1 Amazon, 2 HuaWei.
    std::array<Ref<SceneObject>, 3> _Platforms;
    ObjectList _Chinese, _ChineseTr, _English;
    int32_t _Num = 2;
    bool _First = false;

    /// What an answer sets the entry counter to.
    static constexpr int kAnswered = -7;
    /// Seconds (game time) before the buttons take taps, so a tap meant for the screen misses them.
    static constexpr float kArmAfterSec = 1.0f;

    void Start() override;

private:
    void OnOK();
    void OnLate();
};

}  // namespace wr
