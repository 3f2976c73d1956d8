// Draw order, clipping, alpha and transforms, checked by probing pixels of a headless frame.

#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "tests/support/Harness.h"
#include "tests/support/PixelProbe.h"
#include "tests/support/UiScene.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace wr::test {
namespace {

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};
const Color kGreen{0, 1, 0, 1};
const Rgba kRedPx{255, 0, 0, 255};
const Rgba kBluePx{0, 0, 255, 255};
const Rgba kGreenPx{0, 255, 0, 255};
const Rgba kBlackPx{0, 0, 0, 255};

// At 1024 × 768 one design unit is one pixel and the design origin is the screen's centre.
Vec2 Px(float x, float y) { return {512 + x, 384 + y}; }

struct OrderCase {
    const char* name;
    int panelA, depthA;  // red
    int panelB, depthB;  // blue
    bool samePanel;
    Rgba expected;
};

TEST(DrawOrder, PanelDepthFirstThenWidgetDepth) {
    const OrderCase cases[] = {
        {"higher panel wins over higher widget depth", 2, 0, 1, 50, false, kRedPx},
        {"lower panel loses whatever its widget depth", 1, 99, 2, -5, false, kBluePx},
        {"same panel: widget depth decides", 0, 3, 0, 2, true, kRedPx},
        {"same panel: other way round", 0, 1, 0, 2, true, kBluePx},
        {"same depth everywhere: created later on top", 0, 0, 0, 0, true, kBluePx},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        UiScene s = UiScene::Make();
        UIPanel* pa = s.Panel("A", c.panelA);
        UIPanel* pb = c.samePanel ? pa : s.Panel("B", c.panelB);
        s.Sprite("red", {0, 0}, 200, 200, kRed, c.depthA, pa->GetGameObject());
        s.Sprite("blue", {100, 0}, 200, 200, kBlue, c.depthB, pb->GetGameObject());
        PixelProbe p;
        ASSERT_TRUE(p.Capture());
        EXPECT_TRUE(p.At(Px(50, 0)).Near(c.expected)) << p.At(Px(50, 0)).Str();
        EXPECT_TRUE(p.At(Px(-50, 0)).Near(kRedPx));
        EXPECT_TRUE(p.At(Px(150, 0)).Near(kBluePx));
    }
}

TEST(DrawOrder, ClippedPanelShowsOnlyItsRectangle) {
    Harness h;
    UiScene s = UiScene::Make();
    UIPanel* outer = s.Panel("Outer", 1);
    outer->clipping = UIClipping::Clip;
    outer->SetRect(0, 0, 200, 100);  // x -100..100, y -50..50
    s.Sprite("big", {0, 0}, 600, 400, kGreen, 0, outer->GetGameObject());
    // A nested clipping panel, moved right: only the overlap of both clips shows.
    UIPanel* inner = s.Panel("Inner", 2, outer->GetGameObject());
    inner->GetGameObject()->GetTransform().SetLocalPosition({150, 0, 0});
    inner->clipping = UIClipping::Clip;
    inner->SetRect(0, 0, 200, 200);  // x 50..250 in the root, cut to 50..100 by the outer clip
    s.Sprite("nested", {0, 0}, 600, 600, kRed, 0, inner->GetGameObject());

    PixelProbe p;
    ASSERT_TRUE(p.Capture());
    EXPECT_TRUE(p.At(Px(-90, 0)).Near(kGreenPx)) << p.At(Px(-90, 0)).Str();
    EXPECT_TRUE(p.At(Px(-90, 45)).Near(kGreenPx));
    EXPECT_TRUE(p.At(Px(-110, 0)).Near(kBlackPx)) << "left of the clip";
    EXPECT_TRUE(p.At(Px(0, 60)).Near(kBlackPx)) << "above the clip";
    EXPECT_TRUE(p.At(Px(75, 0)).Near(kRedPx)) << "inside both clips";
    EXPECT_TRUE(p.At(Px(120, 0)).Near(kBlackPx)) << "inside the inner clip only";
    EXPECT_TRUE(p.At(Px(40, 0)).Near(kGreenPx)) << "inside the outer clip only";
}

TEST(DrawOrder, AlphaMultipliesThroughPanelsAndTintApplies) {
    Harness h;
    UiScene s = UiScene::Make();
    UIPanel* outer = s.Panel("Outer", 0);
    outer->alpha = 0.5f;
    UIPanel* inner = s.Panel("Inner", 1, outer->GetGameObject());
    inner->alpha = 0.5f;
    UISprite* sp = s.Sprite("white", {0, 0}, 200, 200, Color{1, 1, 0.5f, 1}, 0, inner->GetGameObject());
    sp->alpha = 0.5f;
    PixelProbe p;
    ASSERT_TRUE(p.Capture());
    // 1 × 0.5 × 0.5 × 0.5 of the tint over black.
    const Rgba got = p.At(Px(0, 0));
    EXPECT_TRUE(got.Near({32, 32, 16, 255}, 3)) << got.Str();
}

TEST(DrawOrder, RotationAndScaleComeThroughTheTree) {
    Harness h;
    UiScene s = UiScene::Make();
    SceneObject* pivot = World::Get().CreateObject("Pivot", &s.root->GetTransform());
    pivot->GetTransform().SetLocalRotationDeg(90);
    pivot->GetTransform().SetLocalScale({2, 2, 1});
    // 100 units right of a parent turned a quarter and doubled: 200 units up on screen.
    s.Sprite("arm", {100, 0}, 40, 20, kRed, 0, pivot);
    PixelProbe p;
    ASSERT_TRUE(p.Capture());
    EXPECT_TRUE(p.At(Px(0, 200)).Near(kRedPx)) << p.At(Px(0, 200)).Str();
    EXPECT_TRUE(p.At(Px(0, 230)).Near(kRedPx)) << "40 wide along the turned x axis, doubled: 80 tall";
    EXPECT_TRUE(p.At(Px(30, 200)).Near(kBlackPx)) << "20 along y, doubled: 40 wide";
    EXPECT_TRUE(p.At(Px(200, 0)).Near(kBlackPx));
}

SpriteRenderer* WorldSprite(const std::string& name, Vec2 pos, Color c, const std::string& layer, int order,
                            std::shared_ptr<Atlas> atlas) {
    SceneObject* o = World::Get().CreateObject(name);
    o->GetTransform().SetPosition(Vec3(pos));
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->atlas = AtlasRef(atlas);
    sr->spriteName = "white";
    sr->pixelsPerUnit = 64;  // the 64-pixel sprite is one unit across
    sr->color = c;
    sr->sortingLayerName = layer;
    sr->sortingOrder = order;
    return sr;
}

TEST(DrawOrder, SortingLayerThenOrderThenRenderQueue) {
    Harness h;
    auto atlas = Atlas::Load("common");
    ASSERT_TRUE(atlas);
    SceneObject* camObj = World::Get().CreateObject("Camera");
    auto* cam = camObj->AddComponent<Camera>();
    cam->backgroundColor = Color::Black();
    // Foreground beats any order of Default; within a layer the order decides.
    WorldSprite("front", {0, 0}, kRed, "Foreground", -10, atlas);
    WorldSprite("back", {0.2f, 0}, kBlue, "Default", 500, atlas);
    WorldSprite("low", {0, 0.6f}, kBlue, "Default", 1, atlas);
    WorldSprite("high", {0.2f, 0.6f}, kGreen, "Default", 2, atlas);
    // A particle material at queue 3090 draws after everything of queue 3000, layers included.
    SceneObject* fx = World::Get().CreateObject("fx");
    fx->GetTransform().SetPosition({0, -0.6f, 0});
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->atlas = AtlasRef(atlas);
    ps->spriteName = "white";
    ps->startSize = 0.5f;
    ps->startSpeed = 0;
    ps->startLifetime = 10;
    ps->fadeOut = false;
    ps->startColor = kGreen;
    ps->emissionRate = 0;
    ps->material.material = std::make_shared<Material>();
    ps->material->renderQueue = 3090;
    ps->Emit(1);
    WorldSprite("top layer", {0, -0.6f}, kBlue, "UI", 9999, atlas);

    PixelProbe p;
    ASSERT_TRUE(p.Capture());
    const float ppu = cam->PixelsPerUnit();
    auto at = [&](float x, float y) { return p.At(Px(x * ppu, y * ppu)); };
    EXPECT_TRUE(at(0.1f, 0).Near(kRedPx)) << at(0.1f, 0).Str();
    EXPECT_TRUE(at(0.1f, 0.6f).Near(kGreenPx)) << at(0.1f, 0.6f).Str();
    EXPECT_TRUE(at(0, -0.6f).Near(kGreenPx)) << at(0, -0.6f).Str();
}

TEST(DrawOrder, CamerasDrawByDepthAndCullByLayer) {
    Harness h;
    auto atlas = Atlas::Load("common");
    // A level camera far away from the UI, and a UI camera drawn over it without clearing.
    SceneObject* levelCam = World::Get().CreateObject("LevelCamera");
    levelCam->GetTransform().SetPosition({50, 0, 0});
    auto* lc = levelCam->AddComponent<Camera>();
    lc->depth = 0;
    lc->backgroundColor = kBlue;
    lc->cullingMask = ~(1 << 5);
    UiScene s = UiScene::Make();
    s.camera->clearFlags = CameraClearFlags::Depth;
    s.camera->cullingMask = 1 << 5;
    UISprite* ui = s.Sprite("ui", {-200, 0}, 100, 100, kRed);
    ui->GetGameObject()->SetLayer(5);
    UISprite* hidden = s.Sprite("hidden", {200, 0}, 100, 100, kRed);  // layer 0: the UI camera skips it
    (void)hidden;
    WorldSprite("level", {50, 0}, kGreen, "Default", 0, atlas)->GetGameObject()->SetLayer(0);

    PixelProbe p;
    ASSERT_TRUE(p.Capture());
    EXPECT_TRUE(p.At(Px(-200, 0)).Near(kRedPx)) << p.At(Px(-200, 0)).Str();
    EXPECT_TRUE(p.At(Px(200, 0)).Near(kBluePx)) << "culled by the UI camera's mask";
    EXPECT_TRUE(p.At(Px(0, 0)).Near(kGreenPx)) << "the level camera's sprite";
    EXPECT_TRUE(p.At(Px(0, 300)).Near(kBluePx)) << "the level camera's clear colour";
}

}  // namespace
}  // namespace wr::test

namespace wr::test {
namespace {

// A background much wider than the screen, from a big atlas, half of it off screen: each part of
// the screen shows the part of the picture that belongs there (the software renderer used to
// show pieces of other places).
TEST(DrawOrder, WideBackgroundFromABigAtlasShowsTheRightPartOfItsPicture) {
    Harness h;
    const std::string dir = MakeTempDir("wr-wide");
    // A 2048 × 1024 sheet whose sprite (1664 × 488 at 1, 1) has four bands: red, green, blue, white.
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, 2048, 1024, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(sheet, nullptr);
    SDL_FillRect(sheet, nullptr, 0xff808080);
    const Uint32 bands[4] = {0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff};
    for (int i = 0; i < 4; ++i) {
        SDL_Rect r{1 + i * 416, 1, 416, 488};
        SDL_FillRect(sheet, &r, bands[i]);
    }
    const std::string png = dir + "/wide.png";
    ASSERT_EQ(IMG_SavePNG(sheet, png.c_str()), 0);
    SDL_FreeSurface(sheet);
    auto atlas =
        Atlas::Parse("wide", R"({"image": "wide.png", "size": [2048, 1024], "sprites": {"wide": {"rect": [1, 1, 1664, 488]}}})",
                     Texture::FromFile(png));
    ASSERT_NE(atlas, nullptr);

    UiScene s = UiScene::Make();
    UISprite* bg = s.Sprite("bg", {0, -100}, 1664, 488, Color::White());  // x -832..832, y -344..144
    bg->atlas = AtlasRef(atlas);
    bg->spriteName = "wide";
    PixelProbe p;
    ASSERT_TRUE(p.Capture());
    // The bands change at design x -416, 0 and 416.
    struct Probe {
        float x;
        Rgba expected;
    };
    const Rgba kWhitePx{255, 255, 255, 255};
    for (const Probe& q : {Probe{-500, kRedPx}, Probe{-300, kGreenPx}, Probe{-20, kGreenPx}, Probe{20, kBluePx},
                           Probe{300, kBluePx}, Probe{500, kWhitePx}}) {
        EXPECT_TRUE(p.At(Px(q.x, 0)).Near(q.expected, 12)) << "design x " << q.x << ": " << p.At(Px(q.x, 0)).Str();
        EXPECT_TRUE(p.At(Px(q.x, -330)).Near(q.expected, 12)) << "design x " << q.x << " near the bottom";
    }
    std::filesystem::remove_all(dir);
}

// An opaque picture at full alpha hides what lies wholly under it (not drawn at all) and the
// clear under it; half transparent, it hides nothing.
TEST(DrawOrder, OpaquePicturesHideWhatLiesUnderThem) {
    for (float alpha : {1.0f, 0.5f}) {
        SCOPED_TRACE(alpha);
        Harness h;
        UiScene s = UiScene::Make();
        auto atlas = Atlas::Parse("solid", R"({"sprites": {"wall": {"rect": [0, 0, 8, 8], "opaque": true}}})",
                                  Texture::Solid(8, 8, 0xFF00FF00));
        ASSERT_TRUE(atlas && atlas->Find("wall")->opaque);
        s.Sprite("red", {0, 0}, 200, 200, kRed, 0);
        UISprite* wall = s.Sprite("wall", {0, 0}, 1100, 800, Color{1, 1, 1, alpha}, 5);
        wall->atlas = AtlasRef(atlas);
        wall->spriteName = "wall";
        wall->type = UISpriteType::Simple;
        PixelProbe p;
        ASSERT_TRUE(p.Capture());
        const auto& stats = RenderSystem::Instance().LastStats();
        if (alpha == 1.0f) {
            EXPECT_EQ(stats.hidden, 1) << "the red sprite under the wall";
            EXPECT_TRUE(p.At(Px(0, 0)).Near(kGreenPx)) << p.At(Px(0, 0)).Str();
            EXPECT_LT(stats.pixels, 1.01 * 1024 * 768) << "no clear under the wall";
        } else {
            EXPECT_EQ(stats.hidden, 0);
            EXPECT_TRUE(p.At(Px(0, 0)).Near({128, 128, 0, 255}, 3)) << p.At(Px(0, 0)).Str();
        }
    }
}

}  // namespace
}  // namespace wr::test
