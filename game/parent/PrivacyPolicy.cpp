/*
 * Handles closing and the outgoing link on the page views, and gives the two page buttons one path
 * from tap to page. Each button's Start calls Prepare for the language and AttachTap for its
 * target; a tap then goes through OnTap to the subclass's OpenView, which passes its pair of page
 * names to OpenPage. The clickEnabled flag guards that path against quick repeats.
 */
#include "game/parent/PrivacyPolicy.h"

#include "engine/ui/UIEventListener.h"
#include "game/app/App.h"
#include "game/app/MgrLanguage.h"
#include "game/app/MgrPrefab.h"
#include "game/audio/MgrAudio.h"
#include "game/parent/KidLock.h"
#include "game/util/Detection.h"
#include "game/util/MgrTool.h"

namespace wr {

WR_REGISTER_COMPONENT(PrivacyPolicy) {
    t.Field("_CloseButton", &PrivacyPolicy::_CloseButton)
        .Field("_Mask", &PrivacyPolicy::_Mask)
        .Field("_UrlButton", &PrivacyPolicy::_UrlButton)
        .Field("_Url", &PrivacyPolicy::_Url);
}

WR_REGISTER_COMPONENT(PageButton) {
    t.Field("_OK", &PageButton::_OK)
        .Field("_Center", &PageButton::_Center)
        .Field("_Chinese", &PageButton::_Chinese)
        .Field("_English", &PageButton::_English);
}

WR_REGISTER_COMPONENT(PrivacyButton) {
    t.Field("_ChineseTr", &PrivacyButton::_ChineseTr)
        .Field("_Korean", &PrivacyButton::_Korean)
        .Field("_Japanese", &PrivacyButton::_Japanese)
        .Field("_French", &PrivacyButton::_French)
        .Field("_Russian", &PrivacyButton::_Russian)
        .Field("_Spanish", &PrivacyButton::_Spanish)
        .Field("_German", &PrivacyButton::_German);
}

WR_REGISTER_COMPONENT(ContactUs) { t.Field("_Button", &ContactUs::_Button); }

namespace {

// Traditional Chinese counts as not Chinese here, and so does a missing MgrLanguage; both get the
// English label and page.
bool IsChinese() {
    MgrLanguage* l = App::Language();
    return l && l->CurrentLanguage() == LanguageType::Chinese;
}

}  // namespace

SceneObject* OpenPage(const char* english, const char* chinese) {
    MgrPrefab* prefab = App::Prefab();
    // The language is asked again at each opening, so the page follows the language at the tap
    // even though the label was set in Start.
    return prefab ? prefab->OpenView(IsChinese() ? chinese : english) : nullptr;
}

void PrivacyPolicy::Start() {
    Ref<PrivacyPolicy> self(this);
    // One handler serves both the close button and the mask, so the two ways out behave alike.
    auto close = [self](SceneObject*) {
        if (PrivacyPolicy* p = self.Get()) p->ClosePage();
    };
    if (SceneObject* b = _CloseButton.Get()) UIEventListener::Get(b).onClick = close;
    if (SceneObject* m = _Mask.Get()) UIEventListener::Get(m).onClick = close;
    if (SceneObject* link = _UrlButton.Get())
        UIEventListener::Get(link).onPress = [self](SceneObject*, bool down) {
            // onPress also fires on release; without the `down` test one tap would ask for the
            // link twice.
            if (PrivacyPolicy* p = self.Get(); p && down) KidLock::OpenUrlGated(p->_Url);
        };
}

void PrivacyPolicy::ClosePage() {
    if (MgrPrefab* prefab = App::Prefab()) prefab->DestroyView(GetGameObject(), 0);
}

bool PageButton::Prepare(Vec3 wideScreenPosition) {
    Detection::IfWideScreen([this, wideScreenPosition] {
        if (SceneObject* ok = _OK.Get()) ok->GetTransform().SetLocalPosition(wideScreenPosition);
    });
    const bool chinese = IsChinese();
    // Exactly one of the two labels is switched on, whatever state they were saved in.
    if (SceneObject* cn = _Chinese.Get()) cn->SetActive(chinese);
    if (SceneObject* en = _English.Get()) en->SetActive(!chinese);
    return chinese;
}

void PageButton::AttachTap(SceneObject* target) {
    // A button with no target set simply gets no handler.
    if (!target) return;
    Ref<PageButton> self(this);
    UIEventListener::Get(target).onClick = [self](SceneObject*) {
        if (PageButton* b = self.Get()) b->OnTap();
    };
}

void PageButton::OnTap() {
    // The test comes before the feedback, so a dropped tap neither pulses nor sounds.
    if (!clickEnabled) return;
    clickEnabled = false;
    MgrTool* tool = App::Tool();
    if (tool) tool->PressPulse(_Center.Get(), 0, false);
    if (MgrAudio* audio = App::Audio()) audio->Play("button_press", false, 1, 1);
    Ref<PageButton> self(this);
    // The timer reopens the button, not the closing of the page, so it takes taps again after half
    // a second even with the page still open.
    if (tool)
        tool->DelayInvoke(kTapBusySec, [self] {
            if (PageButton* b = self.Get()) b->clickEnabled = true;
        });
    OpenView();
}

void PrivacyButton::Start() {
    const bool chinese = Prepare({-225, -49, 0});
    // The visible label is itself the tap target, so Prepare has to run first to say which one
    // that is.
    AttachTap((chinese ? _Chinese : _English).Get());
}

void PrivacyButton::OpenView() { OpenPage(kEnglishPage, kChinesePage); }

void ContactUs::Start() {
    Prepare({-125, -49, 0});
    // One target serves both languages, so the result of Prepare is not needed.
    AttachTap(_Button.Get());
}

void ContactUs::OpenView() { OpenPage(kEnglishPage, kChinesePage); }

}  // namespace wr
