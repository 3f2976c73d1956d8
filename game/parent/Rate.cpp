/*
 * Finds the rating address of the current channel and opens it, for the button here and for the
 * CenterRate prompt. A tap runs from OnTap through KidLock::Run to OpenRateUrl, so the gate comes
 * first and the address is looked up once it has been passed. OpenRateUrl has no gate of its own,
 * which keeps a caller from meeting two.
 */
#include "game/parent/Rate.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UIEventListener.h"
#include "game/app/App.h"
#include "game/app/MgrLanguage.h"
#include "game/audio/MgrAudio.h"
#include "game/parent/KidLock.h"
#include "game/util/Detection.h"
#include "game/util/MgrTool.h"

namespace wr {

WR_REGISTER_COMPONENT(Rate) { t.Field("OK", &Rate::OK).Field("_Chinese", &Rate::_Chinese).Field("_English", &Rate::_English); }

WR_REGISTER_COMPONENT(AppleRateInApp) {}

std::string RateUrl() {
    App* app = App::Instance();
    if (!app) return {};
    // There is no default case: a channel added to ExportType without a line here ends at the
    // empty address below.
    switch (app->_ExportType) {
        case ExportType::GoogleFree:
            return app->_RateUrlGoogleFree;
        case ExportType::GooglePaid:
            return app->_RateUrlGooglePaid;
        case ExportType::AmazonFree:
            return app->_RateUrlAmazonFree;
        case ExportType::AmazonPaid:
            return app->_RateUrlAmazonPaid;
        case ExportType::HuaWeiFree:
            return app->_RateUrlHuaWeiFree;
        case ExportType::HuaWeiPaid:
            return app->_RateUrlHuaWeiPaid;
        case ExportType::ApplePay:
            return app->_RateUrlApplePay;
    }
    return {};
}

bool OpenRateUrl() { return KidLock::OpenUrl(RateUrl()); }

void Rate::Start() {
    Detection::IfWideScreen([this] {
        if (SceneObject* ok = OK.Get()) ok->GetTransform().SetLocalPosition({-325, -49, 0});
    });
    MgrLanguage* language = App::Language();
    // Traditional Chinese gets the English label, as on the page buttons.
    const bool chinese = language && language->CurrentLanguage() == LanguageType::Chinese;
    if (SceneObject* cn = _Chinese.Get()) cn->SetActive(chinese);
    if (SceneObject* en = _English.Get()) en->SetActive(!chinese);
    Ref<Rate> self(this);
    if (SceneObject* ok = OK.Get())
        UIEventListener::Get(ok).onClick = [self](SceneObject*) {
            if (Rate* r = self.Get()) r->OnTap();
        };
}

void Rate::OnTap() {
    if (MgrAudio* audio = App::Audio()) audio->Play("button_press", false, 1, 1);
    MgrTool* tool = App::Tool();
    // Sound and bounce come before the guard, so a quick second tap still gets a response but
    // opens nothing; PageButton drops such a tap silently.
    if (tool) tool->PressBounce(OK.Get(), 0, false);
    if (!clickEnabled) return;
    clickEnabled = false;
    Ref<Rate> self(this);
    if (tool)
        tool->DelayInvoke(kTapBusySec, [self] {
            if (Rate* r = self.Get()) r->clickEnabled = true;
        });
    // Captures nothing, so the action does not need this button to exist by the time the gate is
    // passed.
    KidLock::Run([] { OpenRateUrl(); });
}

void AppleRateInApp::Start() { Log::Info("network: {}", EnumName(Platform::GetInternetReachability())); }

}  // namespace wr
