/*
 * Moves a draggable panel with injected finger events and checks how far it follows, where it is
 * held and where it comes to rest. Each test makes a Harness and then a scene with a camera, a UI
 * root and one panel, whose settings a callback changes before the panel is activated. One frame
 * must run before the limits are ready. Injected events take effect when the next frame runs, so
 * the tests alternate between injecting and running, and a drag needs one move to begin and a
 * second to shift the panel.
 */
#include "game/workshop/DragMainPanel.h"

#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIWidget.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

using test::Harness;

// A 1024 x 768 screen: one pixel is one design unit, and the screen's centre is the UI root's
// origin, so a panel at local x sits under the finger at pixel 512 + x.
struct Scene {
    SceneObject* panel = nullptr;
    DragMainPanel* drag = nullptr;
    TweenPosition* tween = nullptr;
};

// Builds the smallest scene in which a finger can reach the panel. It must be called after the
// Harness is made, since it creates its objects in the current World.
template <class Setup>
Scene MakeScene(Setup setup) {
    SceneObject* cam = World::Get().CreateObject("Camera");
    cam->AddComponent<Camera>();
    cam->AddComponent<UICamera>();
    SceneObject* root = World::Get().CreateObject("UI Root");
    root->AddComponent<UIRoot>();
    Scene s;
    s.panel = World::Get().CreateObject("Panel", &root->GetTransform());
    s.panel->SetActive(false);
    s.panel->AddComponent<UIWidget>()->SetDimensions(300, 200);
    auto* box = s.panel->AddComponent<BoxCollider2D>();
    // The touch area equals the widget's size, so a finger within 150 units of the panel's centre
    // sideways still lands on it.
    box->size = {300, 200};
    box->usedByPhysics = false;
    s.tween = s.panel->AddComponent<TweenPosition>();
    s.tween->duration = 0.25f;
    // The tween starts switched off, so the panel stays put until a release sets it going. Its
    // 0.25 s explains the waits of 0.3 and 0.4 s after a release.
    s.tween->SetEnabled(false);
    s.drag = s.panel->AddComponent<DragMainPanel>();
    s.drag->canDrag = true;
    setup(*s.drag);
    s.panel->SetActive(true);
    return s;
}

float X(const Scene& s) { return s.panel->GetTransform().GetLocalPosition().x; }
// This also resets y to 0, so a test that needs another height has to set the position itself.
void SetX(const Scene& s, float x) { s.panel->GetTransform().SetLocalPosition({x, 0, 0}); }
Vec2 Screen(float x) { return {512 + x, 384}; }

TEST(DragMainPanel, StartDerivesLimitsAndMasksTheDirection) {
    Harness h;
    Scene s = MakeScene([](DragMainPanel&) {});
    h.RunFrames(1);
    // The panel's edges here are at x = 0, and the hard limits lie 100 units beyond them on either
    // side.
    EXPECT_EQ(s.drag->MinLimit, Vec2(-100, -100));
    EXPECT_EQ(s.drag->MaxLimit, Vec2(100, 220));
    // This is the distance over which the follow rate fades: the rate is 1 - distance outside /
    // 110.
    EXPECT_FLOAT_EQ(s.drag->SoftLength, 110);
    // The default direction is horizontal: x follows fully and y not at all.
    EXPECT_EQ(s.drag->m_dragScale, Vec2(1, 0));
    EXPECT_EQ(s.drag->Tween.Get(), s.tween);
    EXPECT_TRUE(s.tween->ignoreTimeScale);
    EXPECT_EQ(s.drag->dragTarget.Get(), s.panel);
}

TEST(DragMainPanel, FollowsTheFingerAndFiftyFiveUnitsOutAtHalfRate) {
    Harness h;
    Scene s = MakeScene([](DragMainPanel&) {});
    h.RunFrames(1);
    Input::InjectFingerDown(0, Screen(0));
    h.RunFrames(1);
    EXPECT_TRUE(s.drag->Dragging);
    Input::InjectFingerMove(0, Screen(-50));  // past the drag threshold: the first drag only marks the point
    h.RunFrames(1);
    EXPECT_TRUE(s.drag->DragStarted);
    EXPECT_NEAR(X(s), 0, 1e-3);
    Input::InjectFingerMove(0, Screen(-70));  // 20 units past the left edge
    // The finger goes from the marked point at -50 to -70. The move uses the rate of the frame
    // before, 1, and only afterwards is the rate worked out for the new position: 1 - 20/110,
    // about 0.82.
    h.RunFrames(1);
    EXPECT_NEAR(X(s), -20, 1e-3) << "the first pull beyond the edge still moves at full rate";
    EXPECT_NEAR(s.drag->m_dragScale.x, 1 - 20.0f / 110, 1e-4);
    EXPECT_NEAR(s.panel->GetTransform().GetLocalPosition().y, 0, 1e-4) << "a horizontal panel keeps its y";

    SetX(s, -55);
    // This frame is needed to bring the rate up to date for the new position: 55 outside gives 1 -
    // 55/110 = 0.5. The finger is still down at -70, so the next move to -90 is 20 units.
    h.RunFrames(1);
    EXPECT_NEAR(s.drag->m_dragScale.x, 0.5f, 1e-4);
    Input::InjectFingerMove(0, Screen(-90));
    h.RunFrames(1);
    EXPECT_NEAR(X(s), -65, 1e-3) << "20 units of finger give 10 of panel";

    // Far out the ratio falls to 0 and the hard limit holds.
    SetX(s, -130);
    h.RunFrames(1);
    EXPECT_NEAR(X(s), -100, 1e-3);
    // The rate comes from the position before clamping: 130 outside would be below 0 and is held
    // at 0. Taken from the clamped -100 it would be about 0.09.
    EXPECT_EQ(s.drag->m_dragScale.x, 0);
    Input::InjectFingerUp(0, Screen(-90));
    h.RunFrames(1);
    EXPECT_FALSE(s.drag->Dragging);
}

// The ratio comes from the direction mask every frame: once back inside the rectangle the panel
// follows at the full rate again, and an axis the direction does not move never follows.
TEST(DragMainPanel, RatioIsFullAgainInsideAndAMaskedAxisNeverFollows) {
    Harness h;
    Scene s = MakeScene([](DragMainPanel& d) {
        // The rectangle is wide enough that the 100-unit drag below stays inside it throughout.
        d.minBorder = {-300, 0};
        d.maxBorder = {300, 120};
    });
    h.RunFrames(1);
    SetX(s, -355);  // 55 out: half rate
    h.RunFrames(1);
    ASSERT_NEAR(s.drag->m_dragScale.x, 0.5f, 1e-4);
    SetX(s, 0);
    h.RunFrames(1);
    EXPECT_EQ(s.drag->m_dragScale, Vec2(1, 0));
    Input::InjectFingerDown(0, Screen(0));
    // The move to 50 passes the drag threshold and marks the starting point; the later move to 150
    // is what shifts the panel, by 100.
    Input::InjectFingerMove(0, Screen(50));
    h.RunFrames(1);
    Input::InjectFingerMove(0, Screen(150));
    h.RunFrames(1);
    EXPECT_NEAR(X(s), 100, 1e-3) << "a 100-unit drag inside moves the panel 100 units";
    Input::InjectFingerUp(0, Screen(150));
    // Half a second is twice the tween's length, so any slide begun by the release is over before
    // the panel is placed again.
    h.RunFrames(30);

    // Resting below its y range, a horizontal panel still ignores vertical moves.
    s.panel->GetTransform().SetLocalPosition({0, -30, 0});
    h.RunFrames(1);
    // At 30 below the range the rate alone would be about 0.73; multiplied by the direction mask
    // it stays 0.
    EXPECT_EQ(s.drag->m_dragScale.y, 0);
    // Pixel 354 is 30 below the screen's centre, so the finger comes down on the middle of the
    // lowered panel.
    Input::InjectFingerDown(0, {512, 354});
    Input::InjectFingerMove(0, {512, 404});
    h.RunFrames(1);
    Input::InjectFingerMove(0, {512, 384});
    h.RunFrames(1);
    EXPECT_NEAR(s.panel->GetTransform().GetLocalPosition().y, -30, 1e-3);
    Input::InjectFingerUp(0, {512, 384});
    h.RunFrames(1);
}

TEST(DragMainPanel, ReleaseOutsideTheRectangleSlidesBackInRealTime) {
    Harness h;
    Scene s = MakeScene([](DragMainPanel&) {});
    h.RunFrames(1);
    SetX(s, -40);
    Time::SetTimeScale(0);  // the tween ignores the game's time scale
    // The finger goes down and up without moving: the release alone must start the slide back.
    Input::InjectFingerDown(0, Screen(-40));
    h.RunFrames(1);
    Input::InjectFingerUp(0, Screen(-40));
    // Two frames are a small part of the 0.25 s slide, so the panel is caught between -40 and 0.
    h.RunFrames(2);
    EXPECT_GT(X(s), -40);
    EXPECT_LT(X(s), 0);
    h.RunFor(0.3);
    EXPECT_NEAR(X(s), 0, 1e-3);
    // The scale is set through a static call, so it is put back to 1 before the test ends.
    Time::SetTimeScale(1);
}

TEST(DragMainPanel, ReleaseSnapsToTheNearestRestPoint) {
    struct Case {
        float releaseX, expectX;
    };
    // From -420 the point -300 is 120 away and -600 is 180 away; from -460 they are 160 and 140
    // away, so -600 wins. -150 lies midway between 0 and -300 and goes to 0, which is listed
    // first.
    const Case cases[] = {{-420, -300}, {-460, -600}, {-150, 0}, {-50, 0}, {-600, -600}};
    for (const Case& c : cases) {
        Harness h;
        Scene s = MakeScene([](DragMainPanel& d) {
            d.minBorder = {-600, 0};
            d.maxBorder = {0, 0};
            d.nearPoints = {{0, 0}, {-300, 0}, {-600, 0}};
        });
        h.RunFrames(1);
        SetX(s, c.releaseX);
        Input::InjectFingerDown(0, Screen(c.releaseX));
        h.RunFrames(1);
        Input::InjectFingerUp(0, Screen(c.releaseX));
        h.RunFor(0.4);
        EXPECT_NEAR(X(s), c.expectX, 1e-3) << "released at " << c.releaseX;
    }
}

TEST(DragMainPanel, ATieGoesToTheFirstRestPoint) {
    Harness h;
    Scene s = MakeScene([](DragMainPanel& d) {
        d.minBorder = {-600, 0};
        d.maxBorder = {0, 0};
        // Both points are 50 away from -150. The list puts -200 first, so the winner is decided by
        // list order and not by closeness to 0.
        d.nearPoints = {{-200, 0}, {-100, 0}};
    });
    h.RunFrames(1);
    SetX(s, -150);
    Input::InjectFingerDown(0, Screen(-150));
    h.RunFrames(1);
    Input::InjectFingerUp(0, Screen(-150));
    h.RunFor(0.4);
    EXPECT_NEAR(X(s), -200, 1e-3);
}

TEST(DragMainPanel, ASecondFingerIsIgnoredUntilTheHoldingOneLifts) {
    Harness h;
    // The wider right border lets the panel follow to +80 at the full rate.
    Scene s = MakeScene([](DragMainPanel& d) { d.maxBorder = {600, 0}; });
    h.RunFrames(1);
    Input::InjectFingerDown(0, Screen(-100));
    h.RunFrames(1);
    const int holder = s.drag->TouchId;
    Input::InjectFingerDown(1, Screen(100));
    h.RunFrames(1);
    EXPECT_EQ(s.drag->TouchId, holder);
    Input::InjectFingerMove(1, Screen(200));
    h.RunFrames(1);
    // The two moves would begin a drag and then shift the panel by 60 if the second finger were
    // followed.
    Input::InjectFingerMove(1, Screen(260));
    h.RunFrames(1);
    EXPECT_NEAR(X(s), 0, 1e-3) << "the second finger's drag moves nothing";
    Input::InjectFingerUp(1, Screen(260));
    h.RunFrames(1);
    EXPECT_TRUE(s.drag->Dragging) << "only the holding finger's release ends the drag";
    Input::InjectFingerMove(0, Screen(-50));
    h.RunFrames(1);
    // For the holding finger -50 is the marked point, so moving to 30 shifts the panel by 80; what
    // the other finger did adds nothing.
    Input::InjectFingerMove(0, Screen(30));
    h.RunFrames(1);
    EXPECT_NEAR(X(s), 80, 1e-3);
    Input::InjectFingerUp(0, Screen(30));
    h.RunFrames(1);
    EXPECT_FALSE(s.drag->Dragging);
}

TEST(DragMainPanel, WithCanDragOffItNeitherMovesNorClamps) {
    Harness h;
    Scene s = MakeScene([](DragMainPanel& d) { d.canDrag = false; });
    h.RunFrames(1);
    // This is far outside the hard limit of -100, so a clamp would pull the panel back within the
    // next frames.
    SetX(s, -500);
    h.RunFrames(2);
    EXPECT_EQ(X(s), -500);
    Input::InjectFingerDown(0, Screen(-500));
    h.RunFrames(1);
    Input::InjectFingerMove(0, Screen(-400));
    h.RunFrames(1);
    Input::InjectFingerMove(0, Screen(-350));
    h.RunFrames(1);
    Input::InjectFingerUp(0, Screen(-350));
    // The wait outlasts the 0.25 s tween, so a slide started by the release would show in the
    // position.
    h.RunFor(0.4);
    EXPECT_EQ(X(s), -500);
    EXPECT_FALSE(s.drag->Dragging);
}

}  // namespace
}  // namespace wr
