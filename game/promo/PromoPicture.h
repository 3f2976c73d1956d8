#pragma once
// The picture-loading family of the promotion screens (a grid cell, a poster, a top-panel icon):
// each shows a placeholder and a loading indicator, loads one picture from the device cache when
// the cache holds it and from the promotion server otherwise, retries a failed load three times,
// and once the picture is there opens its app's store page on a tap (behind the number gate while
// the parental lock is on).

#include "engine/scene/Component.h"
#include "game/promo/AdMessage.h"

#include <string>

namespace wr {

class UITexture;

class PromoPicture : public Component {
    WR_COMPONENT(PromoPicture, Component)
public:
    PromoPicture();

    /// Placeholder, destroyed when the picture arrives.
    Ref<SceneObject> _Empty;
    /// Loading indicator, destroyed and cleared when the picture arrives.
    Ref<SceneObject> _Loading;
    /// Failed loads so far.
    int32_t retryCount = 0;

    /// Loads are tried at most this many times after the first.
    static constexpr int kRetries = 3;

    /// The picture has arrived (the placeholder is gone).
    bool HasPicture() const { return m_shown; }
    /// The address the last load asked for.
    const std::string& LastUrl() const { return m_lastUrl; }

protected:
    struct Source {
        std::string file;         ///< picture file name ("icon_train.png")
        std::string cacheFolder;  ///< "AD/Texture" or "AIAD/Texture" below the cache root
        std::string serverBase;   ///< the feed's base URL; the picture is under "Texture/"
        int width = 0, height = 0;
        bool resizeCollider = false;
        bool logErrors = false;
    };
    /// Starts loading; the previous load, if any, is dropped.
    void Load(Source source);
    /// Taps count once a record is bound and the picture has arrived.
    bool AcceptsTaps() const { return m_bound && !_Loading; }
    /// "button_press", then the store link of the channel: through the number gate while the
    /// parental lock is on, else at once. A null link (the Apple channel) opens nothing.
    void OpenStoreLink(const std::string* link);
    bool m_bound = false;

private:
    Routine LoadRoutine(Source source);
    void Show(UITexture* picture, const Source& source);
    bool m_shown = false;
    std::string m_lastUrl;
    RoutineHandle m_load = 0;
};

/// One cell of the promotion view's icon grid: the icon and the app's name under it.
class UILabel;
class AdItem : public PromoPicture {
    WR_COMPONENT(AdItem, PromoPicture)
public:
    Ref<UILabel> _IconName;
    AdItemMessage record;

    void SetMessage(const AdItemMessage& message);
    void OnClick() override;
};

/// One poster of the promotion view's carousel; a sideways drag moves the carousel.
class PosterMove;
class AdPoster : public PromoPicture {
    WR_COMPONENT(AdPoster, PromoPicture)
public:
    AdItemMessage record;
    /// The carousel of the parent object.
    PosterMove* carousel() const;

    void SetMessage(const AdItemMessage& message);
    void OnClick() override;
    void OnDrag(Vec2 delta) override;

    /// A drag step must move further than this (screen pixels) to turn the carousel.
    static constexpr float kDragStep = 20;
};

}  // namespace wr
