#pragma once
// The privacy notice of the HuaWei free channel: on a Chinese device it asks once for consent
// (refusing quits); the promotion syncs start only after it. Every other device or channel
// never sees it.

#include "engine/scene/Component.h"

#include <string>

namespace wr {

/// What follows the notice: the two promotion syncs start.
void PostConsentStart();

class PrivacyView : public Component {
    WR_COMPONENT(PrivacyView, Component)
public:
    /// The notice panel.
    Ref<SceneObject> _View;
    Ref<SceneObject> _Agree;
    Ref<SceneObject> _Refuse;
    /// The link to the full privacy page (opened without the gate: the parent reads before agreeing).
    Ref<SceneObject> _Url;
    std::string m_url;

    /// Game seconds before the syncs start on a device that is not Chinese.
    static constexpr float kOtherLanguageSec = 2.0f;
    /// Game seconds before the notice comes up (or the syncs start, once agreed).
    static constexpr float kNoticeSec = 3.0f;
    /// Real seconds between the agree tap and the game going on.
    static constexpr float kAgreeSec = 1.0f;

    void Start() override;

    bool IsShown() const;

    /// Whether this device gets the notice (the HuaWei free channel, a Chinese language) and it has
    /// not been accepted yet: until then nothing of the promotion reaches the network.
    static bool ConsentPending();

private:
    void ShowOrGoOn();
    void OnAgree();
    void Detach(const Ref<SceneObject>& button);
};

}  // namespace wr
