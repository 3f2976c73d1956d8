// The real levels fill less without looking different: the sky covers the view in place of the
// clear, the skylines and clouds draw only their rows that have pixels (the solid ones without
// blending) and none that the ground or a nearer skyline hides.

#include "engine/render/Atlas.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "game/app/GameMain.h"
#include "game/drive/ParallaxLayer.h"
#include "tests/support/Harness.h"
#include "tests/support/PixelProbe.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace wr {
namespace {

// The same picture with nothing known about its pixels: drawn whole, blended, hiding nothing.
std::shared_ptr<Atlas> Plain(const Atlas& a) {
    nlohmann::json sprites = nlohmann::json::object();
    for (const std::string& name : a.Names()) {
        const AtlasSprite* s = a.Find(name);
        sprites[name] = {{"rect", {s->x, s->y, s->w, s->h}}};
    }
    return Atlas::Parse(a.name, nlohmann::json{{"sprites", sprites}}.dump(), a.texture);
}

int Differing(const test::PixelProbe& a, const test::PixelProbe& b) {
    int n = 0;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x) n += !a.At(x, y).Near(b.At(x, y), 0);
    return n;
}

TEST(LevelFill, LeavingOutWhatIsHiddenKeepsEveryLevelsPicture) {
    for (const char* level : {"e_city", "e_dongxue", "e_hill", "e_road"}) {
        SCOPED_TRACE(level);
        test::Harness h;
        ASSERT_TRUE(StartGame(level));
        h.RunFor(1.5);
        RenderSystem& rs = RenderSystem::Instance();
        test::PixelProbe trimmed;
        ASSERT_TRUE(trimmed.Capture());
        const double trimmedFill = rs.LastStats().pixels;

        // Every layer drawn whole from a plain copy of its atlas, nothing left out.
        std::vector<ParallaxLayer*> layers = World::Get().FindObjectsOfType<ParallaxLayer>();
        ASSERT_GE(layers.size(), 3u);
        std::vector<AtlasRef> kept;
        for (ParallaxLayer* l : layers) {
            kept.push_back(l->atlas);
            l->atlas = AtlasRef(Plain(*l->atlas.Get()));
        }
        rs.SetSkipHidden(false);
        test::PixelProbe whole;
        const bool captured = whole.Capture();
        const double wholeFill = rs.LastStats().pixels;
        rs.SetSkipHidden(true);
        for (size_t i = 0; i < layers.size(); ++i) layers[i]->atlas = kept[i];
        ASSERT_TRUE(captured);

        ASSERT_EQ(trimmed.GetWidth(), whole.GetWidth());
        EXPECT_EQ(Differing(trimmed, whole), 0) << "pixels that look different";
        EXPECT_LT(trimmedFill, 0.7 * wholeFill)
            << trimmedFill / (1024.0 * 768) << " screens filled against " << wholeFill / (1024.0 * 768);
    }
}

}  // namespace
}  // namespace wr
