/*
 * Counts entries to a screen in a stored preference and shows the rating prompt once that count
 * has passed _Num. Start reads the counter, decides on the value it read and stores it one higher;
 * either answer overwrites it with kAnswered and destroys the prompt's object. The Google and
 * Apple channels leave Start before the counter is read or written. The two buttons get their
 * handlers from a delayed call.
 */
#include "game/parent/CenterRate.h"

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/World.h"
#include "engine/ui/UIEventListener.h"
#include "game/app/App.h"
#include "game/app/MgrLanguage.h"
#include "game/data/PrefKeys.h"
#include "game/parent/KidLock.h"
#include "game/parent/Rate.h"
#include "game/util/MgrTool.h"

namespace wr {

WR_REGISTER_COMPONENT(CenterRate) {
    t.Field("_All", &CenterRate::_All)
        .Field("_OK", &CenterRate::_OK)
        .Field("_Late", &CenterRate::_Late)
        .Field("_Platforms", &CenterRate::_Platforms)
        .Field("_Chinese", &CenterRate::_Chinese)
        .Field("_ChineseTr", &CenterRate::_ChineseTr)
        .Field("_English", &CenterRate::_English)
        .Field("_Num", &CenterRate::_Num)
        .Field("_First", &CenterRate::_First);
}

namespace {

void Show(const CenterRate::ObjectList& list, bool on) {
    for (const Ref<SceneObject>& o : list)
        if (o) o->SetActive(on);
}

/// Answering puts the prompt away until the counter has climbed back past the threshold.
void Answer(const Ref<SceneObject>& prompt) {
    // With _Num at 2, an answer gives ten quiet entries, -7 to 2, and the next one reads 3 and
    // shows the prompt.
    PrefStore::SetInt(PrefKeys::CenterRateInterval, CenterRate::kAnswered);
    if (SceneObject* p = prompt.Get()) World::Get().Destroy(p);
}

}  // namespace

void CenterRate::Start() {
    // Hidden before the channel test, so the early return leaves no prompt on screen.
    if (SceneObject* all = _All.Get()) all->SetActive(false);
    App* app = App::Instance();
    // A missing App counts as GoogleFree, which ends in the same return.
    const ExportType channel = app ? app->_ExportType : ExportType::GoogleFree;
    if (channel == ExportType::GoogleFree || channel == ExportType::GooglePaid || channel == ExportType::ApplePay) return;

    const bool huawei = channel == ExportType::HuaWeiFree || channel == ExportType::HuaWeiPaid;
    // Google has already returned, so badge 0 is switched off here on every channel that gets this
    // far.
    for (size_t i = 0; i < _Platforms.size(); ++i)
        if (SceneObject* badge = _Platforms[i].Get()) badge->SetActive(i == (huawei ? 2u : 1u));

    const int entries = PrefStore::GetInt(PrefKeys::CenterRateInterval, 0);
    Log::Info("CenterRateInterval {}", entries);
    if (_Num < entries) {
        if (SceneObject* all = _All.Get()) all->SetActive(true);
        const LanguageType language = App::Language() ? App::Language()->CurrentLanguage() : LanguageType::English;
        Show(_Chinese, language == LanguageType::Chinese);
        Show(_ChineseTr, language == LanguageType::ChineseTraditional);
        // English is the fallback for all languages other than the two Chinese ones.
        Show(_English, language != LanguageType::Chinese && language != LanguageType::ChineseTraditional);
        Ref<CenterRate> self(this);
        if (MgrTool* tool = App::Tool())
            tool->DelayInvoke(kArmAfterSec, [self] {
                // The prompt may be gone when the delay ends, so the reference is looked up again
                // here and once more at each tap.
                CenterRate* c = self.Get();
                if (!c) return;
                if (SceneObject* ok = c->_OK.Get())
                    UIEventListener::Get(ok).onClick = [self](SceneObject*) {
                        if (CenterRate* r = self.Get()) r->OnOK();
                    };
                if (SceneObject* late = c->_Late.Get())
                    UIEventListener::Get(late).onClick = [self](SceneObject*) {
                        if (CenterRate* r = self.Get()) r->OnLate();
                    };
            });
    }
    // Stored even when the prompt was shown: left unanswered at 3, it reads 4 next time and shows
    // again.
    PrefStore::SetInt(PrefKeys::CenterRateInterval, entries + 1);
}

void CenterRate::OnOK() {
    // The action may wait behind the gate, so it holds a reference to the object instead of
    // `this`. Until it runs, neither the counter nor the prompt changes.
    Ref<SceneObject> prompt(GetGameObject());
    KidLock::Run([prompt] {
        OpenRateUrl();
        Answer(prompt);
    });
}

void CenterRate::OnLate() { Answer(Ref<SceneObject>(GetGameObject())); }

}  // namespace wr
