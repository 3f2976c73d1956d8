#pragma once
// The rate prompts' shared road to the rating page, and the plain rate button of the parent
// corner. The rating page of each channel is a setting of the App asset.

#include "engine/scene/Component.h"

#include <string>

namespace wr {

/// The rating page of the current channel; empty when the channel has none.
std::string RateUrl();
/// Opens the current channel's rating page (no gate: callers put the gate in front).
bool OpenRateUrl();

class Rate : public Component {
    WR_COMPONENT(Rate, Component)
public:
    /// The button (moved on very wide screens).
    Ref<SceneObject> OK;
    Ref<SceneObject> _Chinese;
    Ref<SceneObject> _English;
    bool clickEnabled = true;

    static constexpr float kTapBusySec = 0.5f;

    void Start() override;

private:
    void OnTap();
};

/// Asks for nothing on this platform: it only looks whether the network is reachable.
class AppleRateInApp : public Component {
    WR_COMPONENT(AppleRateInApp, Component)
public:
    void Start() override;
};

}  // namespace wr
