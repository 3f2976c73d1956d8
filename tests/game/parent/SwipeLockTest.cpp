// The swipe gate: its length rule (more than 150 pixels), the asked direction, and what each
// channel does with a correct swipe.

#include "game/parent/SwipeLock.h"

#include "engine/gesture/GestureController.h"
#include "engine/ui/UISprite.h"
#include "game/app/MgrPrefab.h"
#include "tests/game/parent/ParentScene.h"

#include <gtest/gtest.h>

#include <set>

namespace wr {
namespace {

using test::ParentScene;

// Opens the swipe gate on a chosen channel and drags a finger in the direction it asks for, or in
// the opposite one. The seed is set before the view opens, because the gate draws its direction
// from it, and the GestureController is created first so that drags are recognised. Tests that
// care about the action hand the gate a counter through SetSuccessAction and look at it a frame
// after the swipe. The Ref in view turns false when the gate closes, and lock must not be used
// after that.
struct SwipeGate {
    explicit SwipeGate(const char* channel, uint32_t seed = 12345)
        : s(std::vector<std::pair<std::string, std::string>>{{"_ExportType", channel}}) {
        s.h->SetSeed(seed);
        World::Get().CreateObject("Gestures")->AddComponent<GestureController>();
        view = App::Prefab()->OpenView("Lock/SwipeLock");
        lock = view ? view->GetComponent<SwipeLock>() : nullptr;
        s.h->RunFrames(1);
    }
    /// A swipe of `length` pixels in the asked direction (or the opposite one), from the screen's middle.
    void Swipe(float length, bool asked = true) {
        // The order must match HintIndex(). Index 2 with a length of 151, for example, drags from
        // (300, 300) to (149, 300).
        static const Vec2 dirs[] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
        Vec2 d = dirs[lock->HintIndex()];
        if (!asked) d = d * -1.0f;
        const Vec2 from{300, 300};
        s.input->Drag(from, from + d * length, 6);
    }
    ParentScene s;
    Ref<SceneObject> view;
    SwipeLock* lock = nullptr;
};

TEST(SwipeLock, OneHundredAndFiftyPixelsFailAndOneHundredAndFiftyOnePassInTheAskedDirection) {
    SwipeGate g("HuaWeiFree");
    ASSERT_NE(g.lock, nullptr);
    int passed = 0;
    g.lock->SetSuccessAction([&] { ++passed; });
    // 150 is exactly the limit and still fails; the next swipe is long enough but goes the wrong
    // way. Neither may close the gate, since the last swipe needs it.
    g.Swipe(150);
    g.Swipe(400, false);
    EXPECT_TRUE(g.view);
    EXPECT_EQ(passed, 0);
    g.Swipe(151);
    g.s.h->RunFrames(1);
    EXPECT_FALSE(g.view);
    EXPECT_EQ(passed, 1);
}

TEST(SwipeLock, TheHintShowsTheAskedDirection) {
    std::set<int> asked;
    // The direction is drawn when a gate opens, so each seed gets its own gate.
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SwipeGate g("ApplePay", seed);
        ASSERT_NE(g.lock, nullptr);
        EXPECT_EQ(g.lock->HintSprite->spriteName, g.lock->HintNames[static_cast<size_t>(g.lock->HintIndex())]) << seed;
        asked.insert(g.lock->HintIndex());
    }
    EXPECT_EQ(asked.size(), 4u) << "every direction is asked for";
}

TEST(SwipeLock, EachChannelDoesItsOwnThingWithTheAction) {
    struct Case {
        const char* channel;
        bool runsAtOnce;      // and closes
        bool runsOnTheSwipe;  // else a correct swipe only closes the gate
    };
    // The Google channels run the action without any swipe, HuaWeiFree and ApplePay run it on a
    // correct one, and the other three close without running it.
    for (const Case& c : {Case{"GoogleFree", true, false}, Case{"GooglePaid", true, false}, Case{"HuaWeiFree", false, true},
                          Case{"ApplePay", false, true}, Case{"AmazonFree", false, false}, Case{"AmazonPaid", false, false},
                          Case{"HuaWeiPaid", false, false}}) {
        SCOPED_TRACE(c.channel);
        SwipeGate g(c.channel);
        ASSERT_NE(g.lock, nullptr);
        int ran = 0;
        g.lock->SetSuccessAction([&] { ++ran; });
        g.s.h->RunFrames(1);
        EXPECT_EQ(ran, c.runsAtOnce ? 1 : 0);
        EXPECT_EQ(!g.view, c.runsAtOnce);
        // The gate has closed by now, so Swipe could no longer ask lock for the direction.
        if (c.runsAtOnce) continue;
        g.Swipe(300);
        g.s.h->RunFrames(1);
        EXPECT_FALSE(g.view) << "a correct swipe always closes";
        EXPECT_EQ(ran, c.runsOnTheSwipe ? 1 : 0);
    }
}

TEST(SwipeLock, TheCloseButtonClosesWithoutTheAction) {
    // On this channel a correct swipe runs the action, so a count of 0 is due to the close button.
    SwipeGate g("HuaWeiFree");
    ASSERT_NE(g.lock, nullptr);
    int ran = 0;
    g.lock->SetSuccessAction([&] { ++ran; });
    g.s.Tap(g.lock->Close.Get());
    g.s.h->RunFrames(1);
    EXPECT_FALSE(g.view);
    EXPECT_EQ(ran, 0);
}

}  // namespace
}  // namespace wr
