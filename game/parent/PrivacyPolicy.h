#pragma once
// The parent's pages: the privacy and contact buttons of the parent corner, and the behaviour of
// the page views they open (English or Chinese): close on the close button or around the page,
// and a link out that waits behind the number gate when the kid lock is on.

#include "engine/scene/Component.h"

#include <string>

namespace wr {

/// Opens one of a pair of page views by the current language (Chinese (Simplified) or not).
SceneObject* OpenPage(const char* english, const char* chinese);

class PrivacyPolicy : public Component {
    WR_COMPONENT(PrivacyPolicy, Component)
public:
    Ref<SceneObject> _CloseButton;
    /// The area around the page.
    Ref<SceneObject> _Mask;
    /// Optional: opens _Url when pressed down.
    Ref<SceneObject> _UrlButton;
    std::string _Url;

    void Start() override;

private:
    void ClosePage();
};

/// The state the two page buttons share: the label by language, the press feedback, and a guard
/// that drops a second tap within half a second.
class PageButton : public Component {
    WR_COMPONENT(PageButton, Component)
public:
    /// Moved on very wide screens.
    Ref<SceneObject> _OK;
    /// Plays the press feedback.
    Ref<SceneObject> _Center;
    Ref<SceneObject> _Chinese;
    Ref<SceneObject> _English;
    bool clickEnabled = true;

    static constexpr float kTapBusySec = 0.5f;

protected:
    /// Places _OK on a wide screen, shows the label of the language, and hands back whether it is Chinese.
    bool Prepare(Vec3 wideScreenPosition);
    void AttachTap(SceneObject* target);
    virtual void OpenView() = 0;

private:
    void OnTap();
};

class PrivacyButton : public PageButton {
    WR_COMPONENT(PrivacyButton, PageButton)
public:
    static constexpr const char* kEnglishPage = "privacy_english";
    static constexpr const char* kChinesePage = "privacy_chinese";
    // Kept for the template's language parts; only the two above are used.
    Ref<SceneObject> _ChineseTr, _Korean, _Japanese, _French, _Russian, _Spanish, _German;

    void Start() override;

protected:
    void OpenView() override;
};

class ContactUs : public PageButton {
    WR_COMPONENT(ContactUs, PageButton)
public:
    static constexpr const char* kEnglishPage = "contactus_en";
    static constexpr const char* kChinesePage = "contactus_cn";
    /// The tap target.
    Ref<SceneObject> _Button;

    void Start() override;

protected:
    void OpenView() override;
};

}  // namespace wr
