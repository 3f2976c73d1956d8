#pragma once
// The promotion view opened by the promotion button: a carousel of posters above a scrolling grid
// of app icons with their names, all from the AD feed the button fetched. A tap on a poster or an
// icon opens that app's store page (behind the number gate while the parental lock is on); the
// close button (or the back key) closes the view and lets the button carry on.

#include "engine/scene/ObjectLoader.h"
#include "game/app/ViewBase.h"
#include "game/promo/AdMessage.h"

#include <memory>
#include <vector>

namespace wr {

class AdButton;
class UIPanel;
class UIScrollView;
class UISprite;
class PosterMove;

class AdView : public ViewBase {
    WR_COMPONENT(AdView, ViewBase)
public:
    /// The template the button opens.
    static constexpr const char* kPath = "Ad/AdView";

    // Shared by every view and every button while the app runs.
    static inline std::string AdUrlRoot;
    static inline int32_t _MaxNum = 0;
    static inline int32_t _PosterMaxNum = 0;
    static inline std::shared_ptr<AdMessage> Message;
    static inline std::vector<int32_t> RandomList;
    static inline std::vector<int32_t> RandomPosterList;
    /// Forgets the run's feed (a fresh start of the game; tests).
    static void ResetShared();

    PrefabRef _AdItem;
    PrefabRef _AdPoster;
    Ref<SceneObject> _Close;
    Ref<SceneObject> _MoveView;
    Ref<SceneObject> _PosterMove;
    Ref<SceneObject> _Down;
    Ref<AdButton> _AdButton;
    Ref<SceneObject> _Root;
    Ref<UISprite> _BG;
    int32_t posterSpacing = 570;
    Vec3 itemOrigin{-310, -345, 0};
    Vec2 itemCellSize{122, 128};

    /// Drops this app's own ID, then the last entry once when more than PosterNum remain (the
    /// list is the shared one and stays changed), then lays the posters out 0, -1, +1, -2 ...
    void BuildPosters(std::vector<int32_t>& list);
    /// Lays the cells out in rows of six, one every 0.06 s, then places the footer.
    Routine BuildItems(std::vector<int32_t> list);
    /// Lets the button carry on, switches the gestures back on and destroys the view.
    void CloseView();

    void Start() override;
    void OnDestroy() override;
    /// The back key closes the view: the button carries on and the gestures come back.
    void OnBackKeyClose() override;

    /// The screen height in design units (the view's UI root).
    float ScreenHeightUnits() const;

private:
    Routine PlacePosters(std::vector<int32_t> ids);
    void OnClose();
    void ReleaseButton();
    /// What closing undoes beyond the view: the paused button and the switched-off gestures.
    void LetGo();
    UIPanel* m_panel = nullptr;
    UIScrollView* m_scroll = nullptr;
    PosterMove* m_posterMove = nullptr;
    bool m_closing = false;
};

/// Sizes the clip of the view's scrolling panel to the screen below the title bar.
class FixAdView : public Component {
    WR_COMPONENT(FixAdView, Component)
public:
    FixAdView();
    float m_TitleHeight = 60;  ///< design units of the view's title bar
    void Start() override;
};

}  // namespace wr
