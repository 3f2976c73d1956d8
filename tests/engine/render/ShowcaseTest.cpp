// The showcase scene: it loads without a complaint, its physics settles, and the game's own
// --screenshot option writes what it shows headless.

#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISprite.h"
#include "tests/support/Harness.h"
#include "tests/support/InputDriver.h"
#include "tests/support/PixelProbe.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace wr::test {
namespace {

TEST(Showcase, LoadsCleanlyAndItsPiecesWork) {
    Harness h;
    SceneManager::LoadScene("showcase");
    h.RunFor(1.5);
    for (const auto& e : h.Logs()) EXPECT_EQ(e.level, LogLevel::Info) << e.text;
    // The crate has fallen onto the slope and stays there; the cart stands on its wheels.
    SceneObject* crate = World::Get().Find("Crate");
    SceneObject* cart = World::Get().Find("Cart");
    ASSERT_TRUE(crate && cart);
    EXPECT_LT(crate->GetTransform().GetPosition().y, 0.0f);
    EXPECT_GT(crate->GetTransform().GetPosition().y, -0.3f);
    // Wheel centres rest 0.058 above the ground at -0.72; the body rides on its springs above them.
    EXPECT_GT(cart->GetTransform().GetPosition().y, -0.66f);
    EXPECT_LT(cart->GetTransform().GetPosition().y, -0.56f);
    // The wrench follows a drag.
    SceneObject* wrench = World::Get().Find("Wrench");
    ASSERT_TRUE(wrench);
    InputDriver in(h);
    const Vec2 at = InputDriver::ScreenOf(wrench->GetTransform().GetPosition().GetXY(), UICamera::GetList().front()->GetCamera());
    const Vec3 before = wrench->GetTransform().GetLocalPosition();
    in.Drag(at, at + Vec2{-120, -60}, 6);
    EXPECT_NEAR(wrench->GetTransform().GetLocalPosition().x - before.x, -120, 1);
    EXPECT_NEAR(wrench->GetTransform().GetLocalPosition().y - before.y, -60, 1);
    // The strip of badges scrolls sideways inside its clip and stays within its ends.
    auto* strip = World::Get().Find("Strip")->GetComponent<UIScrollView>();
    ASSERT_TRUE(strip);
    const Vec2 s0 = InputDriver::ScreenOf(World::Get().Find("Badge1")->GetTransform().GetPosition().GetXY(),
                                          UICamera::GetList().front()->GetCamera());
    in.Drag(s0, s0 + Vec2{-300, 0}, 6);
    h.RunFor(1.0);
    // 300 px and the momentum after it reach the far end: 7 badges of 766 units in a 406-unit clip.
    EXPECT_GT(strip->GetPanel()->clipOffset.x, 300);
    EXPECT_LT(strip->GetPanel()->clipOffset.x, 360.01f);
    EXPECT_NEAR(strip->RestrictOffset().x, 0, 0.01f);
}

TEST(Showcase, ScreenshotFromTheCommandLine) {
    const std::string dir = MakeTempDir("wr-shot");
    const std::string png = dir + "/showcase.png";
    const std::string cmd = std::string(WR_GAME_EXE) + " --headless --scene showcase --frames 30 --data-dir " + dir +
                            " --resources " + WR_RESOURCES_DIR + " --streaming " + WR_STREAMING_DIR + " --screenshot " + png +
                            " > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    SDL_Surface* s = IMG_Load(png.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 1024);
    EXPECT_EQ(s->h, 768);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    auto px = [&](int x, int y) { return static_cast<const uint32_t*>(argb->pixels)[y * (argb->pitch / 4) + x] & 0xFFFFFF; };
    EXPECT_EQ(px(1000, 20), 0x9fdcf7u) << "the level camera's sky";
    EXPECT_NE(px(250, 400), 0x9fdcf7u) << "the widget card over it";
    SDL_FreeSurface(argb);
    SDL_FreeSurface(s);
    std::system(("rm -rf " + dir).c_str());
}

}  // namespace
}  // namespace wr::test
