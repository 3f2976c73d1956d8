#include "engine/input/Input.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/UISprite.h"
#include "game/app/App.h"
#include "game/util/MgrTool.h"
#include "game/workshop/DragMainPanel.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

using test::Harness;

// The showcase scene on a 1024 x 768 screen: one design unit per pixel, the UI origin at the
// screen's centre.
Vec2 ScreenOf(float uiX, float uiY) { return {512 + uiX, 384 + uiY}; }

TEST(ToolkitScene, LoadsCleanlyAndEveryPieceRuns) {
    Harness h;
    SceneManager::LoadScene("toolkit");
    h.RunFrames(1);
    ASSERT_NE(World::Get().Find("UI Root"), nullptr);
    for (const auto& e : h.Logs()) EXPECT_NE(e.level, LogLevel::Warning) << e.text;
    for (const auto& e : h.Logs()) EXPECT_NE(e.level, LogLevel::Error) << e.text;

    auto* light = World::Get().Find("UI Root/Light")->GetComponent<UISprite>();
    auto* dust = World::Get().Find("UI Root/TruckSpot/Dust")->GetComponent<ParticleSystem>();
    bool puffed = false, changedLight = false;
    for (int i = 0; i < 120; ++i) {
        h.RunFrames(1);
        puffed |= dust->GetParticleCount() > 0;                  // the animator's landing event
        changedLight |= light->spriteName != "toolkit_light_0";  // the frame animation
    }
    EXPECT_TRUE(puffed);
    EXPECT_TRUE(changedLight);

    // A tap on the button plays its press feedback and bursts sparkles.
    SceneObject* face = World::Get().Find("UI Root/Button/Face");
    auto* sparkles = World::Get().Find("UI Root/Button/Sparkles")->GetComponent<ParticleSystem>();
    const int before = sparkles->GetParticleCount();
    Input::InjectFingerDown(0, ScreenOf(-300, 110));
    h.RunFrames(1);
    Input::InjectFingerUp(0, ScreenOf(-300, 110));
    h.RunFrames(1);
    EXPECT_TRUE(App::Tool()->IsShaking(face));
    EXPECT_GE(sparkles->GetParticleCount(), before + 10);

    // Dragging the strip two cards' worth and letting go snaps to the nearest rest point.
    SceneObject* strip = World::Get().Find("UI Root/StripWindow/Strip");
    ASSERT_NE(strip->GetComponent<DragMainPanel>(), nullptr);
    Input::InjectFingerDown(1, ScreenOf(0, -215));
    h.RunFrames(1);
    for (int x = -60; x >= -420; x -= 60) {
        Input::InjectFingerMove(1, ScreenOf(static_cast<float>(x), -215));
        h.RunFrames(1);
    }
    Input::InjectFingerUp(1, ScreenOf(-420, -215));
    h.RunFor(0.6);
    EXPECT_NEAR(strip->GetTransform().GetLocalPosition().x, -300, 1e-2);
}

}  // namespace
}  // namespace wr
