#pragma once
// The top promotion panel: three app icons that slide into a screen when the AIAD feed offers
// exactly three apps for this app and channel, then shake one after another for as long as the
// panel lives. The feed is fetched each time the panel starts.

#include "engine/scene/Component.h"
#include "game/promo/AdMessage.h"
#include "game/promo/PromoPicture.h"

#include <memory>
#include <vector>

namespace wr {

class TweenPosition;

/// One icon of the top panel.
class AiAdIcon : public PromoPicture {
    WR_COMPONENT(AiAdIcon, PromoPicture)
public:
    AdUnitMessage record;

    /// Binds the record and starts loading its icon.
    void SetUnit(const AdUnitMessage& unit);
    /// Plays the animation state "Rotetion" once the picture has arrived.
    void Shake();
    void OnClick() override;
};

class AiAdPanel : public Component {
    WR_COMPONENT(AiAdPanel, Component)
public:
    /// The AIAD base URL, set before the fetch; the icons load from it.
    static inline std::string AdUrl;

    Ref<SceneObject> _Ad;
    std::vector<Ref<AiAdIcon>> _Icons;
    /// Carries the background picture, tinted with the feed's BGColor.
    Ref<SceneObject> _BG;
    std::shared_ptr<AiAdMessage> _AiAdMessage;
    Ref<TweenPosition> _TweenPosition;
    std::vector<int32_t> appIds;
    std::vector<AdUnitMessage> UnitList;
    int32_t MaxNum = 0;
    int32_t UnitDis = 110;

    /// Fetches the feed, picks the apps and slides the panel in.
    Routine AdTopShow();
    /// Shakes the icons one after another, for ever.
    Routine IE_ShakeAni();

    /// Whether the slide-in has been played.
    bool IsShown() const { return m_shown; }

    void Start() override;

private:
    bool m_shown = false;
};

}  // namespace wr
