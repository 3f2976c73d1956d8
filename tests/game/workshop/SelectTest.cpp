// The selection row of the scene "select", headless: its swipe limits by aspect, the tint of
// each button, the one choice per visit, the spoken names and the celebration after a level.

#include "engine/audio/AudioSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/World.h"
#include "engine/ui/UISprite.h"
#include "game/app/App.h"
#include "game/data/MgrData.h"
#include "game/data/PrefKeys.h"
#include "game/drive/FallStarsEffect.h"
#include "game/workshop/CarButton.h"
#include "game/workshop/SelectView.h"
#include "tests/game/workshop/WorkshopDriver.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

using test::Harness;
using test::HarnessConfig;
using test::InputDriver;

int Starts(const std::string& clip) { return AudioSystem::Instance().CountEvents(SoundEventKind::Start, clip); }

// Returns null if the scene cannot be started or holds no SelectView, so callers assert on the
// result before using it. The three frames let the scene settle first.
SelectView* OpenSelect(Harness& h) {
    if (!StartGame("select")) return nullptr;
    h.RunFrames(3);
    return World::Get().FindObjectOfType<SelectView>();
}

TEST(Select, TheRowSwipesBetweenLimitsThatDependOnTheAspect) {
    struct Case {
        int w, h;
        int limit;
    };
    // The limit shrinks as the screen widens: 16:9 gives 175, and 1366 x 768, a very little wider
    // than that, gives 174.
    EXPECT_EQ(SelectView::ScrollLimit(16.0f / 9), 175);
    for (const Case c : {Case{1024, 768, 380}, Case{1366, 768, 174}, Case{1690, 768, -4}}) {
        SCOPED_TRACE(c.w);
        HarnessConfig cfg;
        cfg.width = c.w;
        cfg.height = c.h;
        Harness h(cfg);
        InputDriver in(h);
        SelectView* view = OpenSelect(h);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->MaxX, c.limit);
        // For the limit -4 this makes MinX 4 and MaxX -4. The range is then upside down, and the
        // row must stay where it is instead of being clamped back and forth.
        EXPECT_EQ(view->MinX, -c.limit);
        const float start = view->GetTransform().GetLocalPosition().x;
        EXPECT_EQ(start, static_cast<float>(c.limit)) << "the row starts at its right limit";
        const float y = view->GetTransform().GetLocalPosition().y;
        // Long sweeps to the left and then to the right, with a vertical drift that does nothing.
        const float w = static_cast<float>(c.w), mid = static_cast<float>(c.h) * 0.5f;
        // Each sweep covers 0.8 of the width, about 819 pixels at 1024, so four go well beyond the
        // 760 units between the limits. What is measured is the stop at the end, not the length of
        // the swipe.
        for (int i = 0; i < 4; ++i) in.Drag({w * 0.9f, mid}, {w * 0.1f, mid + 60}, 20);
        const float left = view->GetTransform().GetLocalPosition().x;
        for (int i = 0; i < 4; ++i) in.Drag({w * 0.1f, mid}, {w * 0.9f, mid - 60}, 20);
        const float right = view->GetTransform().GetLocalPosition().x;
        // An exact comparison: the 60 pixels of drift in each sweep must not reach y at all.
        EXPECT_EQ(view->GetTransform().GetLocalPosition().y, y);
        if (c.limit > 0) {
            EXPECT_NEAR(left, -c.limit, 1e-3);
            EXPECT_NEAR(right, c.limit, 1e-3);
        } else {
            EXPECT_EQ(left, start) << "a row no wider than the screen stays still";
            EXPECT_EQ(right, start);
        }
    }
}

TEST(Select, BuiltVehiclesShowWhiteAndTheOthersGreyButAllCanBeChosen) {
    Harness h;
    // The mark is stored before the scene opens, so the buttons find it when they choose their
    // colours.
    PrefStore::SetInt(PrefKeys::LevelPassedKey(3), 1);
    SelectView* view = OpenSelect(h);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->CarButtons.size(), 18u);
    for (int i = 0; i < 18; ++i) {
        const CarButton* b = view->CarButtons[static_cast<size_t>(i)].Get();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->Index, i);
        EXPECT_EQ(b->sprite->color, i == 3 ? Color::White() : CarButton::NotBuiltColor()) << i;
        const BoxCollider2D* touch = b->GetGameObject()->GetComponent<BoxCollider2D>();
        // The box is in the button's own units, so it is scaled before the comparison: 95 at a
        // scale of 0.8 covers just 76.
        const float scale = b->GetTransform().GetLocalScale().x;
        EXPECT_GE(touch->size.x * scale, 76) << "a touch area of at least 76 by 76";
        EXPECT_GE(touch->size.y * scale, 76);
    }
}

TEST(Select, TwoQuickTapsChooseTheFirstVehicleOnly) {
    Harness h;
    InputDriver in(h);
    std::vector<std::string> requests;
    const int sink = AddTraceSink([&](std::string_view l) {
        // Cutting at " at " keeps the delay and the load type along with the scene's name, so the
        // check below covers how the scene is requested as well as which one.
        if (l.starts_with("load request ")) requests.emplace_back(l.substr(13, l.find(" at ") - 13));
    });
    SelectView* view = OpenSelect(h);
    ASSERT_NE(view, nullptr);
    h.RunFor(1.1);  // the home button's start guard is irrelevant here, but settle the scene
    in.Tap(test::ScreenOf(view->CarButtons[8].Get()->GetGameObject()));
    // No wait separates the taps. The first choice asks for the workshop with a delay of 2, so the
    // selection is still open when the second tap arrives.
    in.Tap(test::ScreenOf(view->CarButtons[2].Get()->GetGameObject()));
    h.RunFrames(5);
    EXPECT_EQ(App::Data()->CurrentCar, 8);
    EXPECT_EQ(Starts("play_press"), 1);
    EXPECT_EQ(Starts("Motorcycle"), 1);
    EXPECT_EQ(Starts("road_vehicles"), 0) << "the second tap plays no sound";
    // Comparing the whole list also catches a second request, which a search for the expected one
    // would miss.
    EXPECT_EQ(requests, (std::vector<std::string>{"assemble delay 2 type LoadingCacheStreamFadeInAsync"}));
    RemoveTraceSink(sink);
}

TEST(Select, AFinishedLevelCelebratesUnderItsOwnButtonOnce) {
    Harness h(test::WorkshopConfig(5));
    // The flag is set by hand in place of playing a level; the configuration has already made 5
    // the current vehicle.
    App::Data()->EP_EndFlag = true;
    SelectView* view = OpenSelect(h);
    ASSERT_NE(view, nullptr);
    for (int i = 0; i < 18; ++i) {
        const auto* stars =
            view->CarButtons[static_cast<size_t>(i)].Get()->GetGameObject()->GetComponentInChildren<FallStarsEffect>();
        ASSERT_NE(stars, nullptr);
        // The counter sits on each button's own effect, so a celebration under the wrong button
        // fails at two indices.
        EXPECT_EQ(stars->requests, i == 5 ? 1 : 0) << i;
    }
    // Opening the selection uses the flag up, which is why the visit below has nothing to
    // celebrate.
    EXPECT_FALSE(App::Data()->EP_EndFlag);
    // The next visit plays none.
    ASSERT_TRUE(StartGame("select"));
    h.RunFrames(3);
    // The effects are looked up afresh, because the scene was started again and the earlier
    // pointers belong to the first visit.
    for (const FallStarsEffect* s : World::Get().FindObjectsOfType<FallStarsEffect>()) EXPECT_EQ(s->requests, 0);
}

}  // namespace
}  // namespace wr
