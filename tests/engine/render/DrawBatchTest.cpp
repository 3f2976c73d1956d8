// Geometry the software renderer cannot take as it is: sprites far bigger than the screen, turned
// or magnified, from far inside a big atlas, and transforms that are not finite. Each case is drawn
// headless through SDL's software renderer and checked pixel by pixel against its own shape.

#include "engine/render/Camera.h"
#include "engine/render/DrawBatch.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/UISprite.h"
#include "tests/support/Harness.h"
#include "tests/support/PixelProbe.h"
#include "tests/support/UiScene.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

namespace wr::test {
namespace {

const Rgba kRedPx{255, 0, 0, 255};
const Rgba kGreenPx{0, 255, 0, 255};
const Rgba kBlackPx{0, 0, 0, 255};

const Rgba kBluePx{0, 0, 255, 255};

// A 2048 × 1024 grey sheet with a sprite "far" in its far corner, red on its left half and blue
// on its right: texel coordinates near 2000, which the software renderer multiplies by the
// triangle's area, and a picture that shows when the wrong part of it is drawn.
std::shared_ptr<Atlas> FarAtlas(const std::string& dir) {
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, 2048, 1024, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!sheet) return nullptr;
    SDL_FillRect(sheet, nullptr, 0xff808080);
    SDL_Rect left{1400, 560, 320, 460}, right{1720, 560, 320, 460};
    SDL_FillRect(sheet, &left, 0xffff0000);
    SDL_FillRect(sheet, &right, 0xff0000ff);
    const std::string png = dir + "/far.png";
    IMG_SavePNG(sheet, png.c_str());
    SDL_FreeSurface(sheet);
    // The sprite keeps 8 texels clear of the edge of the red, so filtering never reaches the grey.
    return Atlas::Parse("far",
                        R"({"image": "far.png", "size": [2048, 1024], "sprites": {"far": {"rect": [1408, 568, 624, 444]}}})",
                        Texture::FromFile(png));
}

struct FarSheet {
    FarSheet() : dir(MakeTempDir("wr-far")), atlas(FarAtlas(dir)) {}
    ~FarSheet() { std::filesystem::remove_all(dir); }
    std::string dir;
    std::shared_ptr<Atlas> atlas;
};

UISprite* FarSprite(UiScene& s, const std::shared_ptr<Atlas>& atlas, float w, float h) {
    UISprite* sp = s.Sprite("far", {0, 0}, static_cast<int>(w), static_cast<int>(h), Color::White());
    sp->atlas = AtlasRef(atlas);
    sp->spriteName = "far";
    sp->type = UISpriteType::Simple;
    return sp;
}

struct GiantCase {
    const char* name;
    float width, height;  // design units before scaling; one design unit is one pixel at 1024 × 768
    float angleDeg;
    float scale;
};

TEST(DrawBatch, GiantTurnedOrMagnifiedSpritesDrawExactlyTheirShape) {
    const GiantCase cases[] = {
        {"1500 x 1500 turned 20 degrees", 1500, 1500, 20, 1},
        {"15 x 15 magnified 100 times, turned 20 degrees", 15, 15, 20, 100},
        {"a strip 9000 long turned 35 degrees", 9000, 500, 35, 1},
        {"30 x 20 magnified 4000 times, turned 10 degrees", 30, 20, 10, 4000},
        {"screen-aligned, 100 times the screen", 100000, 80000, 0, 1},
    };
    for (const GiantCase& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        FarSheet sheet;
        ASSERT_NE(sheet.atlas, nullptr);
        UiScene s = UiScene::Make();
        UISprite* sp = FarSprite(s, sheet.atlas, c.width, c.height);
        sp->GetGameObject()->GetTransform().SetLocalRotationDeg(c.angleDeg);
        sp->GetGameObject()->GetTransform().SetLocalScale({c.scale, c.scale, 1});
        PixelProbe p;
        ASSERT_TRUE(p.Capture());
        // Every 16th pixel: red on the left half of the turned rectangle, blue on its right, black
        // outside. Left open: 2 px along the outline, and a texel and a half (magnified) along the
        // middle, where rounding may take either colour.
        const float a = -c.angleDeg * 3.14159265f / 180, hw = c.width * c.scale / 2, hh = c.height * c.scale / 2;
        const float middle = 2 + 1.5f * c.width * c.scale / 624;
        int wrong = 0;
        for (int y = 0; y < 768; y += 16)
            for (int x = 0; x < 1024; x += 16) {
                const float dx = static_cast<float>(x) - 512, dy = static_cast<float>(y) - 384;
                const float lx = dx * std::cos(a) - dy * std::sin(a), ly = std::fabs(dx * std::sin(a) + dy * std::cos(a));
                if (std::fabs(lx) < hw - 2 && ly < hh - 2) {
                    if (lx < -middle) wrong += !p.At(x, y).Near(kRedPx, 12);
                    if (lx > middle) wrong += !p.At(x, y).Near(kBluePx, 12);
                } else if (std::fabs(lx) > hw + 2 || ly > hh + 2) {
                    wrong += !p.At(x, y).Near(kBlackPx, 12);
                }
            }
        EXPECT_EQ(wrong, 0) << "pixels off their shape; centre " << p.At(512, 384).Str();
    }
}

TEST(DrawBatch, HugeParticlesCoverTheScreenWithTheirPicture) {
    struct ParticleCase {
        const char* name;
        float startSize, endSizeScale;
    };
    for (const ParticleCase& c : {ParticleCase{"endSizeScale 100", 0.2f, 100}, ParticleCase{"startSize 50", 50, 1}}) {
        SCOPED_TRACE(c.name);
        Harness h;
        FarSheet sheet;
        ASSERT_NE(sheet.atlas, nullptr);
        SceneObject* camObj = World::Get().CreateObject("Camera");
        auto* cam = camObj->AddComponent<Camera>();
        cam->backgroundColor = Color::Black();
        cam->orthographicSize = 1;  // two world units from the bottom of the screen to the top
        SceneObject* fx = World::Get().CreateObject("fx");
        auto* ps = fx->AddComponent<ParticleSystem>();
        ps->atlas = AtlasRef(sheet.atlas);
        ps->spriteName = "far";
        ps->startSize = c.startSize;
        ps->endSizeScale = c.endSizeScale;
        ps->startSpeed = 0;
        ps->startLifetime = 2;
        ps->startRotationRange = 45;
        ps->angularVelocityDeg = 30;
        ps->fadeOut = false;
        ps->emissionRate = 0;
        ps->Emit(3);
        h.RunFor(1.0);  // halfway through their lives: 50 times their start size
        PixelProbe p;
        ASSERT_TRUE(p.Capture());
        int wrong = 0;  // neither half of the picture: grey of the sheet, black, or other memory
        for (int y = 0; y < 768; y += 4)
            for (int x = 0; x < 1024; x += 4) wrong += !p.At(x, y).Near(kRedPx, 12) && !p.At(x, y).Near(kBluePx, 12);
        EXPECT_EQ(wrong, 0) << "centre " << p.At(512, 384).Str();
    }
}

TEST(DrawBatch, TransformsThatAreNotFiniteDrawNothingAndHarmNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Bad {
        const char* name;
        Vec3 position, scale;
        float angleDeg;
    };
    const Bad cases[] = {
        {"NaN position", {nan, 0, 0}, {1, 1, 1}, 0},
        {"NaN rotation", {0, 0, 0}, {1, 1, 1}, nan},
        {"infinite scale, turned", {0, 0, 0}, {inf, 2, 1}, 30},
        {"far beyond float pixels", {3e38f, -3e38f, 0}, {1e30f, 1e30f, 1}, 45},
        {"zero scale", {0, 0, 0}, {0, 0, 1}, 0},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        FarSheet sheet;
        ASSERT_NE(sheet.atlas, nullptr);
        UiScene s = UiScene::Make();
        // A healthy sprite drawn before and one after the broken one, in one batch.
        s.Sprite("before", {-300, 0}, 100, 100, Color{0, 1, 0, 1}, 0);
        UISprite* bad = FarSprite(s, sheet.atlas, 400, 400);
        bad->depth = 1;
        bad->GetGameObject()->GetTransform().SetLocalPosition(c.position);
        bad->GetGameObject()->GetTransform().SetLocalScale(c.scale);
        bad->GetGameObject()->GetTransform().SetLocalRotationDeg(c.angleDeg);
        s.Sprite("after", {300, 0}, 100, 100, Color{0, 1, 0, 1}, 2);
        PixelProbe p;
        ASSERT_TRUE(p.Capture());
        EXPECT_TRUE(p.At(512 - 300, 384).Near(kGreenPx)) << p.At(512 - 300, 384).Str();
        EXPECT_TRUE(p.At(512 + 300, 384).Near(kGreenPx)) << p.At(512 + 300, 384).Str();
        int shown = 0;  // pixels off black outside the two healthy sprites
        for (int y = 0; y < 768; y += 2)
            for (int x = 0; x < 1024; x += 2) {
                const bool healthy = std::abs(y - 384) < 52 && (std::abs(x - 212) < 52 || std::abs(x - 812) < 52);
                shown += !healthy && !p.At(x, y).Near(kBlackPx);
            }
        EXPECT_EQ(shown, 0) << "nothing of the broken sprite shows";
    }
}

}  // namespace
}  // namespace wr::test

namespace wr::test {
namespace {

// The batch itself, fed corners no transform should make: what is finite is drawn, the rest not.
TEST(DrawBatch, CornersThatAreNotFiniteLoseOnlyTheirOwnTriangles) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (float bad : {nan, inf, -inf, 3e38f}) {
        SCOPED_TRACE(bad);
        Harness h;
        FarSheet sheet;
        ASSERT_NE(sheet.atlas, nullptr);
        SDL_Renderer* r = Engine::Get().Renderer();
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        // A square from (312, 184) to (712, 584) in renderer pixels, y down; the red half of the
        // sprite on both triangles. Corner 1 (top right) goes bad, in x and in y.
        const float u0 = 1408.0f / 2048, u1 = 1700.0f / 2048, v0 = 568.0f / 1024, v1 = 1000.0f / 1024;
        SDL_Vertex q[4] = {{{312, 184}, {255, 255, 255, 255}, {u0, v0}},
                           {{bad, bad}, {255, 255, 255, 255}, {u1, v0}},
                           {{712, 584}, {255, 255, 255, 255}, {u1, v1}},
                           {{312, 584}, {255, 255, 255, 255}, {u0, v1}}};
        DrawBatch batch;
        batch.Begin(r);
        batch.AddQuad(sheet.atlas->texture.get(), BlendMode::Alpha, q);
        batch.End();
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch), 0);
        auto px = [&](int x, int y) { return static_cast<const uint32_t*>(shot->pixels)[y * (shot->pitch / 4) + x] & 0xffffff; };
        int wrong = 0;
        for (int y = 0; y < 768; y += 4)
            for (int x = 0; x < 1024; x += 4) {
                // Triangle 0-2-3 (below the diagonal from the top left to the bottom right) stays.
                const bool kept = x > 314 && x < 710 && y < 582 && (y - 184) > (x - 312) + 3;
                const bool off = x < 310 || x > 714 || y < 182 || y > 586 || (y - 184) < (x - 312) - 3;
                if (kept) wrong += px(x, y) != 0xff0000;
                if (off) wrong += px(x, y) != 0;
            }
        SDL_FreeSurface(shot);
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
}  // namespace wr::test
