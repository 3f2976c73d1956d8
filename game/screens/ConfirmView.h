#pragma once
// The leave confirmation that the back key opens in a level: a big tick ("yes, leave") and a
// big cross ("no, stay"). While it is open the game clock stands still.

#include "game/app/ViewBase.h"

#include <string>

namespace wr {

class ConfirmView : public ViewBase {
    WR_COMPONENT(ConfirmView, ViewBase)
public:
    /// The template in the resources folder.
    static constexpr const char* kPath = "Confirm/ConfirmView";
    /// Real seconds between a tap and its action, so the press feedback is seen.
    static constexpr float kActionDelaySec = 0.4f;

    /// "No": close the view and stay.
    Ref<SceneObject> closeButton;
    /// "Yes": leave to _BackLevelName.
    Ref<SceneObject> trueButton;
    std::string _BackLevelName = "title";

    void Start() override;
    void OnBackKeyClose() override;
    void OnDestroy() override;

private:
    void OnTap(SceneObject* tapped, bool leave);
    void DetachButtons();
};

}  // namespace wr
