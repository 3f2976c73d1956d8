#pragma once
// The floating promotion button: shows the button picture of one of the maker's other apps and,
// in loop mode, slides out every showTime seconds and back in with a freshly chosen app. The AD
// feed is fetched once per run of the app, by the first show that needs it. A tap opens the
// promotion view.

#include "engine/anim/AnimationCurve.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectLoader.h"

namespace wr {

class TweenPosition;
class AdView;

class AdButton : public Component {
    WR_COMPONENT(AdButton, Component)
public:
    /// Carries the picture widget that shows the app's button picture and takes the taps.
    Ref<SceneObject> _Button;
    /// Moved on very wide screens.
    Ref<SceneObject> _Ad;
    /// Forward slides the button in, reverse slides it out.
    Ref<TweenPosition> _Tween;
    AnimationCurve _UpAni;    ///< curve of the slide-in in loop mode
    AnimationCurve _DownAni;  ///< curve of the slide-out in loop mode
    bool _LoopShow = true;
    bool isShow = false;
    float showTime = 5.6f;
    float showTimer = 0;
    bool needFetch = true;

    /// Fetches the feed when needed, chooses the app and slides its picture in.
    Routine ShowNextAd();
    void StartShowNextAd();
    /// The tap handler of _Button.
    void OnClick();
    /// Re-attaches the tap handler 0.3 s after a tap.
    Routine RebindClick();

    /// The app whose picture the button shows now; 0 before the first show.
    int32_t ShownApp() const { return m_shownApp; }

    void Start() override;
    void Update() override;

private:
    /// Opens the promotion view over the current scene. The one place a view is opened, so the
    /// back key's list of open views (which closes them with CloseView) registers it here.
    AdView* OpenAdView();
    void AttachClick();
    int32_t m_shownApp = 0;
};

/// Hosts the promotion button: keeps its object across scene changes and makes the button once.
class AdManager : public Component {
    WR_COMPONENT(AdManager, Component)
public:
    AdManager();
    PrefabRef _AdButton;

    SceneObject* instance() const { return m_instance.Get(); }
    /// The manager that lives across scene changes, if any.
    static AdManager* Live() { return s_live.Get(); }

    void Start() override;

private:
    void EnsureButton();
    Ref<SceneObject> m_instance;
    static inline Ref<AdManager> s_live;
};

}  // namespace wr
