// Where a device gets the privacy notice, nothing of the promotion reaches the server before the
// notice is accepted: not the button's feed, not the top panel's, not the syncs.

#include "engine/assets/Resources.h"
#include "engine/scene/ObjectLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/UIRoot.h"
#include "game/app/App.h"
#include "game/data/MgrData.h"
#include "game/parent/PrivacyView.h"
#include "game/promo/AdButton.h"
#include "game/promo/AiAdPanel.h"
#include "tests/game/promo/PromoFixtures.h"
#include "tests/support/InputDriver.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

using test::InputDriver;
using test::PromoRun;
using test::PromoRunConfig;

int FeedRequests(PromoRun& run) {
    return run.server->CountRequests("/ad2/AdConfig.json") + run.server->CountRequests("/adtop/AdTopConfig.json");
}

/// The title with the top panel placed over it too, so that both fetch from the first frames.
void OpenTitleWithPanel(PromoRun& run) {
    SceneManager::LoadScene("title");
    run.h->RunFrames(1);
    UIRoot* root = UIRoot::GetList().empty() ? nullptr : UIRoot::GetList().front();
    ASSERT_NE(root, nullptr);
    ObjectLoader::Instantiate(Resources::Load<PrefabAsset>("Ad/AiAdPanel"), &root->GetGameObject()->GetTransform());
}

TEST(PromoPrivacy, NothingReachesTheServerUntilTheNoticeIsAccepted) {
    struct Case {
        const char* language;
        bool asks;
    };
    for (const Case c : {Case{"zh_CN", true}, Case{"en_US", false}}) {
        SCOPED_TRACE(c.language);
        PromoRunConfig cfg;
        cfg.language = c.language;
        cfg.sets = {{"_ExportType", "HuaWeiFree"}};
        cfg.autoSync = true;  // the notice starts the syncs once it is done
        PromoRun run(cfg);
        EXPECT_EQ(PrivacyView::ConsentPending(), c.asks);

        // A sync started by hand ends at once while the notice waits.
        ASSERT_TRUE(run.RunAdSync());
        ASSERT_TRUE(run.RunAiAdSync());
        EXPECT_EQ(FeedRequests(run), c.asks ? 0 : 2);

        OpenTitleWithPanel(run);
        // The clock runs for the notice's first 3 s: the button and the panel would fetch in it.
        if (!c.asks) {
            // A loaded machine may answer late: wait for the feeds rather than for a fixed time.
            EXPECT_TRUE(run.RunUntil([&] { return FeedRequests(run) >= 4; })) << "the button's and the panel's feeds";
            continue;
        }
        run.h->RunFor(2.5);
        EXPECT_EQ(run.server->RequestedPaths().size(), 0u);

        PrivacyView* notice = nullptr;
        ASSERT_TRUE(run.RunUntil([&] {
            notice = World::Get().FindObjectOfType<PrivacyView>();
            return notice && notice->IsShown();
        }));
        EXPECT_EQ(run.server->RequestedPaths().size(), 0u);
        InputDriver input(*run.h);
        input.Tap(InputDriver::ScreenOf(notice->_Agree->GetTransform().TransformPoint({0, 0})));
        EXPECT_FALSE(PrivacyView::ConsentPending());
        ASSERT_TRUE(run.RunUntil([] {
            AdButton* b = World::Get().FindObjectOfType<AdButton>();
            AiAdPanel* p = World::Get().FindObjectOfType<AiAdPanel>();
            return b && b->ShownApp() != 0 && p && p->_AiAdMessage;
        })) << "the button and the panel go on once accepted";
        // The button's, the panel's and both syncs' feeds.
        ASSERT_TRUE(run.RunUntil([&] { return FeedRequests(run) >= 4; }));
    }
}

}  // namespace
}  // namespace wr
