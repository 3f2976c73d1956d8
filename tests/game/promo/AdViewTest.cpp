// The promotion button and view on the title screen, against the sample promotion server.

#include "engine/app/Engine.h"
#include "engine/assets/Resources.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenPosition.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UITexture.h"
#include "game/app/App.h"
#include "game/app/MgrLevel.h"
#include "game/parent/NumLockView.h"
#include "game/promo/AdButton.h"
#include "game/promo/AdView.h"
#include "game/promo/AiAdPanel.h"
#include "game/promo/PosterMove.h"
#include "game/promo/PromoPicture.h"
#include "tests/game/promo/PromoFixtures.h"
#include "tests/support/Fixtures.h"
#include "tests/support/InputDriver.h"
#include "tests/support/TempResources.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace wr {
namespace {

namespace fs = std::filesystem;
using test::InputDriver;
using test::PromoRun;
using test::PromoRunConfig;

// Takes the object's own origin to the screen pixel a tap needs. The tap lands on the object only
// if its widget covers that origin.
Vec2 ScreenOf(SceneObject* o) { return InputDriver::ScreenOf(o->GetTransform().TransformPoint({0, 0})); }

// Looked up anew at each call, because the button can be removed and made again during a test. It
// gives null while there is none, so callers that wait must check.
AdButton* Button() { return World::Get().FindObjectOfType<AdButton>(); }
AdView* View() { return World::Get().FindObjectOfType<AdView>(); }

/// Writes a screenshot when WR_SHOTS names a folder (to look at the screens by eye).
void Shot(const char* name) {
    if (const char* dir = std::getenv("WR_SHOTS")) Engine::Get().CaptureScreenshot(std::string(dir) + "/" + name + ".png");
}

/// Opens the title screen and waits until the button has slid in with a picture.
bool OpenTitleAndWaitForButton(PromoRun& run) {
    SceneManager::LoadScene("title");
    return run.RunUntil([] {
        AdButton* b = Button();
        TweenPosition* t = b ? b->_Tween.Get() : nullptr;
        // A tween that is not enabled may simply not have started, so factor 1 is needed too:
        // together they mean that the slide in has finished. The null checks cover the frames
        // before the button exists.
        return b && b->ShownApp() != 0 && t && !t->IsEnabled() && t->GetTweenFactor() == 1;
    });
}

// Waits for exactly these numbers of posters and cells, all with their pictures. A picture that
// never arrives keeps this false until RunUntil gives up, so tests with a stalled or missing
// picture wait for the cells by themselves.
bool WaitForView(PromoRun& run, size_t posters, size_t cells) {
    return run.RunUntil([&] {
        auto p = World::Get().FindObjectsOfType<AdPoster>();
        auto c = World::Get().FindObjectsOfType<AdItem>();
        if (p.size() != posters || c.size() != cells) return false;
        for (auto* x : p)
            if (!x->HasPicture()) return false;
        for (auto* x : c)
            if (!x->HasPicture()) return false;
        return true;
    });
}

// The IDs come in the order in which the world finds the posters, and the tests compare that order
// with the feed's list.
std::vector<int32_t> PosterApps() {
    std::vector<int32_t> ids;
    for (AdPoster* p : World::Get().FindObjectsOfType<AdPoster>()) ids.push_back(p->record.AppID);
    return ids;
}

TEST(PromoButton, FixedModeShowsTheFirstOtherAppAndOpensTheViewOverTheTitle) {
    PromoRun run;
    ASSERT_TRUE(OpenTitleAndWaitForButton(run));
    AdButton* button = Button();
    // PosterList starts with this app's own ID, so the button shows the second entry.
    EXPECT_EQ(button->ShownApp(), 1003);
    UITexture* picture = button->_Button->GetComponent<UITexture>();
    ASSERT_NE(picture->GetTexture(), nullptr);
    EXPECT_EQ(picture->GetTexture()->GetWidth(), 320) << "the English button picture, straight from the server";
    EXPECT_TRUE(run.h->LogContains(run.server->Host() + "/ad2/Texture/button_train_en.png"));
    EXPECT_EQ(run.server->CountRequests("/ad2/AdConfig.json"), 1);
    Shot("title_button");

    InputDriver input(*run.h);
    input.Tap(ScreenOf(button->_Button.Get()));
    AdView* view = View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetGameObject()->GetTransform().GetParent(), nullptr) << "at the scene's top level";
    EXPECT_EQ(view->_AdButton.Get(), button);
    EXPECT_FALSE(button->isShow) << "the cycle waits while the view is open";
    EXPECT_EQ(button->_Tween->GetDirection(), -1) << "the button slides out";
    ASSERT_TRUE(WaitForView(run, 5, 6));

    // Posters: own ID dropped, then one more because six remain and PosterNum is 5.
    EXPECT_EQ(PosterApps(), (std::vector<int32_t>{1003, 1002, 1004, 1005, 1006}));
    std::vector<float> xs;
    for (AdPoster* p : World::Get().FindObjectsOfType<AdPoster>()) {
        xs.push_back(p->GetTransform().GetLocalPosition().x);
        EXPECT_EQ(p->GetTransform().GetLocalPosition().y, -145);
    }
    // The first poster takes the middle and the others alternate left and right in steps of 570.
    // The fourth, 1005, therefore stands at -2 x 570 = -1140.
    EXPECT_EQ(xs, (std::vector<float>{0, -570, 570, -1140, 1140}));
    // The grid: the channel's list without this app, in list order, one row.
    auto cells = World::Get().FindObjectsOfType<AdItem>();
    const std::vector<std::string> names = {"Bubble Bath", "Tiny Trains",   "Rocket Pals",
                                            "Dino Dig",    "Sprout Garden", "Little Sub"};
    // WaitForView has made sure of six cells, so names[i] stays in range. Cells are 122 apart,
    // which puts the last one 5 x 122 = 610 right of the origin.
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(cells[i]->GetTransform().GetLocalPosition(), view->itemOrigin + Vec3(122.0f * static_cast<float>(i), 0, 0));
        EXPECT_EQ(cells[i]->_IconName->text, names[i]);
        EXPECT_EQ(cells[i]->GetComponent<UITexture>()->width, 100);
    }
    // Sized to the screen below the title bar; the footer at the bottom of the screen.
    const auto clip = view->_MoveView->GetComponent<UIPanel>()->clipRegion;
    // Read as centre and size, the region is 708 high around y = -414: it runs from -60 down to
    // -768, the bottom of the screen.
    EXPECT_EQ(clip, (std::array<float, 4>{0, -414, 2000, 708}));
    EXPECT_EQ(view->_Down->GetTransform().GetLocalPosition(), Vec3(0, -767, 0));
    Shot("promo_view_fixed");

    // A second tap on close while the first one closes changes nothing; the view goes 0.5 s later.
    input.Tap(ScreenOf(view->_Close.Get()));
    input.Tap(ScreenOf(view->_Close.Get()));
    // The two waits lie on either side of the 0.5 s delay: 0.4 s is too early for the view to go,
    // 0.7 s in all is late enough.
    run.h->RunFor(0.4);
    EXPECT_NE(View(), nullptr);
    run.h->RunFor(0.3);
    EXPECT_EQ(View(), nullptr);
    EXPECT_TRUE(button->isShow) << "the cycle resumes";
}

TEST(PromoButton, TheBackKeyClosesTheViewFirstAndTheCycleResumes) {
    PromoRun run;
    ASSERT_TRUE(OpenTitleAndWaitForButton(run));
    AdButton* button = Button();
    InputDriver input(*run.h);
    input.Tap(ScreenOf(button->_Button.Get()));
    ASSERT_NE(View(), nullptr);
    ASSERT_FALSE(button->isShow);
    input.Back();
    // The back key does not wait 0.5 s as the close button does; the view is gone after a single
    // frame.
    run.h->RunFrames(1);
    EXPECT_EQ(View(), nullptr);
    EXPECT_TRUE(button->isShow) << "the cycle resumes";
    EXPECT_FALSE(Platform::QuitRequested()) << "the title's own back action waits for the next press";
    EXPECT_EQ(SceneManager::ActiveSceneName(), "title");
}

TEST(PromoButton, LoopModeCyclesEveryShowTimeAndFetchesTheFeedOnce) {
    PromoRun run;
    ASSERT_TRUE(OpenTitleAndWaitForButton(run));
    AdButton* button = Button();
    ASSERT_TRUE(button->_LoopShow);
    // The first show has already logged the server's picture address. Without clearing, the last
    // check of this test could pass on that old line.
    run.h->ClearLog();
    // Out after showTime, back in with the next show.
    ASSERT_TRUE(run.RunUntil([&] { return button->_Tween->GetDirection() == -1; }, 10));
    // The awaited line says that the feed's JSON is already cached locally and is no longer pulled
    // from the server.
    ASSERT_TRUE(run.RunUntil([&] { return run.h->LogContains("不在从服务器拉取，广告json已经缓存到本地。"); }, 10));
    // The direction matters here: the factor is also 1 at the moment a slide out begins.
    ASSERT_TRUE(run.RunUntil([&] { return button->_Tween->GetDirection() == 1 && button->_Tween->GetTweenFactor() == 1; }, 10));
    // The server's count covers the whole run, both shows included, since ClearLog empties only
    // the log.
    EXPECT_EQ(run.server->CountRequests("/ad2/AdConfig.json"), 1);
    EXPECT_EQ(button->ShownApp(), 1003);
    EXPECT_TRUE(run.h->LogContains("file://" + run.DataDir() + "/AD/Texture/button_train_en.png") ||
                run.h->LogContains(run.server->Host() + "/ad2/Texture/button_train_en.png"));
}

TEST(PromoButton, NoNetworkRemovesTheButtonAndTheManagerOutlivesItsScreen) {
    PromoRun run;
    // Set before the scene loads, because the first show already acts on it.
    Platform::SetInternetReachability(NetworkReachability::NotReachable);
    SceneManager::LoadScene("title");
    run.h->RunFor(1);
    EXPECT_EQ(Button(), nullptr) << "the first show without a network removes the button";
    EXPECT_TRUE(run.h->LogContains("show"));
    // The manager lives in the persistent scene, so loading another scene does not destroy it,
    // even when its button is gone.
    AdManager* manager = AdManager::Live();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetGameObject()->GetSceneHandle(), World::kPersistentScene);
    // Not even the feed was asked for.
    EXPECT_EQ(run.server->RequestedPaths().size(), 0u);

    // Back on the title with a network: the kept manager makes its button again, once.
    Platform::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    SceneManager::LoadScene("title");
    ASSERT_TRUE(run.RunUntil([] { return Button() && Button()->ShownApp() != 0; }));
    // The second load of the title must not leave another manager beside the kept one.
    EXPECT_EQ(World::Get().FindObjectsOfType<AdManager>().size(), 1u);
    EXPECT_EQ(World::Get().FindObjectsOfType<AdButton>().size(), 1u);
    EXPECT_EQ(AdManager::Live(), manager);
    // This time the kept manager still has its button, so it must not make another.
    SceneManager::LoadScene("title");
    run.h->RunFor(0.5);
    EXPECT_EQ(World::Get().FindObjectsOfType<AdButton>().size(), 1u) << "no second button on a second visit";
}

TEST(PromoButton, TheButtonKeepsItsPictureAndItsTapAcrossAScreenChange) {
    PromoRun run;
    ASSERT_TRUE(OpenTitleAndWaitForButton(run));
    // A Ref turns false once its object is destroyed, where a plain pointer would dangle. That
    // lets the checks after the scene change ask whether the objects are still there.
    Ref<AdButton> button = Button();
    Ref<UITexture> picture = button->_Button->GetComponent<UITexture>();
    ASSERT_TRUE(App::Level()->LoadScene("select", 0, SceneLoadType::LoadingCacheStreamFadeAsync));
    // The change runs over many frames, so both conditions are awaited: the new scene is active
    // and the loader is no longer busy.
    ASSERT_TRUE(run.RunUntil([] { return SceneManager::ActiveSceneName() == "select" && !App::Level()->IsLoading(); }));
    ASSERT_TRUE(button) << "kept across the change";
    ASSERT_TRUE(picture) << "its widget too (the teardown spares kept objects)";
    EXPECT_NE(picture->GetTexture(), nullptr);
    // The next cycle slides it in again with its picture, over the new screen.
    ASSERT_TRUE(run.RunUntil([&] { return button->_Tween->GetDirection() == -1; }, 10));
    // A button sliding out has its tween enabled, so factor 1 at rest means it is back on the
    // screen.
    ASSERT_TRUE(run.RunUntil([&] { return button->_Tween->GetTweenFactor() == 1 && !button->_Tween->IsEnabled(); }, 10));
    // The result is ignored on purpose: this wait only gives the icons time to appear in the
    // screenshot. With no icons it ends at once.
    run.RunUntil([] {
        for (const auto* icon : World::Get().FindObjectsOfType<AiAdIcon>())
            if (!icon->HasPicture()) return false;
        return true;
    });
    Shot("select_with_button");
    // The kept button still opens the view over the new screen.
    InputDriver input(*run.h);
    input.Tap(ScreenOf(button->_Button.Get()));
    ASSERT_NE(View(), nullptr);
    // The view belongs to the active scene and goes with it, although the button that opened it
    // outlives scene changes.
    EXPECT_EQ(View()->GetGameObject()->GetSceneHandle(), World::Get().ActiveScene());
}

TEST(PromoView, RandomModeDrawsPostersAndGridAndTheButtonShowsTheFirstPoster) {
    PromoRunConfig cfg;
    cfg.server.random = true;
    PromoRun run(cfg);
    ASSERT_TRUE(OpenTitleAndWaitForButton(run));
    // Copied before the tap. The later comparisons thus show that the view uses the draw already
    // made for the button and does not draw again.
    const auto posters = AdView::RandomPosterList;
    const auto grid = AdView::RandomList;
    ASSERT_EQ(posters.size(), 4u) << "five candidates (every app but the sub) drawn down to PosterNum";
    // The draw is random, so only its size and the IDs that must be absent can be checked: 1007 is
    // no candidate, and 1001 is this app itself.
    EXPECT_EQ(std::count(posters.begin(), posters.end(), 1007), 0);
    EXPECT_EQ(std::count(posters.begin(), posters.end(), 1001), 0);
    EXPECT_EQ(grid.size(), 5u) << "GoogleMaxNum";
    EXPECT_EQ(std::count(grid.begin(), grid.end(), 1001), 0);
    EXPECT_EQ(AdView::_MaxNum, 5);
    EXPECT_EQ(Button()->ShownApp(), posters.front());

    InputDriver input(*run.h);
    input.Tap(ScreenOf(Button()->_Button.Get()));
    ASSERT_TRUE(WaitForView(run, 4, 5));
    // The order counts as well: the first poster is the app the button showed.
    EXPECT_EQ(PosterApps(), posters);
    std::vector<int32_t> cells;
    for (AdItem* c : World::Get().FindObjectsOfType<AdItem>()) cells.push_back(c->record.AppID);
    EXPECT_EQ(cells, grid);
    Shot("promo_view_random");
}

TEST(PromoView, RandomModeWithThreePostersChoosesNothing) {
    const std::string root = test::CopySample();
    // The edit goes into a copy of the sample, so other tests keep reading the unchanged feed.
    test::EditJson(root + "/random/ad2/AdConfig.json", [](nlohmann::json& j) { j["PosterNum"] = 3; });
    PromoRunConfig cfg;
    cfg.server.root = root;
    cfg.server.random = true;
    PromoRun run(cfg);
    SceneManager::LoadScene("title");
    // Waits for the feed and not for the button: nothing is chosen here, so
    // OpenTitleAndWaitForButton would never come true.
    ASSERT_TRUE(run.RunUntil([] { return AdView::Message != nullptr; }));
    run.h->RunFor(1);
    EXPECT_EQ(Button()->ShownApp(), 0) << "nothing chosen, nothing shown";
    // The limit is still taken over from the feed; only the two lists stay empty.
    EXPECT_EQ(AdView::_PosterMaxNum, 3);
    EXPECT_TRUE(AdView::RandomPosterList.empty());
    EXPECT_TRUE(AdView::RandomList.empty());
    EXPECT_EQ(run.server->CountRequests("/ad2/Texture/"), 0);
    fs::remove_all(root);
}

TEST(PromoView, SevenAppsMakeASecondRowAndTheFooterFollowsTheScreenHeight) {
    const std::string root = test::CopySample();
    test::EditJson(root + "/ad2/AdConfig.json", [](nlohmann::json& j) {
        // The new app is a copy of an existing record, so its pictures exist on the server. Its ID
        // must also go into GoogleList, because the grid takes its apps from the channel's list
        // and not from the records.
        nlohmann::json extra = j["ADItemMessages"][2];
        extra["AppID"] = 1008;
        j["ADItemMessages"].push_back(extra);
        j["GoogleList"].push_back(1008);
    });
    PromoRunConfig cfg;
    cfg.server.root = root;
    PromoRun run(cfg);
    // Waiting for the button makes sure the feed has arrived before the views below are made by
    // hand.
    ASSERT_TRUE(OpenTitleAndWaitForButton(run));
    struct Case {
        Vec3 origin;
        int screenHeight;
        float footerY;
    };
    // d is the lower edge of the two rows plus a margin of 10. The footer stands one unit above
    // whichever is lower, d or the screen's bottom: -611 + 1 = -610 for height 600, -768 + 1 =
    // -767 for height 768.
    const Case cases[] = {
        // The first cell at (-310, -345): d = -345 - 2 x 128 - 10 = -611.
        {{-310, -345, 0}, 600, -610},  // H below 611: right under the grid
        {{-310, -345, 0}, 768, -767},  // else at the bottom of the screen
        {{-305, -412, 0}, 768, -767},  // the view's own layout: d = -678
        {{-305, -412, 0}, 600, -677},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenHeight);
        SceneObject* o = ObjectLoader::Instantiate(Resources::Load<PrefabAsset>(AdView::kPath));
        AdView* view = o->GetComponent<AdView>();
        // The origin and the screen height are set before the next frame runs, so that the view
        // lays itself out with them and not with the prefab's values.
        view->itemOrigin = c.origin;
        o->GetComponent<UIRoot>()->manualHeight = c.screenHeight;
        ASSERT_TRUE(run.RunUntil([] { return World::Get().FindObjectsOfType<AdItem>().size() == 7; }));
        run.h->RunFor(0.2);
        auto cells = World::Get().FindObjectsOfType<AdItem>();
        EXPECT_EQ(cells[5]->GetTransform().GetLocalPosition(), c.origin + Vec3(5 * 122, 0, 0));
        // Six cells fill a row, so the seventh starts again at the origin's x, 128 lower.
        EXPECT_EQ(cells[6]->GetTransform().GetLocalPosition(), c.origin + Vec3(0, -128, 0));
        EXPECT_EQ(view->_Down->GetTransform().GetLocalPosition(), Vec3(0, c.footerY, 0));
        // Removed at once, or these seven cells could still be found when the next case counts its
        // own.
        World::Get().DestroyImmediate(o);
    }
    fs::remove_all(root);
}

TEST(PromoView, TapsOpenTheChannelsStoreLinkBehindTheGateAndOnlyOnceThePictureIsThere) {
    // The number gate of the test fixtures stands in for the real one.
    test::TempResources res({"App.prefab.json"});
    // skip_existing keeps what the temporary folder already holds and only adds the rest of the
    // game's resources.
    fs::copy(WR_RESOURCES_DIR, res.dir, fs::copy_options::recursive | fs::copy_options::skip_existing);
    struct Case {
        const char* channel;
        bool kidLock;
        const char* opened;  ///< the link a tap on Tiny Trains opens; empty: none
    };
    const Case cases[] = {
        {"GoogleFree", false, "https://play.google.com/store/apps/details?id=com.quorvale.tinytrains"},
        {"AmazonPaid", false, "https://www.amazon.com/gp/mas/dl/android?p=com.quorvale.tinytrains"},
        {"HuaWeiFree", true, "https://appgallery.huawei.com/app/C1003"},
        {"ApplePay", false, ""},
        {"ApplePay", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.channel) + (c.kidLock ? " with the lock" : ""));
        PromoRunConfig cfg;
        cfg.resourcesDir = res.dir;
        cfg.server.faults = {"ad2/Texture/poster_rocket.jpg=stall"};  // one poster that never arrives
        cfg.sets = {{"_ExportType", c.channel}, {"_UseKidLock", c.kidLock ? "true" : "false"}};
        PromoRun run(cfg);
        ASSERT_TRUE(OpenTitleAndWaitForButton(run));
        InputDriver input(*run.h);
        input.Tap(ScreenOf(Button()->_Button.Get()));
        // WaitForView would fail here because one poster never gets its picture, so only the cells
        // are awaited.
        ASSERT_TRUE(run.RunUntil([] { return World::Get().FindObjectsOfType<AdItem>().size() == 6; }));
        ASSERT_TRUE(run.RunUntil([] {
            for (AdItem* i : World::Get().FindObjectsOfType<AdItem>())
                if (!i->HasPicture()) return false;
            return true;
        }));
        AdItem* trains = World::Get().FindObjectsOfType<AdItem>()[1];
        // Cells follow the list order, which makes Tiny Trains the second. The check stops the
        // case if the sample's order changes, before a wrong cell is tapped.
        ASSERT_EQ(trains->record.AppID, 1003);
        input.Tap(ScreenOf(trains->GetGameObject()));
        NumLockView* gate = World::Get().FindObjectOfType<NumLockView>();
        // The gate depends on the lock setting alone: it also appears on the Apple channel, where
        // passing it opens nothing.
        EXPECT_EQ(gate != nullptr, c.kidLock);
        if (gate) {
            EXPECT_EQ(Platform::LastOpenedURL(), "") << "nothing opens before the gate is passed";
            // Runs the gate's success action directly, so the test need not solve the question.
            gate->GetSuccessAction()();
        }
        // The Apple cases follow cases that opened a link, so the empty value they expect also
        // needs each run to start with no opened address.
        EXPECT_EQ(Platform::LastOpenedURL(), c.opened);

        // The poster still loading takes no taps at all.
        const std::string before = Platform::LastOpenedURL();
        for (AdPoster* p : World::Get().FindObjectsOfType<AdPoster>())
            if (p->record.AppID == 1004) {
                EXPECT_FALSE(p->HasPicture());
                // Called directly, because this poster need not be in the middle of the screen
                // where a tap would reach it.
                p->OnClick();
            }
        EXPECT_EQ(Platform::LastOpenedURL(), before);
    }
}

TEST(PromoView, ADamagedCachedPictureGivesWayToTheServersCopy) {
    PromoRun run;
    // The sync fills the cache first; without it there would be no cached copies to damage.
    ASSERT_TRUE(run.RunAdSync());
    const std::string cached = run.DataDir() + "/AD/Texture/icon_rocket.png";
    const std::string cachedButton = run.DataDir() + "/AD/Texture/button_train_en.png";
    // The files stay in place under their right names but no longer hold a whole picture, so
    // finding a file in the cache is not enough to show it.
    for (const std::string& path : {cached, cachedButton})
        test::WriteFile(path, test::ReadFile(path).substr(0, 300));  // cut short
    ASSERT_TRUE(OpenTitleAndWaitForButton(run));
    // The button too: its damaged copy goes and the server's is shown.
    EXPECT_EQ(Button()->_Button->GetComponent<UITexture>()->GetTexture()->GetWidth(), 320);
    // The damaged copy is deleted, so it cannot be picked up again by a later load.
    EXPECT_FALSE(fs::exists(cachedButton));
    EXPECT_EQ(run.server->CountRequests("/ad2/Texture/button_train_en.png"), 2) << "the sync's and the button's";
    InputDriver input(*run.h);
    input.Tap(ScreenOf(Button()->_Button.Get()));
    ASSERT_TRUE(WaitForView(run, 5, 6));
    AdItem* rocket = World::Get().FindObjectsOfType<AdItem>()[2];
    EXPECT_EQ(rocket->record.AppID, 1004);
    // One retry: the first try read the damaged cache file, the second went to the server.
    EXPECT_EQ(rocket->retryCount, 1);
    EXPECT_EQ(rocket->LastUrl(), AdView::AdUrlRoot + "Texture/icon_rocket.png");
    EXPECT_FALSE(fs::exists(cached));
    EXPECT_EQ(run.server->CountRequests("/ad2/Texture/icon_rocket.png"), 2) << "the sync's and the view's";
    // The other cells came from the cache.
    EXPECT_EQ(World::Get().FindObjectsOfType<AdItem>()[0]->LastUrl(), "file://" + run.DataDir() + "/AD/Texture/icon_bath.png");
}

TEST(PromoView, APictureThatFailsIsTriedFourTimesThenThePlaceholderStays) {
    PromoRunConfig cfg;
    cfg.server.faults = {"ad2/Texture/icon_dino.png=404"};
    // With the lock off, a tap that counted would open its link at once. The empty address at the
    // end therefore means that the tap was ignored, not that a gate held it back.
    cfg.sets = {{"_UseKidLock", "false"}};
    PromoRun run(cfg);
    ASSERT_TRUE(OpenTitleAndWaitForButton(run));
    InputDriver input(*run.h);
    input.Tap(ScreenOf(Button()->_Button.Get()));
    AdItem* dino = nullptr;
    // A count above kRetries is the sign that the picture has given up. The pointer is kept only
    // then, so the checks below see the final state.
    ASSERT_TRUE(run.RunUntil([&] {
        for (AdItem* i : World::Get().FindObjectsOfType<AdItem>())
            if (i->record.AppID == 1005 && i->retryCount > PromoPicture::kRetries) dino = i;
        return dino != nullptr;
    }));
    // One more second shows that no fifth request follows.
    run.h->RunFor(1);
    EXPECT_EQ(run.server->CountRequests("/ad2/Texture/icon_dino.png"), 4);
    EXPECT_FALSE(dino->HasPicture());
    EXPECT_TRUE(dino->_Empty) << "the placeholder stays";
    EXPECT_TRUE(dino->_Loading);
    dino->OnClick();
    EXPECT_EQ(Platform::LastOpenedURL(), "");
}

TEST(PromoView, VeryWideScreensMoveTheButtonAndTheCloseButton) {
    struct Case {
        int width, height;
        bool wide;
    };
    // The screen is 768 units high at either size, so its right edge lies at 768 x 1366 / 768 / 2
    // = 683 units in the first case and at 768 x 2000 / 900 / 2 = 853.3 in the second.
    for (const Case c : {Case{1366, 768, false}, Case{2000, 900, true}}) {
        SCOPED_TRACE(c.width);
        PromoRunConfig cfg;
        cfg.width = c.width;
        cfg.height = c.height;
        PromoRun run(cfg);
        ASSERT_TRUE(OpenTitleAndWaitForButton(run));
        AdButton* button = Button();
        // On the very wide screen the offset grows from 76 to 170, which moves the button 94 units
        // further to the left.
        EXPECT_EQ(button->_Ad->GetTransform().GetLocalPosition().x, c.wide ? -170 : -76);
        // The button's corner follows the screen's right edge.
        EXPECT_NEAR(button->GetTransform().GetLocalPosition().x,
                    768.0f * static_cast<float>(c.width) / static_cast<float>(c.height) / 2, 0.01);
        InputDriver input(*run.h);
        input.Tap(ScreenOf(button->_Button.Get()));
        ASSERT_TRUE(WaitForView(run, 5, 6));
        EXPECT_NEAR(View()->_Close->GetTransform().GetLocalPosition().x, c.wide ? -432.3f : -454, 0.01);
        Shot(c.wide ? "promo_view_wide" : "promo_view_16x9");
    }
}

// --- The carousel alone --------------------------------------------------------------------------

struct Carousel {
    // Builds bare posters under a root with PosterMove, without prefab, feed or pictures, so that
    // only the movement is tested. A Harness must exist first, as the objects are made in its
    // world.
    explicit Carousel(int count) {
        SceneObject* root = World::Get().CreateObject("Carousel");
        move = root->AddComponent<PosterMove>();
        move->MoveDis = 570;
        for (int k = 0; k < count; ++k) {
            SceneObject* p = World::Get().CreateObject("Poster", &root->GetTransform());
            // Integer division pairs the posters: k = 1 and 2 give slot 1, k = 3 and 4 give slot
            // 2, and the odd one of each pair goes left. Five posters thus start at 0, -570, 570,
            // -1140 and 1140.
            int slot = (k + 1) / 2;
            if (k % 2) slot = -slot;
            p->GetTransform().SetLocalPosition({static_cast<float>(slot * 570), -145, 0});
            move->_PosterLists.emplace_back(p);
            posters.push_back(p->AddComponent<AdPoster>());
        }
    }
    // The values are listed by poster, not from left to right, so a wrap shows as a jump in one
    // poster's value.
    std::vector<float> Xs() const {
        std::vector<float> out;
        for (auto* p : posters) out.push_back(p->GetTransform().GetLocalPosition().x);
        return out;
    }
    // These are plain pointers to components the world owns; they must not be used after its
    // objects are gone.
    PosterMove* move;
    std::vector<AdPoster*> posters;
};

TEST(PosterMove, MovesWrapOneEndToTheOtherAndTwoPostersNeverMove) {
    test::Harness h;
    Carousel five(5);
    EXPECT_EQ(five.Xs(), (std::vector<float>{0, -570, 570, -1140, 1140}));
    // +1 moves left; the leftmost then joins the right end.
    five.move->Move(+1);
    EXPECT_TRUE(five.move->isMove);
    // Had this call been kept for later, the posters would be heading back to their start instead
    // of resting one step to the left.
    five.move->Move(-1);  // ignored while a move runs
    h.RunFor(1.25);
    EXPECT_FALSE(five.move->isMove);
    // Each x has dropped by 570, for example 1140 to 570. The fourth poster would have reached
    // -1710 and stands at 1140 instead.
    EXPECT_EQ(five.Xs(), (std::vector<float>{-570, -1140, 0, 1140, 570}));
    // A drag step of exactly 20 does nothing; 21 to the right moves right (-1).
    five.posters[0]->OnDrag({20, 0});
    // The limit holds in both directions, and the small vertical part does not help the drag over
    // it.
    five.posters[0]->OnDrag({-20, 3});
    EXPECT_FALSE(five.move->isMove);
    five.posters[0]->OnDrag({21, 0});
    EXPECT_TRUE(five.move->isMove);
    h.RunFor(1.25);
    // One step right undoes the step left, including the wrap, so the starting places return.
    EXPECT_EQ(five.Xs(), (std::vector<float>{0, -570, 570, -1140, 1140}));
    // Left alone it moves right by itself autoInterval seconds after the last move began.
    h.RunFor(3.6);
    EXPECT_FALSE(five.move->isMove);
    h.RunFor(0.3);
    EXPECT_TRUE(five.move->isMove);
    h.RunFor(1.3);
    // Each x has grown by 570, and the poster that stood at 1140 has wrapped to -1140.
    EXPECT_EQ(five.Xs(), (std::vector<float>{570, 0, 1140, -570, -1140}));

    Carousel two(2);
    two.move->Move(+1);
    h.RunFor(2);
    // Move ignores calls while this flag is set, so with two posters the first call already blocks
    // the later ones.
    EXPECT_TRUE(two.move->isMove) << "stays set: the carousel never moves again";
    EXPECT_EQ(two.Xs(), (std::vector<float>{0, -570}));
    two.posters[1]->OnDrag({-50, 0});
    // Seven seconds are longer than the automatic interval, so neither the drag nor the timer
    // moves the pair.
    h.RunFor(7);
    EXPECT_EQ(two.Xs(), (std::vector<float>{0, -570}));
}

}  // namespace
}  // namespace wr
