// A list in a clipping panel, scrolled by the finger: follows, carries on, springs back, and its
// items still take taps.

#include "engine/physics/Collider2D.h"
#include "engine/scene/World.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISprite.h"
#include "tests/support/Harness.h"
#include "tests/support/InputDriver.h"
#include "tests/support/PixelProbe.h"
#include "tests/support/UiScene.h"

#include <gtest/gtest.h>

namespace wr::test {
namespace {

// A 200 × 200 clip at the screen's centre over ten rows of 50 units: 500 high, top row at the top.
struct List {
    Harness h;
    UiScene ui = UiScene::Make();
    InputDriver in{h};
    UIPanel* panel = ui.Panel("List", 1);
    UIScrollView* view = panel->GetGameObject()->AddComponent<UIScrollView>();
    std::vector<UISprite*> rows;
    int clicks = 0;

    List() {
        panel->clipping = UIClipping::Clip;
        panel->SetRect(0, 0, 200, 200);
        for (int i = 0; i < 10; ++i) {
            UISprite* row = ui.Button("Row" + std::to_string(i), {0, 75.0f - 50.0f * static_cast<float>(i)}, 180, 50,
                                      Color{1, 0, 0, 1}, 0, panel->GetGameObject());
            row->GetGameObject()->AddComponent<UIDragScrollView>();
            if (i == 0) UIEventListener::Get(row->GetGameObject()).onClick = [this](SceneObject*) { ++clicks; };
            rows.push_back(row);
        }
        h.RunFrames(1);
    }
    float Scrolled() const { return -panel->clipOffset.y; }
};

TEST(ScrollView, FollowsTheFingerCarriesOnAndStaysInside) {
    List l;
    const Vec2 c = l.ui.Screen({0, 25});  // on the second row
    l.in.Down(c);
    for (int i = 1; i <= 10; ++i) l.in.Move(c + Vec2{0, 15.0f * static_cast<float>(i)});
    EXPECT_NEAR(l.Scrolled(), 150, 0.5f) << "content follows the finger up";
    EXPECT_NEAR(l.rows[0]->GetTransform().GetPosition().y * 384, 75 + 150, 0.5f);
    l.in.Up(c + Vec2{0, 150});
    l.h.RunFor(1.0);
    EXPECT_GT(l.Scrolled(), 150) << "it carried on after the release";
    EXPECT_LE(l.Scrolled(), 300.5f) << "never past the last row";
    EXPECT_NEAR(l.view->RestrictOffset().y, 0, 0.01f);
    // A sideways drag does nothing to a vertical list.
    const float before = l.Scrolled();
    l.in.Drag(c, c + Vec2{120, 0}, 6);
    l.h.RunFor(0.5);
    EXPECT_NEAR(l.Scrolled(), before, 0.01f);
    EXPECT_NEAR(l.panel->clipOffset.x, 0, 0.01f);
}

TEST(ScrollView, PulledPastTheTopItSpringsBack) {
    List l;
    const Vec2 c = l.ui.Screen({0, 25});  // on the second row
    l.in.Drag(c, c + Vec2{0, -100}, 10);
    // Beyond the edge it moves at half speed (the first 40 px of a touch already are past it).
    EXPECT_LT(l.Scrolled(), -40);
    EXPECT_GT(l.Scrolled(), -90);
    l.h.RunFor(1.0);
    EXPECT_NEAR(l.Scrolled(), 0, 0.5f);
    // The clip never moved on screen: the top row shows at the top of the clip again.
    PixelProbe p;
    ASSERT_TRUE(p.Capture());
    EXPECT_TRUE(p.At(l.ui.Screen({0, 75})).Near({255, 0, 0, 255}));
    EXPECT_TRUE(p.At(l.ui.Screen({0, 120})).Near({0, 0, 0, 255})) << "above the clip";
}

TEST(ScrollView, ItemsStillTakeTapsAndResetPutsItBack) {
    List l;
    l.in.Tap(l.ui.Screen({0, 75}));
    EXPECT_EQ(l.clicks, 1);
    const Vec2 c = l.ui.Screen({0, 25});  // on the second row
    l.in.Drag(c, c + Vec2{0, 120}, 8);
    EXPECT_EQ(l.clicks, 1) << "a scroll is no click";
    l.view->ResetPosition();
    EXPECT_NEAR(l.Scrolled(), 0, 0.01f);
    EXPECT_NEAR(l.panel->GetTransform().GetLocalPosition().y, 0, 0.01f);
}

}  // namespace
}  // namespace wr::test
