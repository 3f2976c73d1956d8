// The home and corner buttons in the scene "test_home": a home button in the top-left corner, a
// close button in the top-right one that goes to "title", and a corner button with an action
// bound in the scene (it sizes the object "Probe" to its picture).

#include "engine/audio/AudioSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIWidget.h"
#include "game/app/App.h"
#include "game/app/MgrLevel.h"
#include "game/screens/AppUIButton.h"
#include "game/screens/Home.h"
#include "tests/support/Harness.h"
#include "tests/support/InputDriver.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

using test::Harness;
using test::HarnessConfig;
using test::InputDriver;

int Presses() { return AudioSystem::Instance().CountEvents(SoundEventKind::Start, "button_press"); }

/// The centre of an object's tap area on the screen.
Vec2 TapPoint(SceneObject* o) {
    Vec2 local{};
    if (auto* c = o->GetComponent<Collider2D>()) local = c->offset;
    return InputDriver::ScreenOf(o->GetTransform().TransformPoint(local));
}

struct HomeScene {
    explicit HomeScene(int width = 1024, int height = 768) {
        HarnessConfig cfg;
        cfg.width = width;
        cfg.height = height;
        h = std::make_unique<Harness>(cfg);
        SceneManager::LoadScene("test_home");
        h->RunFrames(2);
        home = World::Get().FindObjectOfType<Home>();
        for (AppUIButton* b : World::Get().FindObjectsOfType<AppUIButton>()) (b->_Event.HasAny() ? bound : close) = b;
    }
    std::unique_ptr<Harness> h;
    Home* home = nullptr;
    AppUIButton* close = nullptr;
    AppUIButton* bound = nullptr;
};

TEST(HomeButton, IgnoresTapsInItsFirstSecondThenOpensOnceAndGoesToItsScene) {
    HomeScene s;
    ASSERT_NE(s.home, nullptr);
    InputDriver input(*s.h);
    SceneObject* shut = s.home->_LockSprite.Get();
    SceneObject* open = s.home->_UnlockSprite.Get();
    EXPECT_EQ(open->GetTransform().GetLocalScale().x, 0) << "the open look waits at scale zero";

    s.h->RunFor(0.5);
    input.Tap(TapPoint(s.home->GetGameObject()));
    EXPECT_TRUE(s.home->IsArmed());
    EXPECT_EQ(Presses(), 0);
    EXPECT_FALSE(App::Level()->IsLoading());

    s.h->RunFor(0.6);
    input.Tap(TapPoint(s.home->GetGameObject()));
    EXPECT_FALSE(s.home->IsArmed());
    EXPECT_EQ(Presses(), 1);
    EXPECT_EQ(App::Level()->TargetScene(), "title");
    s.h->RunFor(0.28);
    EXPECT_NEAR(open->GetTransform().GetLocalScale().x, 1.0f, 0.05f);
    EXPECT_NEAR(shut->GetTransform().GetLocalScale().x, 0.0f, 0.05f);
    EXPECT_NEAR(shut->GetComponent<UIWidget>()->alpha, 0.0f, 0.05f);

    // A second tap once the button is no longer busy: it stays open and does nothing.
    s.h->RunFor(0.3);
    ASSERT_FALSE(s.home->IsBusy());
    input.Tap(TapPoint(s.home->GetGameObject()));
    EXPECT_EQ(Presses(), 1);
    ASSERT_TRUE(s.h->RunUntil([] { return SceneManager::ActiveSceneName() == "title"; }, 5));
}

TEST(HomeButton, PressGrowsTheVisibleLookAndReleaseShrinksIt) {
    HomeScene s;
    InputDriver input(*s.h);
    SceneObject* shut = s.home->_LockSprite.Get();
    s.h->RunFor(1.1);
    const Vec2 at = TapPoint(s.home->GetGameObject());
    input.Down(at);
    s.h->RunFor(0.25);
    EXPECT_NEAR(shut->GetTransform().GetLocalScale().x, 1.2f, 0.02f);
    // Slide off before lifting: a release without a tap.
    input.Move({at.x + 300, at.y - 300});
    input.Up({at.x + 300, at.y - 300});
    s.h->RunFor(0.25);
    EXPECT_NEAR(shut->GetTransform().GetLocalScale().x, 1.0f, 0.02f);
    EXPECT_TRUE(s.home->IsArmed());
}

TEST(AppUIButton, RunsItsBoundActionInsteadOfLoadingAScene) {
    HomeScene s;
    ASSERT_NE(s.bound, nullptr);
    InputDriver input(*s.h);
    auto* probe = World::Get().Find("UI Root/Probe")->GetComponent<UISprite>();
    ASSERT_EQ(probe->width, 10);
    s.h->RunFor(1.1);
    input.Tap(TapPoint(s.bound->GetGameObject()));
    EXPECT_EQ(probe->width, 64) << "the bound action ran";
    EXPECT_EQ(Presses(), 1);
    EXPECT_FALSE(App::Level()->IsLoading());
    // Busy for half a second: a tap then is ignored, one after it counts.
    input.Tap(TapPoint(s.bound->GetGameObject()));
    EXPECT_EQ(Presses(), 1);
    s.h->RunFor(0.5);
    input.Tap(TapPoint(s.bound->GetGameObject()));
    EXPECT_EQ(Presses(), 2);
}

TEST(AppUIButton, WithoutABoundActionGoesToItsSceneAndPulses) {
    HomeScene s;
    ASSERT_NE(s.close, nullptr);
    InputDriver input(*s.h);
    SceneObject* back = s.close->back.Get();
    s.h->RunFor(0.4);
    input.Tap(TapPoint(s.close->GetGameObject()));
    EXPECT_FALSE(App::Level()->IsLoading()) << "taps in the first second do nothing";
    s.h->RunFor(0.7);
    input.Tap(TapPoint(s.close->GetGameObject()));
    EXPECT_TRUE(App::Level()->IsLoading());
    EXPECT_EQ(App::Level()->TargetScene(), "title");
    s.h->RunFrames(4);
    EXPECT_GT(back->GetTransform().GetLocalScale().x, 1.01f) << "the pulse has begun";
    ASSERT_TRUE(s.h->RunUntil([] { return SceneManager::ActiveSceneName() == "title"; }, 5));
}

TEST(CornerButtons, MoveInOnlyOnScreensWiderThanTwoToOne) {
    struct Case {
        int width;
        bool wide;
    };
    for (Case c : {Case{1024, false}, Case{1536, false}, Case{1620, true}}) {
        SCOPED_TRACE(c.width);
        HomeScene s(c.width, 768);
        // Where each button was placed at start.
        const Vec3 home = s.home->GetTransform().GetLocalPosition();
        const Vec3 close = s.close->GetTransform().GetLocalPosition();
        const Vec3 bound = s.bound->GetTransform().GetLocalPosition();
        EXPECT_EQ(home.x, c.wide ? 50.0f : 70.0f);
        EXPECT_EQ(close.x, c.wide ? -50.0f : 0.0f);
        EXPECT_EQ(bound.x, c.wide ? 50.0f : 0.0f);
        // The graphic and the tap area sit 57 units in from the corner either way.
        EXPECT_EQ(s.close->back->GetTransform().GetLocalPosition().x, -57.0f);
        EXPECT_EQ(s.close->GetComponent<Collider2D>()->offset.x, -57.0f);
        EXPECT_EQ(s.bound->back->GetTransform().GetLocalPosition().x, 57.0f);
        EXPECT_EQ(s.bound->GetComponent<Collider2D>()->offset.x, 57.0f);
    }
}

}  // namespace
}  // namespace wr
