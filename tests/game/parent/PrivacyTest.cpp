// The privacy notice (who sees it and when, agree and refuse, its own link) and the parent's
// pages (the guard against a second tap, closing, and their link behind the gate).

#include "engine/assets/Resources.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/ObjectLoader.h"
#include "engine/time/Time.h"
#include "game/app/MgrLanguage.h"
#include "game/app/MgrPrefab.h"
#include "game/data/MgrData.h"
#include "game/data/PrefKeys.h"
#include "game/parent/PrivacyPolicy.h"
#include "game/parent/PrivacyView.h"
#include "tests/game/parent/ParentScene.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

using test::ParentScene;
using Sets = std::vector<std::pair<std::string, std::string>>;

// Places the privacy notice or the parent's corner under the UI root, steps time past the delays
// and reads what happened from the clock's scale, the stored preferences, the sync counters and
// the opened address. The language is set before the template is instantiated, so the object
// starts up in it. The export channel is chosen earlier still, when the ParentScene is built. A
// notice that is shown stops the game clock, and agreeing starts it again; the tests that end
// without agreeing set the scale back to 1 themselves.
SceneObject* Place(ParentScene& s, const char* templatePath, LanguageType language) {
    App::Language()->SetLanguage(language);
    SceneObject* o = ObjectLoader::Instantiate(Resources::Load<PrefabAsset>(templatePath), &s.ui.root->GetTransform());
    s.h->RunFrames(1);
    return o;
}

// Adds both counters, so the 2 the tests expect stands for one start of each sync.
int Syncs() { return App::Data()->adSyncStarts + App::Data()->aiAdSyncStarts; }

TEST(PrivacyView, AsksChineseDevicesOnTheHuaWeiFreeChannelAndStartsTheSyncsAfterOthers) {
    struct Case {
        const char* channel;
        LanguageType language;
        bool agreedBefore;
        bool asks;
        // The expected delay. The test checks that the syncs start between 1.9 s and 3.2 s, so it
        // does not tell 2 from 3 by time.
        double syncAfterSec;  // 0: never
    };
    // The notice needs the HuaWeiFree channel, a Chinese language in either script and no earlier
    // consent. Without one of the last two the syncs start by themselves; on HuaWeiPaid neither
    // thing happens.
    const Case cases[] = {
        {"HuaWeiFree", LanguageType::ChineseTraditional, false, true, 0}, {"HuaWeiFree", LanguageType::Chinese, false, true, 0},
        {"HuaWeiFree", LanguageType::English, false, false, 2},           {"HuaWeiFree", LanguageType::Chinese, true, false, 3},
        {"HuaWeiPaid", LanguageType::Chinese, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.channel) + " " + EnumName(c.language) + (c.agreedBefore ? " agreed" : ""));
        ParentScene s(Sets{{"_ExportType", c.channel}});
        // Stored before the notice is placed, so that it finds the consent when it starts.
        if (c.agreedBefore) PrefStore::SetString(PrefKeys::PrivacyView, "true");
        auto* notice = Place(s, "Parent/PrivacyNotice", c.language)->GetComponent<PrivacyView>();
        s.h->RunFor(1.9);
        EXPECT_EQ(Syncs(), 0);
        // 1.9 + 1.3 = 3.2 s, which is past both the 2 s and the 3 s delay.
        s.h->RunFor(1.3);
        EXPECT_EQ(notice->IsShown(), c.asks);
        EXPECT_EQ(Time::GetTimeScale(), c.asks ? 0 : 1);
        EXPECT_EQ(Syncs(), c.syncAfterSec > 0 ? 2 : 0);
        // The log line marks the path for other languages and so sets it apart from the one for
        // earlier consent.
        if (c.syncAfterSec == 2) {
            EXPECT_EQ(s.h->CountLog("其他语言"), 1);
        }
        Time::SetTimeScale(1);
    }
}

TEST(PrivacyView, AgreeingIsStoredAndTheGameGoesOnASecondLaterWhileRefusingQuits) {
    for (bool agree : {true, false}) {
        SCOPED_TRACE(agree ? "agree" : "refuse");
        ParentScene s(Sets{{"_ExportType", "HuaWeiFree"}});
        auto* notice = Place(s, "Parent/PrivacyNotice", LanguageType::Chinese)->GetComponent<PrivacyView>();
        // Agreeing destroys the notice, so its end is checked through this Ref and not through the
        // raw pointer.
        Ref<SceneObject> view(notice->GetGameObject());
        s.h->RunFor(3.1);
        ASSERT_TRUE(notice->IsShown());
        s.Tap((agree ? notice->_Agree : notice->_Refuse).Get());
        // Refusing stores nothing; the key exists only after consent.
        EXPECT_EQ(PrefStore::HasKey(PrefKeys::PrivacyView), agree);
        EXPECT_EQ(Platform::QuitRequested(), !agree);
        // The quit request and the clock are reached through static calls, so both are put back
        // before another test runs.
        if (!agree) {
            Platform::ClearQuit();
            Time::SetTimeScale(1);
            continue;
        }
        // 0.9 s and then 0.2 s bracket the one second wait. The clock stands at 0 during it, so
        // the wait has to count real time.
        s.h->RunFor(0.9);
        EXPECT_EQ(Time::GetTimeScale(), 0) << "the clock waits for the agree button's pulse";
        s.h->RunFor(0.2);
        EXPECT_EQ(Time::GetTimeScale(), 1);
        EXPECT_EQ(Syncs(), 2);
        EXPECT_FALSE(view);
    }
}

TEST(PrivacyView, ItsOwnLinkOpensThePageWithoutTheGate) {
    // The kid lock is switched on so that a gate would appear if this link asked for one.
    ParentScene s(Sets{{"_ExportType", "HuaWeiFree"}, {"_UseKidLock", "true"}});
    auto* notice = Place(s, "Parent/PrivacyNotice", LanguageType::Chinese)->GetComponent<PrivacyView>();
    s.h->RunFor(3.1);
    s.Tap(notice->_Url.Get());
    EXPECT_EQ(ParentScene::OpenGate(), nullptr);
    EXPECT_EQ(Platform::LastOpenedURL(), notice->m_url);
    Time::SetTimeScale(1);
}

TEST(PrivacyPolicy, ThePagesLinkWaitsForTheGate) {
    ParentScene s(Sets{{"_UseKidLock", "true"}});
    App::Language()->SetLanguage(LanguageType::English);
    SceneObject* page = App::Prefab()->OpenView(PrivacyButton::kEnglishPage);
    s.h->RunFrames(1);
    auto* policy = page->GetComponent<PrivacyPolicy>();
    s.Tap(policy->_UrlButton.Get());
    // A count of 0 before the answer shows that the tap alone opens nothing. The count comes from
    // the log, which the Debug model of ParentScene turns on.
    EXPECT_EQ(s.UrlsOpened(), 0);
    s.AnswerGate(true);
    EXPECT_EQ(s.UrlsOpened(), 1);
    EXPECT_EQ(Platform::LastOpenedURL(), policy->_Url);
}

TEST(PageButtons, OpenThePageOfTheLanguageOnceAndASecondTapWithinHalfASecondOpensNothing) {
    struct Case {
        const char* button;
        LanguageType language;
        const char* page;
    };
    // Only LanguageType::Chinese leads to the Chinese pages here. ChineseTraditional gets the
    // English page, although the privacy notice treats it as Chinese.
    const Case cases[] = {{"PrivacyButton", LanguageType::English, "privacy_english"},
                          {"PrivacyButton", LanguageType::Chinese, "privacy_chinese"},
                          {"PrivacyButton", LanguageType::ChineseTraditional, "privacy_english"},
                          {"ContactButton", LanguageType::Japanese, "contactus_en"},
                          {"ContactButton", LanguageType::Chinese, "contactus_cn"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + EnumName(c.language));
        ParentScene s;
        s.AddBackKey(QuitType::Quit);
        SceneObject* corner = Place(s, "Parent/ParentCorner", c.language);
        SceneObject* button = corner->FindChild(c.button);
        auto* pageButton = button->GetComponent<PageButton>();
        // The privacy button's tap target is its label; the contact button's is itself.
        SceneObject* target = std::string(c.button) == "PrivacyButton"
                                  ? (c.language == LanguageType::Chinese ? pageButton->_Chinese : pageButton->_English).Get()
                                  : button;
        // Counts the open pages, so an ignored tap shows up as 0 once the first page has been
        // destroyed.
        auto pages = [&] { return World::Get().FindObjectsOfType<PrivacyPolicy>().size(); };
        s.Tap(target);
        ASSERT_EQ(pages(), 1u);
        EXPECT_EQ(World::Get().FindObjectOfType<PrivacyPolicy>()->GetName(), c.page);
        // The page lies over the corner now: close it and tap again at once.
        World::Get().Destroy(World::Get().FindObjectOfType<PrivacyPolicy>()->GetGameObject());
        // Lets the destroyed page go before the next tap, which it would otherwise cover.
        s.h->RunFrames(1);
        s.Tap(target);
        EXPECT_EQ(pages(), 0u) << "within half a second";
        // Together with the frames already run, this puts the first tap more than half a second
        // back.
        s.h->RunFor(0.5);
        s.Tap(target);
        EXPECT_EQ(pages(), 1u);
    }
}

TEST(PrivacyPolicy, TheCloseButtonAndTheAreaAroundThePageCloseIt) {
    for (bool mask : {false, true}) {
        ParentScene s;
        // Held as a Ref so that it reads false once the page has closed; policy is a raw pointer
        // and is used only before that.
        Ref<SceneObject> page(App::Prefab()->OpenView("contactus_en"));
        s.h->RunFrames(1);
        auto* policy = page->GetComponent<PrivacyPolicy>();
        if (mask)
            s.input->Tap({8, 8});  // a corner of the screen, outside the page
        else
            s.Tap(policy->_CloseButton.Get());
        s.h->RunFrames(1);
        EXPECT_FALSE(page) << (mask ? "mask" : "close button");
    }
}

}  // namespace
}  // namespace wr
