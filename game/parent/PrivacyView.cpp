/*
 * Holds the promotion syncs back on the HuaWei free channel until the privacy notice is settled.
 * Start chooses between two delayed routes by language: one goes straight to the syncs, the other
 * to ShowOrGoOn, which starts them if consent is stored and otherwise stops the game clock and
 * shows the panel. OnAgree stores the consent and, after a pause, restarts the clock, starts the
 * syncs and destroys the object. Refusing quits the app.
 */
#include "game/parent/PrivacyView.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/UIEventListener.h"
#include "game/app/App.h"
#include "game/app/MgrLanguage.h"
#include "game/data/MgrData.h"
#include "game/data/PrefKeys.h"
#include "game/parent/KidLock.h"
#include "game/util/MgrTool.h"

namespace wr {

WR_REGISTER_COMPONENT(PrivacyView) {
    t.Field("_View", &PrivacyView::_View)
        .Field("_Agree", &PrivacyView::_Agree)
        .Field("_Refuse", &PrivacyView::_Refuse)
        .Field("_Url", &PrivacyView::_Url)
        .Field("m_url", &PrivacyView::m_url);
}

void PostConsentStart() {
    if (MgrData* data = App::Data()) {
        data->StartAdCache();
        data->StartAiAdCache();
    }
}

bool PrivacyView::ConsentPending() {
    App* app = App::Instance();
    // The presence of the key is what counts, not its value. The channel and language tests match
    // those in Start and must change together with them, or the notice and this answer would
    // disagree.
    if (!app || app->_ExportType != ExportType::HuaWeiFree || PrefStore::HasKey(PrefKeys::PrivacyView)) return false;
    const LanguageType language = App::Language() ? App::Language()->CurrentLanguage() : LanguageType::English;
    return language == LanguageType::Chinese || language == LanguageType::ChineseTraditional;
}

bool PrivacyView::IsShown() const {
    SceneObject* v = _View.Get();
    return v && v->IsActiveSelf();
}

void PrivacyView::Start() {
    // Hidden first, so none of the returns below leaves the panel up.
    if (SceneObject* v = _View.Get()) v->SetActive(false);
    App* app = App::Instance();
    if (!app || app->_ExportType != ExportType::HuaWeiFree) return;
    MgrTool* tool = App::Tool();
    if (!tool) return;
    const LanguageType language = App::Language() ? App::Language()->CurrentLanguage() : LanguageType::English;
    Ref<PrivacyView> self(this);
    if (language != LanguageType::Chinese && language != LanguageType::ChineseTraditional) {
        // Uses nothing of this object, so the syncs do not depend on the view still being there
        // after the delay.
        tool->DelayInvoke(kOtherLanguageSec, [] {
            Log::Info("其他语言");
            PostConsentStart();
        });
        return;
    }
    tool->DelayInvoke(kNoticeSec, [self] {
        if (PrivacyView* p = self.Get()) p->ShowOrGoOn();
    });
}

void PrivacyView::ShowOrGoOn() {
    if (PrefStore::HasKey(PrefKeys::PrivacyView)) {
        PostConsentStart();
        return;
    }
    if (SceneObject* v = _View.Get()) v->SetActive(true);
    // Game time stands still from here, so anything that must happen before the agreement takes
    // effect needs real time.
    Time::SetTimeScale(0);
    Ref<PrivacyView> self(this);
    if (SceneObject* agree = _Agree.Get())
        UIEventListener::Get(agree).onClick = [self](SceneObject*) {
            if (PrivacyView* p = self.Get()) p->OnAgree();
        };
    // Nothing is stored on refusal, so the key stays absent and the notice is due again at the
    // next start.
    if (SceneObject* refuse = _Refuse.Get())
        UIEventListener::Get(refuse).onClick = [](SceneObject*) {
            Log::Info("拒绝");
            Platform::Quit();
        };
    if (SceneObject* link = _Url.Get())
        UIEventListener::Get(link).onClick = [self](SceneObject*) {
            // Following the link settles nothing: the panel stays and both answers keep working.
            PrivacyView* p = self.Get();
            if (!p) return;
            Log::Info("跳转");
            KidLock::OpenUrl(p->m_url);
        };
}

void PrivacyView::Detach(const Ref<SceneObject>& button) {
    if (SceneObject* b = button.Get())
        if (auto* l = b->GetComponent<UIEventListener>()) l->onClick = nullptr;
}

void PrivacyView::OnAgree() {
    Log::Info("同意");
    // Both answers are detached before the wait, so a second tap can neither agree twice nor quit
    // during that second.
    Detach(_Refuse);
    Detach(_Agree);
    // Written at the tap, not after the pause, so ConsentPending turns false at once.
    PrefStore::SetString(PrefKeys::PrivacyView, "true");
    MgrTool* tool = App::Tool();
    if (!tool) return;
    tool->PressPulse(_Agree.Get(), 0, true);
    Ref<SceneObject> self(GetGameObject());
    tool->DelayInvoke(
        kAgreeSec,
        [self] {
            // Done before the object is looked up, so the game goes on even if the notice is
            // already gone. The delay itself runs on real time, as `true` asks; on the stopped
            // game clock it would never end.
            Time::SetTimeScale(1);
            PostConsentStart();
            if (SceneObject* o = self.Get()) World::Get().Destroy(o);
        },
        true);
}

}  // namespace wr
