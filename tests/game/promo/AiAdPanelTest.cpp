// The top promotion panel on the selection screen, against the sample promotion server.

#include "engine/anim/Animator.h"
#include "engine/app/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenPosition.h"
#include "engine/ui/UISprite.h"
#include "game/app/App.h"
#include "game/promo/AiAdPanel.h"
#include "tests/game/promo/PromoFixtures.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace wr {
namespace {

namespace fs = std::filesystem;
using test::PromoRun;
using test::PromoRunConfig;

// Looks the panel up afresh on each call, because loading a scene replaces it; a pointer kept
// across a load would refer to the old screen's panel.
AiAdPanel* Panel() { return World::Get().FindObjectOfType<AiAdPanel>(); }

// Lists the chosen units in order with duplicates kept. The list can hold units while the panel
// stays hidden, so tests check it apart from IsShown().
std::vector<int32_t> Shown(const AiAdPanel* p) {
    std::vector<int32_t> ids;
    for (const auto& u : p->UnitList) ids.push_back(u.AppID);
    return ids;
}

/// Opens the selection screen and waits until its panel has had its feed.
AiAdPanel* OpenSelect(PromoRun& run) {
    // The wait below also accepts a log line, so one left by an earlier load would end it before
    // the new panel had its own feed.
    run.h->ClearLog();
    // Held as a Ref so that the wait can tell when the previous screen's panel is gone; otherwise
    // Panel() could still return that one.
    Ref<AiAdPanel> old = Panel();
    SceneManager::LoadScene("select");
    // The new screen's panel had its feed, read or not.
    run.RunUntil([&] { return !old && Panel() && (Panel()->_AiAdMessage || run.h->LogContains("AdTopConfig.json: expected")); },
                 10);
    // The result of the wait is not checked, so after a timeout this still returns whatever panel
    // exists, perhaps null. Callers assert on it.
    run.h->RunFor(0.3);
    return Panel();
}

TEST(TopPanel, ShowsTheFirstThreeOfThisAppsFixedListAndShakesThemInTurn) {
    PromoRunConfig cfg;
    cfg.sets = {{"_UseKidLock", "false"}};
    PromoRun run(cfg);
    AiAdPanel* panel = OpenSelect(run);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(run.RunUntil([&] { return panel->IsShown(); }));
    EXPECT_EQ(Shown(panel), (std::vector<int32_t>{1003, 1005, 1002})) << "MaxNum 3 of the fixed list of 4, in list order";
    EXPECT_EQ(panel->_TweenPosition->GetDirection(), 1);
    const Color tint = panel->_BG->GetComponent<UISprite>()->color;
    // One colour step is 1/255, about 0.0039, so this tolerance tells 224 from 223 or 225.
    EXPECT_NEAR(tint.g, 224.0f / 255, 1e-4) << "the feed's BGColor";
    // The pictures have to be in before the shaking is checked, since an icon without one does not
    // shake.
    ASSERT_TRUE(run.RunUntil([&] {
        for (const auto& i : panel->_Icons)
            if (!i->HasPicture()) return false;
        return true;
    }));
    EXPECT_EQ(panel->_Icons[1]->record.iconName, "top_dino");
    EXPECT_EQ(panel->_Icons[0]->LastUrl(), "https://" + run.server->Host() + "/adtop/Texture/top_train.png");
    run.h->RunFor(0.8);
    if (const char* dir = std::getenv("WR_SHOTS")) Engine::Get().CaptureScreenshot(std::string(dir) + "/select_top_panel.png");

    // 1.5 s after the slide-in the icons shake one after another, 0.6 s apart, then rest 2 s.
    auto state = [&](int i) { return panel->_Icons[static_cast<size_t>(i)]->GetComponent<Animator>()->CurrentState(); };
    ASSERT_TRUE(run.RunUntil([&] { return state(0) == "Rotetion"; }, 5));
    // Sampled as the first icon starts. The 0.65 s that follow pass the second icon's start at 0.6
    // s but not the third's at 1.2 s.
    EXPECT_EQ(state(1), "Idle");
    run.h->RunFor(0.65);
    EXPECT_EQ(state(1), "Rotetion");
    EXPECT_EQ(state(2), "Idle");

    // A tap opens the unit's link of the channel.
    panel->_Icons[2]->OnClick();
    EXPECT_EQ(Platform::LastOpenedURL(), "https://play.google.com/store/apps/details?id=com.quorvale.bubblebath");
}

// One game and one server run all the cases: each rewrites the feed on disk and loads the
// selection screen again, whose new panel then fetches the changed file.
TEST(TopPanel, ShowsOnlyWhenExactlyThreeRecordsResult) {
    const std::string root = test::CopySample();
    const std::string feedFile = root + "/adtop/AdTopConfig.json";
    const std::string original = test::ReadFile(feedFile);
    PromoRunConfig cfg;
    cfg.server.root = root;
    PromoRun run(cfg);
    struct Case {
        // Also selects the checks: the shuffled case is recognised below by this exact text, so
        // both places must change together.
        const char* what;
        // Null means that the whole feed is replaced by a bare array, which has no fields to edit.
        std::function<void(nlohmann::json&)> edit;
        bool shown;
        // Compared in order even when the panel is expected to stay hidden.
        std::vector<int32_t> units;
    };
    // The first record is this app's own unit. The return type is spelled out as a reference
    // because a deduced one would return a copy, and the edits would be lost.
    auto ownLists = [](nlohmann::json& j) -> nlohmann::json& { return j["ADUnitMessages"][0]; };
    const Case cases[] = {
        {"a fixed list of five: the first three",
         [&](nlohmann::json& j) {
             ownLists(j)["GoogleFixedAdList"] = {1006, 1004, 1003, 1002, 1005};
         },
         true,
         {1006, 1004, 1003}},
        {"an ID two units carry: four records",
         [](nlohmann::json& j) {
             for (const auto& u : j["ADUnitMessages"])
                 if (u["AppID"] == 1005) {
                     nlohmann::json twin = u;
                     j["ADUnitMessages"].push_back(twin);
                     // The loop has to stop here, since push_back may move the array's storage and
                     // leave the range's iterators dangling.
                     break;
                 }
         },
         false,
         {1003, 1005, 1005, 1002}},
        {"MaxNum 2", [](nlohmann::json& j) { j["MaxNum"] = 2; }, false, {1003, 1005}},
        {"fewer IDs than MaxNum",
         [&](nlohmann::json& j) {
             // Two IDs against a MaxNum of 3 leave the unit list empty, whereas MaxNum 2 above
             // still selects two units.
             ownLists(j)["GoogleFixedAdList"] = {1003, 1005};
         },
         false,
         {}},
        {"no unit of this app", [](nlohmann::json& j) { j["ADUnitMessages"][0]["AppID"] = 4242; }, false, {}},
        {"general mode drops this app's own ID",
         [](nlohmann::json& j) {
             j["_GeneralMode"] = true;
             j["_GeneralAdType"] = 1;
             // The own ID 1001 goes before the cut to three: 1004, 1006 and 1002 remain. Cutting
             // first would leave only 1004 and 1006.
             j["_GeneralFixedAdList"] = {1001, 1004, 1006, 1002};
         },
         true,
         {1004, 1006, 1002}},
        {"the per-store list may show this app itself",
         [&](nlohmann::json& j) {
             ownLists(j)["GoogleFixedAdList"] = {1001, 1003, 1005};
         },
         true,
         {1001, 1003, 1005}},
        {"the smart list, shuffled", [](nlohmann::json& j) { j["Type"] = 0; }, true, {}},
        {"a top-level array", nullptr, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.edit) {
            // Starts from the untouched feed again, so that the edits of earlier cases do not pile
            // up.
            test::WriteFile(feedFile, original);
            test::EditJson(feedFile, c.edit);
        } else {
            test::WriteFile(feedFile, "[1, 2, 3]");
        }
        AiAdPanel* panel = OpenSelect(run);
        ASSERT_NE(panel, nullptr);
        run.h->RunFor(0.5);
        EXPECT_EQ(panel->IsShown(), c.shown);
        // A slide counts as started if the tween is still running or its factor has left 0, which
        // covers one that has already finished.
        EXPECT_EQ(panel->_TweenPosition->IsEnabled() || panel->_TweenPosition->GetTweenFactor() > 0, c.shown);
        if (std::string(c.what) == "the smart list, shuffled") {
            // Three of this app's smart list, and the list itself is the shuffled one.
            ASSERT_EQ(panel->UnitList.size(), 3u);
            const std::vector<int32_t> smart = {1002, 1003, 1004, 1005, 1006, 1007};
            // The order is random, so only membership can be checked here; the sorted comparison
            // below shows that the shuffle kept all six IDs.
            for (int32_t id : Shown(panel)) EXPECT_EQ(std::count(smart.begin(), smart.end(), id), 1) << id;
            auto sorted = panel->appIds;
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(sorted, smart);
            EXPECT_EQ(panel->_AiAdMessage->ADUnitMessages[0].GoogleSmartAdList, panel->appIds) << "shuffled in place";
        } else {
            EXPECT_EQ(Shown(panel), c.units);
        }
    }
    fs::remove_all(root);
}

TEST(TopPanel, IconErrorsAreLoggedAndRetriedAndNoNetworkShowsNothing) {
    PromoRunConfig cfg;
    cfg.server.faults = {"adtop/Texture/top_dino.png=500"};
    PromoRun run(cfg);
    AiAdPanel* panel = OpenSelect(run);
    // The count first exceeds 3 at 4, which matches the four requests expected below. The extra
    // half second gives a fifth request time to show up.
    ASSERT_TRUE(run.RunUntil([&] { return panel->_Icons[1]->retryCount > 3; }));
    run.h->RunFor(0.5);
    EXPECT_EQ(run.server->CountRequests("/adtop/Texture/top_dino.png"), 4);
    EXPECT_EQ(run.h->CountLog("500 Internal Server Error"), 4) << "each failure is logged";
    EXPECT_FALSE(panel->_Icons[1]->HasPicture());
    EXPECT_TRUE(panel->_Icons[0]->HasPicture());
    // An icon without its picture takes its turn but does not shake.
    run.h->RunFor(3);
    EXPECT_NE(panel->_Icons[1]->GetComponent<Animator>()->CurrentState(), "Rotetion");

    Platform::SetInternetReachability(NetworkReachability::NotReachable);
    // The total so far is the baseline: after the offline load it must be unchanged, whatever path
    // a request might have used.
    const size_t requests = run.server->RequestedPaths().size();
    // Loaded directly, because OpenSelect would wait for a feed that cannot arrive without a
    // network.
    SceneManager::LoadScene("select");
    run.h->RunFor(1);
    ASSERT_NE(Panel(), nullptr);
    EXPECT_FALSE(Panel()->IsShown());
    EXPECT_EQ(run.server->RequestedPaths().size(), requests);
}

// Uses a bare harness without a promotion server, so the position must be set without any feed. At
// a height of 900, width 1366 gives a ratio of about 1.52 and keeps x at 0, while 2000 gives about
// 2.22 and moves x to 240.
TEST(TopPanel, VeryWideScreensMoveThePanel) {
    for (const auto& [width, wide] : {std::pair{1366, false}, std::pair{2000, true}}) {
        test::HarnessConfig cfg;
        cfg.width = width;
        cfg.height = 900;
        test::Harness h(cfg);
        SceneManager::LoadScene("select");
        h.RunFrames(3);
        ASSERT_NE(Panel(), nullptr);
        EXPECT_EQ(Panel()->_Ad->GetTransform().GetLocalPosition(), wide ? Vec3(240, -61.1f, 0) : Vec3(0, -61.1f, 0)) << width;
    }
}

}  // namespace
}  // namespace wr
