// Cameras, visibility notifications, a changing screen size, atlases and particles.

#include "engine/app/Engine.h"
#include "engine/render/Atlas.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/UISprite.h"
#include "tests/support/Harness.h"
#include "tests/support/PixelProbe.h"
#include "tests/support/UiScene.h"

#include <gtest/gtest.h>

namespace wr::test {

class VisibilityRecorder : public Component {
    WR_COMPONENT(VisibilityRecorder, Component)

public:
    int visible = 0, invisible = 0;
    void OnBecameVisible() override { ++visible; }
    void OnBecameInvisible() override { ++invisible; }
};

WR_REGISTER_COMPONENT(VisibilityRecorder) {}

namespace {

TEST(Camera, ScreenAndWorldConvertBothWays) {
    HarnessConfig cfg;
    cfg.width = 1280;
    cfg.height = 720;
    Harness h(cfg);
    SceneObject* o = World::Get().CreateObject("Camera");
    o->GetTransform().SetPosition({10, -2, 0});
    auto* cam = o->AddComponent<Camera>();
    cam->orthographicSize = 3;
    EXPECT_NEAR(cam->GetAspect(), 1280.0f / 720.0f, 1e-5f);
    EXPECT_NEAR(cam->PixelsPerUnit(), 120, 1e-4f);
    // The camera's position is the middle of the screen; y grows upwards.
    const Vec3 mid = cam->WorldToScreenPoint({10, -2, 0});
    EXPECT_NEAR(mid.x, 640, 1e-3f);
    EXPECT_NEAR(mid.y, 360, 1e-3f);
    const Vec3 top = cam->ScreenToWorldPoint({0, 720, 0});
    EXPECT_NEAR(top.x, 10 - 3 * 1280.0f / 720.0f, 1e-4f);
    EXPECT_NEAR(top.y, 1, 1e-4f);
    for (Vec3 w : {Vec3{0, 0, 0}, Vec3{12.5f, 0.25f, 0}, Vec3{-3, 7, 0}}) {
        const Vec3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(w));
        EXPECT_NEAR(back.x, w.x, 1e-3f);
        EXPECT_NEAR(back.y, w.y, 1e-3f);
    }
    // A camera on the right half of the screen has half the aspect and its own centre.
    cam->rect = {0.5f, 0, 0.5f, 1};
    EXPECT_NEAR(cam->GetAspect(), 640.0f / 720.0f, 1e-5f);
    EXPECT_NEAR(cam->WorldToScreenPoint({10, -2, 0}).x, 960, 1e-3f);
    const Rect2 view = cam->ViewRect();
    EXPECT_NEAR(view.max.y - view.min.y, 6, 1e-4f);
    EXPECT_EQ(Camera::GetMain(), cam);
}

TEST(Camera, VisibilityIsWorkedOutEveryFrameDrawnOrNot) {
    Harness h;
    auto atlas = Atlas::Load("common");
    World::Get().CreateObject("Camera")->AddComponent<Camera>();
    SceneObject* o = World::Get().CreateObject("Sprite");
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->atlas = AtlasRef(atlas);
    sr->spriteName = "dot";
    auto* rec = o->AddComponent<VisibilityRecorder>();
    h.RunFrames(2);  // headless: nothing is drawn, visibility still runs
    EXPECT_EQ(rec->visible, 1);
    EXPECT_TRUE(sr->IsVisible());
    o->GetTransform().SetPosition({5, 0, 0});  // the view is 1.33 units to each side
    h.RunFrames(1);
    EXPECT_EQ(rec->invisible, 1);
    o->GetTransform().SetPosition({1.4f, 0, 0});  // the dot's 0.32-unit edge pokes in
    h.RunFrames(1);
    EXPECT_EQ(rec->visible, 2);
    sr->SetEnabled(false);
    h.RunFrames(1);
    EXPECT_EQ(rec->invisible, 2);
    EXPECT_FALSE(sr->IsVisible());
    // A camera that does not draw the object's layer does not see it.
    sr->SetEnabled(true);
    o->SetLayer(4);
    Camera::GetMain()->cullingMask = ~(1 << 4);
    h.RunFrames(1);
    EXPECT_EQ(rec->visible, 2);
}

TEST(Camera, ScreenSizeChangeRemakesTexturesAndKeepsTheUiScale) {
    Harness h;
    UiScene s = UiScene::Make();
    s.Sprite("box", {0, 0}, 200, 200, {1, 0, 0, 1});
    PixelProbe a;
    ASSERT_TRUE(a.Capture());
    h.SetScreenSize(640, 480);  // a new renderer: textures come back on demand
    PixelProbe b;
    ASSERT_TRUE(b.Capture());
    EXPECT_EQ(b.GetWidth(), 640);
    // 200 design units of a 768-unit-high screen are 125 pixels at 480 high.
    EXPECT_TRUE(b.At(320 + 55, 240).Near({255, 0, 0, 255})) << b.At(375, 240).Str();
    EXPECT_TRUE(b.At(320 + 70, 240).Near({0, 0, 0, 255}));
    EXPECT_EQ(h.CountLog("texture"), 0);
}

TEST(Atlas, NamesPrefixesAndBadFiles) {
    Harness h;
    auto pic = Texture::Solid(64, 64, 0xFFFFFFFF);
    auto a = Atlas::Parse("t.atlas.json", R"({"image": "t.png", "size": [64, 64], "sprites": {
        "run_1": {"rect": [0, 0, 10, 10], "border": [0, 0, 0, 0]},
        "run_0": {"rect": [10, 0, 10, 10]},
        "jump": {"rect": [20, 0, 10, 10], "border": [1, 2, 3, 4]},
        "outside": {"rect": [60, 60, 10, 10]},
        "broken": {"rect": "here"}}})",
                          pic);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->NamesWithPrefix("run_"), (std::vector<std::string>{"run_0", "run_1"}));
    EXPECT_EQ(a->Names().size(), 3u) << "the sprite outside the picture and the broken one are skipped";
    ASSERT_NE(a->Find("jump"), nullptr);
    EXPECT_EQ(a->Find("jump")->borderTop, 4);
    EXPECT_EQ(a->Find("nope"), nullptr);
    EXPECT_GE(h.CountLog("outside"), 1);
    EXPECT_GE(h.CountLog("broken"), 1);
    EXPECT_FALSE(Atlas::Parse("bad.atlas.json", "{not json", pic));
    EXPECT_FALSE(Atlas::Load("no_such_atlas"));
    EXPECT_GE(h.CountLog("no_such_atlas"), 1);
    // The built atlases load from the resources folder, picture included.
    auto common = Atlas::Load("common");
    ASSERT_TRUE(common);
    EXPECT_TRUE(common->texture);
    EXPECT_NE(common->Find("white"), nullptr);
}

TEST(Particles, EmitMoveFallAndObeyTheClock) {
    Harness h;
    SceneObject* o = World::Get().CreateObject("Sparks");
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->emissionRate = 30;
    ps->startLifetime = 10;
    ps->startSpeed = 2;
    ps->shapeAngleDeg = 0;  // straight up
    ps->gravityModifier = 1;
    h.RunFor(1.0);
    EXPECT_NEAR(ps->GetParticleCount(), 30, 1);
    // Straight up at 2 units/s under gravity: the oldest particle has slowed down already.
    const Particle& first = ps->GetLiveParticles().front();
    EXPECT_LT(first.velocity.y, 2 - 9.81f * 0.9f);
    EXPECT_NEAR(first.velocity.x, 0, 1e-4f);
    // Code may write velocities; the simulation carries on from them.
    for (Particle& p : ps->GetLiveParticles()) p.velocity = {5, 0};
    ps->gravityModifier = 0;
    const float x0 = ps->GetLiveParticles().front().position.x;
    h.RunFor(0.5);
    EXPECT_NEAR(ps->GetLiveParticles().front().position.x - x0, 2.5f, 0.1f);
    // The emission rate may change while it plays; at time scale 0 nothing moves or is born.
    ps->emissionRate = 0;
    const int n = ps->GetParticleCount();
    Time::SetTimeScale(0);
    const float x1 = ps->GetLiveParticles().front().position.x;
    h.RunFor(0.5);
    EXPECT_EQ(ps->GetParticleCount(), n);
    EXPECT_EQ(ps->GetLiveParticles().front().position.x, x1);
    Time::SetTimeScale(1);
    ps->Stop();
    ps->startLifetime = 0.1f;
    ps->Clear();
    ps->Emit(5);
    EXPECT_EQ(ps->GetParticleCount(), 5);
    h.RunFor(0.5);
    EXPECT_EQ(ps->GetParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

}  // namespace
}  // namespace wr::test
