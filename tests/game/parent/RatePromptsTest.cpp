// The rate prompts: the face (its pool, who sees it, where it sits, its counted tap), the centre
// prompt's entries and answers, and the rate button, each behind the number gate.

#include "engine/anim/SkeletonAnimation.h"
#include "engine/assets/Resources.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/ObjectLoader.h"
#include "engine/scene/SceneManager.h"
#include "game/data/PrefKeys.h"
#include "game/parent/AppleRateView.h"
#include "game/parent/CenterRate.h"
#include "game/parent/Rate.h"
#include "tests/game/parent/ParentScene.h"

#include <gtest/gtest.h>

#include <set>

namespace wr {
namespace {

using test::ParentScene;
using Sets = std::vector<std::pair<std::string, std::string>>;

// Places a rate prompt or the parent's corner from its template, runs one frame so that it can
// decide whether to show, then taps it and answers the number gate. That decision rests on the
// export channel and on counters in PrefStore, so a test stores its counter after building the
// scene and before calling Place. The face counts solved taps under GoogleNum or AppleNum, while
// the centre prompt counts its entries under CenterRateInterval. Results are read back from those
// keys and from the opened address.
SceneObject* Place(ParentScene& s, const char* templatePath) {
    SceneObject* o = ObjectLoader::Instantiate(Resources::Load<PrefabAsset>(templatePath), &s.ui.root->GetTransform());
    s.h->RunFrames(1);
    return o;
}

AppleRateView* FaceOf(SceneObject* o) { return o->GetComponentInChildren<AppleRateView>(true); }

TEST(AppleRateView, ThePoolHandsOutEveryFaceOnceBeforeItRefills) {
    ParentScene s;
    AppleRateView* face = FaceOf(Place(s, "Parent/RateFace"));
    ASSERT_NE(face, nullptr);
    std::set<RateFace> first;
    // There are six faces and the starting one is held back, so five draws without a repeat empty
    // the first pool. A repeat would leave the set smaller than the number of draws.
    for (int i = 0; i < 5; ++i) first.insert(face->NextFace());
    EXPECT_EQ(first.size(), 5u);
    EXPECT_EQ(first.count(RateFace::playful), 0u) << "the first pass leaves out the starting face";
    std::set<RateFace> second;
    for (int i = 0; i < 6; ++i) second.insert(face->NextFace());
    EXPECT_EQ(second.size(), 6u) << "after a refill every face comes once, the current one too";
}

TEST(AppleRateView, ChangesItsFaceAfterEachLoopOnTheSkeleton) {
    ParentScene s;
    AppleRateView* face = FaceOf(Place(s, "Parent/RateFace"));
    ASSERT_NE(face, nullptr);
    SkeletonAnimation* skeleton = face->_SkeAni.Get();
    EXPECT_EQ(skeleton->CurrentAnimation(), "playful_start");
    // Six prefixes times four parts make 24 animation names. Case counts: Handsome_ has a capital,
    // the others do not.
    for (const char* prefix : {"Handsome_", "kiss_", "laugh_", "playful_", "shy_", "sleep_"})
        for (const char* part : {"start", "idle", "end", "click"})
            EXPECT_TRUE(skeleton->HasAnimation(std::string(prefix) + part)) << prefix << part;
    std::set<std::string> seen;
    // The condition is also the recorder, as it notes the current face whenever it is polled. The
    // result of RunUntil is not used, so the size is checked again afterwards.
    s.h->RunUntil(
        [&] {
            seen.insert(face->faceName);
            return seen.size() >= 3;
        },
        40);
    EXPECT_GE(seen.size(), 3u);
}

TEST(AppleRateView, ShowsOnTheGoogleAndAppleChannelsUntilThreeTapsWereCounted) {
    struct Case {
        const char* channel;
        const char* key;
        int stored;
        bool shown;
    };
    // The counter reads 1 when nothing is stored, so three counted taps make 4, the value that
    // hides the face, while 3 still shows it. On the Amazon and HuaWei channels it stays hidden
    // even at 1.
    for (const Case& c : {Case{"GoogleFree", PrefKeys::GoogleNum, 3, true}, Case{"GooglePaid", PrefKeys::GoogleNum, 4, false},
                          Case{"ApplePay", PrefKeys::AppleNum, 1, true}, Case{"ApplePay", PrefKeys::AppleNum, 4, false},
                          Case{"AmazonFree", PrefKeys::GoogleNum, 1, false}, Case{"HuaWeiFree", PrefKeys::AppleNum, 1, false}}) {
        SCOPED_TRACE(std::string(c.channel) + " " + c.key + "=" + std::to_string(c.stored));
        ParentScene s(Sets{{"_ExportType", c.channel}});
        PrefStore::SetInt(c.key, c.stored);
        SceneObject* holder = Place(s, "Parent/RateFace");
        EXPECT_EQ(holder->IsActiveSelf(), c.shown);
    }
}

TEST(AppleRateView, SitsBelowTheTopRightCornerAndMovesInOnAWideScreen) {
    for (bool wide : {false, true}) {
        ParentScene s;
        // The size is set before the face is placed, because its position is checked right after
        // its first frame.
        if (wide) s.h->SetScreenSize(2400, 1000);
        AppleRateView* face = FaceOf(Place(s, "Parent/RateFace"));
        ASSERT_NE(face, nullptr);
        // The skeleton's own offset is the same on both screens; what differs is the position of
        // the view that carries it.
        EXPECT_EQ(face->_SkeAni->GetTransform().GetLocalPosition(), Vec3(-170, -146.7f, 0));
        EXPECT_EQ(face->GetTransform().GetLocalPosition(), wide ? Vec3(-50, 0, 0) : Vec3(0, -150, 0))
            << "on an ordinary screen it stays where the template puts it, clear of the title";
    }
}

TEST(AppleRateView, ATapCountsOnlyOnceTheGateIsSolved) {
    {
        // The inner block ends this scene before the next one is built, so the two harnesses do
        // not overlap.
        ParentScene s;
        AppleRateView* face = FaceOf(Place(s, "Parent/RateFace"));
        ASSERT_NE(face, nullptr);
        SceneObject* target = face->_SkeAni->GetGameObject();
        s.Tap(target);
        EXPECT_EQ(face->_SkeAni->CurrentAnimation(), "playful_click");
        s.h->RunFor(0.5);
        s.AnswerGate(false);
        // The default of 1 is also what a missing key returns, so this holds whether or not
        // anything was stored.
        EXPECT_EQ(PrefStore::GetInt(PrefKeys::GoogleNum, 1), 1) << "an unsolved gate counts nothing";
        // The first tap is used up for this visit even though its gate was closed unsolved, so no
        // second gate opens.
        s.Tap(target);
        s.h->RunFor(0.5);
        EXPECT_EQ(ParentScene::OpenGate(), nullptr) << "only the first tap counts";
        // Long enough for the face to have moved on if its loops were still running.
        s.h->RunFor(12);
        EXPECT_EQ(face->_SkeAni->CurrentAnimation(), "playful_click") << "the faces stop after the tap";
    }
    // Another visit: solved this time.
    ParentScene again;
    AppleRateView* face = FaceOf(Place(again, "Parent/RateFace"));
    again.Tap(face->_SkeAni->GetGameObject());
    again.h->RunFor(0.5);
    again.AnswerGate(true);
    // One solved gate takes the counter from its default of 1 to 2.
    EXPECT_EQ(PrefStore::GetInt(PrefKeys::GoogleNum, 1), 2);
    EXPECT_EQ(again.UrlsOpened(), 0) << "the face only counts; it opens no page";
}

TEST(CenterRate, ShowsOnTheFourthEntryAndAgainOnTheEleventhAfterAnAnswer) {
    ParentScene s(Sets{{"_ExportType", "AmazonFree"}, {"_UseKidLock", "false"}});
    // One entry into the screen: a new prompt is made from the template and counts itself as it
    // starts. The caller destroys it, so that the next entry starts with no old prompt in the way.
    auto enter = [&]() {
        SceneObject* o = Place(s, "Parent/CenterRate");
        auto* prompt = o->GetComponent<CenterRate>();
        const bool shown = prompt->_All->IsActiveSelf();
        return std::make_pair(Ref<SceneObject>(o), shown);
    };
    std::vector<bool> shown;
    // The counter goes 1, 2, 3, 4 over these entries, and the prompt appears when it reaches 4.
    for (int i = 0; i < 4; ++i) {
        auto [o, on] = enter();
        shown.push_back(on);
        World::Get().Destroy(o.Get());
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(PrefStore::GetInt(PrefKeys::CenterRateInterval), 4);

    auto [o, on] = enter();
    ASSERT_TRUE(on) << "shown on every entry until answered";
    auto* prompt = o->GetComponent<CenterRate>();
    // Comes too early on purpose: the buttons do not react during the first second, and the prompt
    // must still be there.
    s.Tap(prompt->_Late.Get());
    EXPECT_TRUE(o) << "the buttons wait a second";
    s.h->RunFor(1.1);
    s.Tap(prompt->_Late.Get());
    s.h->RunFrames(1);
    EXPECT_FALSE(o);
    // An answer sets the counter to -7, and eleven entries later it is back at the threshold: -7 +
    // 11 = 4.
    EXPECT_EQ(PrefStore::GetInt(PrefKeys::CenterRateInterval), -7);
    int firstShown = 0;
    // Stops at the first entry that shows the prompt; firstShown stays 0 if none of the eleven
    // does.
    for (int entry = 1; entry <= 11 && !firstShown; ++entry) {
        auto [p, again] = enter();
        if (again) firstShown = entry;
        World::Get().Destroy(p.Get());
    }
    EXPECT_EQ(firstShown, 11);
    EXPECT_EQ(s.UrlsOpened(), 0);
}

TEST(CenterRate, NeverShowsOnTheGoogleOrAppleChannelsAndCountsNothingThere) {
    for (const char* channel : {"GoogleFree", "ApplePay"}) {
        ParentScene s(Sets{{"_ExportType", channel}});
        // 9 is well above the threshold of 4, so only the channel can be what keeps the prompt
        // hidden. A counted entry would have made it 10.
        PrefStore::SetInt(PrefKeys::CenterRateInterval, 9);
        SceneObject* o = Place(s, "Parent/CenterRate");
        EXPECT_FALSE(o->GetComponent<CenterRate>()->_All->IsActiveSelf()) << channel;
        EXPECT_EQ(PrefStore::GetInt(PrefKeys::CenterRateInterval), 9) << channel;
    }
}

TEST(CenterRate, RatingWaitsForTheGateAndAnUnsolvedGateLeavesTheCounter) {
    ParentScene s(Sets{{"_ExportType", "HuaWeiFree"}});
    // Entering raises this to 6, so the 6 found after the unsolved gate comes from the entry and
    // not from the answer.
    PrefStore::SetInt(PrefKeys::CenterRateInterval, 5);
    Ref<SceneObject> o(Place(s, "Parent/CenterRate"));
    auto* prompt = o->GetComponent<CenterRate>();
    ASSERT_TRUE(prompt->_All->IsActiveSelf());
    EXPECT_TRUE(prompt->_Platforms[2]->IsActiveSelf()) << "the HuaWei badge";
    EXPECT_FALSE(prompt->_Platforms[1]->IsActiveSelf());
    // The buttons react only after the prompt has been up for a second.
    s.h->RunFor(1.1);
    s.Tap(prompt->_OK.Get());
    s.AnswerGate(false);
    EXPECT_EQ(PrefStore::GetInt(PrefKeys::CenterRateInterval), 6);
    EXPECT_EQ(s.UrlsOpened(), 0);
    EXPECT_TRUE(o);
    // Unlike the face, the prompt can be tapped again after an unsolved gate.
    s.Tap(prompt->_OK.Get());
    s.AnswerGate(true);
    EXPECT_EQ(Platform::LastOpenedURL(), App::Instance()->_RateUrlHuaWeiFree);
    EXPECT_EQ(PrefStore::GetInt(PrefKeys::CenterRateInterval), -7);
    EXPECT_FALSE(o);
}

TEST(Rate, OpensTheChannelsRatingPageBehindTheGateAndIgnoresASecondTapWithinHalfASecond) {
    for (const char* channel : {"GoogleFree", "ApplePay", "AmazonPaid"}) {
        SCOPED_TRACE(channel);
        ParentScene s(Sets{{"_ExportType", channel}});
        SceneObject* corner = Place(s, "Parent/ParentCorner");
        Rate* rate = corner->GetComponentInChildren<Rate>();
        ASSERT_NE(rate, nullptr);
        s.Tap(rate->OK.Get());
        s.Tap(rate->OK.Get());
        // Both taps come one right after the other; a second one that got through would leave two
        // gates here.
        EXPECT_EQ(World::Get().FindObjectsOfType<NumLockView>().size(), 1u);
        EXPECT_EQ(s.UrlsOpened(), 0);
        s.AnswerGate(true);
        EXPECT_EQ(s.UrlsOpened(), 1);
        // RateUrl() gives the expected address for the channel set above.
        EXPECT_EQ(Platform::LastOpenedURL(), RateUrl());
    }
}

TEST(CenterRate, TheSelectionRowAsksOnItsFourthEntryOnTheAmazonChannel) {
    // Uses a plain Harness and the real scene, so it also checks that the scene contains the
    // prompt, which the tests above place themselves.
    test::HarnessConfig cfg;
    cfg.sets = {{"_ExportType", "AmazonFree"}};
    test::Harness h(cfg);
    // One short of the threshold, so loading the scene is the fourth entry. It has to be stored
    // before LoadScene, as the prompt counts when it starts.
    PrefStore::SetInt(PrefKeys::CenterRateInterval, 3);
    SceneManager::LoadScene("select");
    h.RunFor(1);
    auto* prompt = World::Get().FindObjectOfType<CenterRate>();
    ASSERT_NE(prompt, nullptr) << "the selection scene carries the prompt";
    EXPECT_TRUE(prompt->_All->IsActiveSelf());
    EXPECT_EQ(PrefStore::GetInt(PrefKeys::CenterRateInterval), 4);
}

}  // namespace
}  // namespace wr
