// Widgets drawn headless: sliced and filled sprites, pictures from bytes, labels in two scripts.

#include "engine/platform/Platform.h"
#include "engine/scene/World.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "tests/support/Harness.h"
#include "tests/support/PixelProbe.h"
#include "tests/support/TempResources.h"
#include "tests/support/UiScene.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace wr::test {
namespace {

// Stands for every pixel that no widget covers, so these tests rely on the frame being cleared to
// opaque black before the widgets are drawn.
const Rgba kBlack{0, 0, 0, 255};
const Rgba kWhite{255, 255, 255, 255};

// Turns an offset from the screen centre into a pixel position, with y growing upwards: Px(-193,
// 0) is pixel (319, 384). One design unit equals one pixel only on a 1024 × 768 screen, so a test
// that sets another size has to go through UiScene::Screen instead.
Vec2 Px(float x, float y) { return {512 + x, 384 + y}; }

TEST(Widgets, UIRootScalesDesignHeightToTwoWorldUnits) {
    HarnessConfig cfg;
    cfg.width = 1280;
    cfg.height = 720;
    Harness h(cfg);
    UiScene s = UiScene::Make();
    auto* root = s.root->GetComponent<UIRoot>();
    // 768 design units times 2/768 give the two world units, so the scale depends on the design
    // height and not on the 720 pixels of this screen.
    EXPECT_FLOAT_EQ(s.root->GetTransform().GetLocalScale().x, 2.0f / 768.0f);
    // 768 × 1280 / 720 is about 1365.33 units: on a wide screen the height stays at 768 and the
    // extra room goes to the width.
    EXPECT_NEAR(root->ActiveWidth(), 768.0f * 1280 / 720, 0.01f);
    // 384 design units up from the centre is the top edge of the screen, whatever its size.
    const Vec2 top = s.Screen({0, 384});
    // The centre column of a 1280-wide screen is 640, and the top edge is 720 rather than 0
    // because screen y counts from the bottom.
    EXPECT_NEAR(top.x, 640, 0.01f);
    EXPECT_NEAR(top.y, 720, 0.01f);
}

// Narrower than 4:3 the root keeps the 1024-unit design width on screen instead of the height.
TEST(Widgets, UIRootFitsTheDesignWidthOnScreensNarrowerThanFourByThree) {
    struct Screen {
        int w, h;
        float activeHeight;  // design units from the bottom to the top
    };
    // At 600 × 1000 the 1024 units fill the width and the height grows to about 1706.67; at 768 ×
    // 1024 it grows to about 1365.33. 1024 × 768 is the limit where both rules give 768, and 1280
    // × 720 lies on the wide side, where the height is kept.
    for (const Screen& c : {Screen{600, 1000, 1024.0f * 1000 / 600}, Screen{768, 1024, 1024.0f * 1024 / 768},
                            Screen{1024, 768, 768}, Screen{1280, 720, 768}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        HarnessConfig cfg;
        cfg.width = c.w;
        cfg.height = c.h;
        Harness h(cfg);
        UiScene s = UiScene::Make();
        auto* root = s.root->GetComponent<UIRoot>();
        EXPECT_NEAR(root->ActiveHeight(), c.activeHeight, 0.01f);
        // The two narrow screens come out at 1024 exactly, so the small allowance is there for
        // float rounding.
        EXPECT_GE(root->ActiveWidth(), 1024 - 0.01f);
        // The left and right ends of a 4:3 layout, 20 units in from its edges, are on screen.
        s.Sprite("left", {-492, 0}, 20, 100, Color{1, 0, 0, 1});
        // Spans 482 to 502 in x, so the probed centre at 492 has 10 units of red on both sides and
        // a rounding of one pixel can't miss it.
        s.Sprite("right", {492, 0}, 20, 100, Color{1, 0, 0, 1});
        PixelProbe p;
        ASSERT_TRUE(p.Capture());
        for (float x : {-492.0f, 492.0f}) {
            // On the 600-wide screen a unit is about 0.586 pixels, which puts the two probes near
            // x 11.7 and 588.3. Had the root kept the height there, a unit would be 1.3 pixels and
            // both would fall off the screen.
            const Vec2 at = s.Screen({x, 0});
            EXPECT_GT(at.x, 0);
            EXPECT_LT(at.x, static_cast<float>(c.w));
            EXPECT_TRUE(p.At(at).Near({255, 0, 0, 255})) << "design x " << x << ": " << p.At(at).Str();
        }
    }
}

TEST(Widgets, SlicedSpriteKeepsItsBorderAndStretchesTheMiddle) {
    Harness h;
    UiScene s = UiScene::Make();
    UISprite* sp = s.Sprite("panel", {0, 0}, 400, 200, Color::White());
    sp->spriteName = "panel";  // 96 px, 32 px border: an 8 px dark outline 4 px in from the edge
    PixelProbe p;
    ASSERT_TRUE(p.Capture());
    // The outline stays 8 px thick at the sides of a 400-wide widget: at 6 px in it is dark,
    // at 20 px in it is the light fill.
    const Rgba outline = p.At(Px(-200 + 7, 0));
    // Twenty pixels in is past the outline, which ends at 12. If the 96 px image were simply
    // stretched to 400, the outline would run from about 17 to 50 px, so this probe would be dark
    // and the one at 7 px would miss it.
    const Rgba fill = p.At(Px(-200 + 20, 0));
    EXPECT_LT(outline.r, 100) << outline.Str();
    EXPECT_GT(fill.r, 200) << fill.Str();
    // The left probe is still inside the fixed 32 px border and the right one, 50 px from its
    // edge, is in the stretched part; equal colours mean no seam shows between the two.
    EXPECT_TRUE(p.At(Px(-200 + 20, 0)).Near(p.At(Px(150, 0)), 2)) << "the stretched middle is one colour";
    // Checked apart from the sides because the height is stretched by another factor: 200 / 96
    // would move the outline to about 8 to 25 px, beyond this probe at 7.
    EXPECT_LT(p.At(Px(0, 100 - 7)).r, 100) << "the top outline keeps its thickness too";
}

// One fill setting with a point that must be white and a point that must be black, so both a fill
// that is too small and one that is too large are caught.
struct FillCase {
    const char* name;
    UIFillDirection dir;
    bool invert;
    float amount;
    Vec2 lit, dark;  // design-unit probes around a 200 × 200 sprite at the centre
};

TEST(Widgets, FilledSpriteShowsItsFillAmount) {
    // The sprite covers -100 to 100 both ways. A vertical quarter therefore ends at y -50, between
    // the probes at -80 and -20. The radial fill starts at the top and runs clockwise, so a
    // quarter is the top-right quadrant, and inverting it runs the other way into the top-left.
    // With nothing filled, the lit probe falls on the reference sprite instead.
    const FillCase cases[] = {
        {"horizontal half from the left", UIFillDirection::Horizontal, false, 0.5f, {-50, 0}, {50, 0}},
        {"horizontal half from the right", UIFillDirection::Horizontal, true, 0.5f, {50, 0}, {-50, 0}},
        {"vertical quarter from the bottom", UIFillDirection::Vertical, false, 0.25f, {0, -80}, {0, -20}},
        {"radial quarter: the top-right quadrant", UIFillDirection::Radial360, false, 0.25f, {50, 50}, {50, -50}},
        {"radial quarter inverted: the top-left", UIFillDirection::Radial360, true, 0.25f, {-50, 50}, {50, 50}},
        {"radial three quarters leave the top-left", UIFillDirection::Radial360, false, 0.75f, {-50, -50}, {-50, 50}},
        {"nothing filled", UIFillDirection::Horizontal, false, 0, {-150, 0}, {-90, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        UiScene s = UiScene::Make();
        // Covers x -170 to -130, clear of the filled sprite's left edge at -100. It gives the
        // empty case something white to find, so a frame with no drawing at all can't pass for an
        // empty fill.
        s.Sprite("reference", {-150, 0}, 40, 40, Color::White());  // proves the frame drew
        UISprite* sp = s.Sprite("fill", {0, 0}, 200, 200, Color::White());
        sp->type = UISpriteType::Filled;
        sp->fillDirection = c.dir;
        sp->invert = c.invert;
        sp->fillAmount = c.amount;
        PixelProbe p;
        ASSERT_TRUE(p.Capture());
        EXPECT_TRUE(p.At(Px(c.lit.x, c.lit.y)).Near(kWhite)) << p.At(Px(c.lit.x, c.lit.y)).Str();
        EXPECT_TRUE(p.At(Px(c.dark.x, c.dark.y)).Near(kBlack)) << p.At(Px(c.dark.x, c.dark.y)).Str();
    }
}

TEST(Widgets, MakePixelPerfectTakesTheImageSize) {
    Harness h;
    UiScene s = UiScene::Make();
    // Begins at 5 × 5 so that the 32 × 32 expected below can only come from the image.
    UISprite* sp = s.Sprite("dot", {0, 0}, 5, 5, Color::White());
    sp->spriteName = "dot";
    sp->MakePixelPerfect();
    EXPECT_EQ(sp->width, 32);
    EXPECT_EQ(sp->height, 32);
    // An unknown name is refused with false and a log line that names it, and the sprite in use
    // stays set, so a wrong name doesn't blank the widget.
    EXPECT_FALSE(sp->SetSprite("no_such_sprite"));
    EXPECT_EQ(sp->spriteName, "dot");
    EXPECT_GE(h.CountLog("no_such_sprite"), 1);
}

// Makes a one-colour PNG and returns its encoded bytes, standing in for a download. The colour is
// given as alpha, red, green, blue: 0xFF00C000 is opaque with green at 192. The result is empty if
// the file can't be opened again.
std::string PngBytes(int w, int h, uint32_t argb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // SDL_FillRect wants a pixel value in the surface's own format; the surface is ARGB8888, so
    // the argument can be passed on without mapping.
    SDL_FillRect(s, nullptr, argb);
    std::string out;
    // Through a file of the test's data folder: saving to memory needs a buffer of known size.
    const std::string path = Platform::GetPersistentDataPath() + "/p.png";
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    FILE* f = std::fopen(path.c_str(), "rb");
    // Read block by block until fread returns 0. The append below takes a byte count, which
    // matters because PNG data contains zero bytes that would end a C string.
    char buf[4096];
    size_t n;
    while (f && (n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    if (f) std::fclose(f);
    return out;
}

TEST(Widgets, TextureFromDownloadedBytes) {
    Harness h;
    UiScene s = UiScene::Make();
    SceneObject* o = World::Get().CreateObject("Poster", &s.root->GetTransform());
    auto* tex = o->AddComponent<UITexture>();
    // The sides differ, 30 and 20, so that a swapped width and height would show in the sizes
    // checked next.
    ASSERT_TRUE(tex->LoadFromBytes(PngBytes(30, 20, 0xFF00C000), "poster.png"));
    tex->MakePixelPerfect();
    EXPECT_EQ(tex->width, 30);
    EXPECT_EQ(tex->height, 20);
    // Bad bytes keep the old picture and say so.
    EXPECT_FALSE(tex->LoadFromBytes("<html>not found</html>", "broken.png"));
    EXPECT_GE(h.CountLog("broken.png"), 1);
    // The picture is drawn only after the failed load, so the green found below is the proof that
    // the old image was kept. At 100 × 100 the widget reaches 50 units from the centre: (40, 40)
    // is inside and (60, 0) is outside.
    tex->SetDimensions(100, 100);
    PixelProbe p;
    ASSERT_TRUE(p.Capture());
    EXPECT_TRUE(p.At(Px(40, 40)).Near({0, 192, 0, 255})) << p.At(Px(40, 40)).Str();
    EXPECT_TRUE(p.At(Px(60, 0)).Near(kBlack));
}

TEST(Widgets, LabelDrawsChineseAndLatinGlyphs) {
    Harness h;
    UiScene s = UiScene::Make();
    // Builds a label directly under the root, at a height of its own so that the boxes counted
    // later don't overlap. The widths are read before any frame is captured, so SetText has to lay
    // the text out at once.
    auto make = [&](const std::string& name, const std::string& text, float y) {
        SceneObject* o = World::Get().CreateObject(name, &s.root->GetTransform());
        o->GetTransform().SetLocalPosition({0, y, 0});
        auto* l = o->AddComponent<UILabel>();
        l->fontSize = 40;
        l->SetText(text);
        return l;
    };
    UILabel* cn = make("cn", "你好，世界", 100);
    UILabel* en = make("en", "Hello", -100);
    UILabel* mixed = make("mixed", "Wheel 轮子", -250);
    // ResizeFreely: the widget takes the size of its text; five CJK glyphs are about 5 × 40 wide.
    EXPECT_GT(cn->width, 150);
    // The upper bound catches glyphs that are spaced too far apart, as the lower one catches
    // missing glyphs; five at 40 units make about 200.
    EXPECT_LT(cn->width, 260);
    EXPECT_GT(cn->height, 35);
    EXPECT_GT(mixed->width, en->width);
    PixelProbe p;
    ASSERT_TRUE(p.Capture());
    // Counts the pixels in the label's box that differ from black by more than the tolerance of
    // 40. The local position can be used as design units because the label is a direct child of
    // the root, and the box is taken as centred on it.
    auto inked = [&](UILabel* l) {
        const Vec2 c = s.Screen(l->GetTransform().GetLocalPosition().GetXY());
        const int hw = l->width / 2, hh = l->height / 2;
        return p.CountDifferent(static_cast<int>(c.x) - hw, static_cast<int>(c.y) - hh, static_cast<int>(c.x) + hw,
                                static_cast<int>(c.y) + hh, kBlack, 40);
    };
    EXPECT_GT(inked(cn), 400) << "Chinese glyphs were drawn";
    EXPECT_GT(inked(en), 200);
    EXPECT_GT(inked(mixed), 300);
    EXPECT_EQ(h.CountLog("font"), 0) << "both fonts were found";
}

TEST(Widgets, LabelWrapsShrinksAndSurvivesBadText) {
    Harness h;
    UiScene s = UiScene::Make();
    SceneObject* o = World::Get().CreateObject("label", &s.root->GetTransform());
    auto* l = o->AddComponent<UILabel>();
    l->fontSize = 30;
    // Width is fixed and height follows the text in this mode. Both fields are set before SetText,
    // since the height is read right after it.
    l->overflowMethod = LabelOverflow::ResizeHeight;
    l->width = 200;
    l->SetText("one two three four five six seven eight nine ten");
    EXPECT_EQ(l->width, 200);
    // More than 90 units means the text needed more than three lines' worth of the 30-unit font.
    EXPECT_GT(l->height, 3 * 30) << "wrapped onto several lines";
    l->overflowMethod = LabelOverflow::ShrinkContent;
    l->height = 40;
    // The mode and height were written as plain fields, so the layout is asked for again here. The
    // same text in 200 × 40 no longer fits at size 30, and the font has to shrink until the
    // printed height is within 40.
    l->ProcessText();
    EXPECT_LT(l->GetFinalFontSize(), 30);
    EXPECT_LE(l->GetPrintedSize().y, 40);
    // Broken UTF-8 and an empty text draw without trouble.
    l->SetText(std::string("ab\xff\xfe cd \xe4\xbd"));
    l->SetText("");
    PixelProbe p;
    EXPECT_TRUE(p.Capture());
}

// A truncated copy of a font in Resources/Fonts: the labels still draw, with the system's copy.
TEST(Widgets, ADamagedFontInTheResourcesGivesWayToTheSystemsCopy) {
    // Declared before the Harness that reads from it, so it is destroyed after it.
    TempResources res;
    for (const char* system :
         {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"}) {
        std::ifstream in(system, std::ios::binary);
        ASSERT_TRUE(in) << system << " is part of the build's dependencies";
        // The first 20000 bytes keep the start of the font and lose the rest, so the file is found
        // and opened but fails when it is loaded, which is a different path from a missing font.
        std::string head(20000, '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        // Keeps the system file's own name, so the damaged copy is the one met first in the
        // resources.
        res.Write(std::string("Fonts/") + std::filesystem::path(system).filename().string(), head);
    }
    HarnessConfig cfg;
    cfg.resourcesDir = res.dir;
    Harness h(cfg);
    UiScene s = UiScene::Make();
    auto make = [&](const std::string& text, float y) {
        SceneObject* o = World::Get().CreateObject(text, &s.root->GetTransform());
        o->GetTransform().SetLocalPosition({0, y, 0});
        auto* l = o->AddComponent<UILabel>();
        l->fontSize = 40;
        l->SetText(text);
        return l;
    };
    UILabel* en = make("Hello", 100);
    UILabel* cn = make("你好", -100);
    PixelProbe p;
    ASSERT_TRUE(p.Capture());
    for (UILabel* l : {en, cn}) {
        const Vec2 c = s.Screen(l->GetTransform().GetLocalPosition().GetXY());
        const int hw = l->width / 2, hh = l->height / 2;
        // Both labels must have ink: the Latin and the Chinese text each depend on one of the two
        // damaged fonts, so one fallback working doesn't cover for the other.
        EXPECT_GT(p.CountDifferent(static_cast<int>(c.x) - hw, static_cast<int>(c.y) - hh, static_cast<int>(c.x) + hw,
                                   static_cast<int>(c.y) + hh, kBlack, 40),
                  200)
            << l->text << " was drawn";
    }
    // One line for each of the two files; trying a bad copy again for each glyph or label would
    // raise the count.
    EXPECT_EQ(h.CountLog("does not load"), 2) << "each damaged copy is named once";
    EXPECT_EQ(h.CountLog("not found or unreadable"), 0);
}

}  // namespace
}  // namespace wr::test
