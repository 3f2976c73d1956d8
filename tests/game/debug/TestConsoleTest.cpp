/*
 * Runs the debug console inside the harness and checks when it is created, what its language and
 * skip buttons do, its frame time text and its ImGui panel. Debug turns a mask of supported
 * languages into settings, and Console starts the App with them and looks the console up. Most
 * tests call the button methods directly; only the tap test goes through the input, where the
 * panel and the game's widgets compete for the same touch.
 */
#include "game/debug/TestConsole.h"

#include "engine/app/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UISprite.h"
#include "game/app/App.h"
#include "game/app/MgrLanguage.h"
#include "game/app/MgrLevel.h"
#include "game/debug/DebugGui.h"
#include "game/debug/QuickTest.h"
#include "tests/support/Harness.h"
#include "tests/support/InputDriver.h"
#include "tests/support/UiScene.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

namespace wr {
namespace {

using test::Harness;
using test::HarnessConfig;

// The enumeration value is the bit position, so languages are combined with a bitwise or. It has
// to stay within the bits of int32_t.
constexpr int32_t Bit(LanguageType l) { return int32_t{1} << static_cast<int>(l); }

HarnessConfig Debug(int32_t mask) {
    HarnessConfig cfg;
    // The mask travels as decimal text: with bits 0 and 3 set, for example, the setting reads 9.
    cfg.sets = {
        {"_ExportModel", "Debug"}, {"_DebugConsole", "Debug/TestConsole"}, {"MgrLanguage.selectLanguage", std::to_string(mask)}};
    return cfg;
}

// The frame after App::Instance gives the console time to appear before the search. The result is
// null when none was made, so callers check it first.
TestConsole* Console(Harness& h) {
    App::Instance();
    h.RunFrames(1);
    return World::Get().FindObjectOfType<TestConsole>();
}

TEST(TestConsole, TheDebugModelMakesItFromTheRootsTemplateAndItShowsTheLanguage) {
    Harness h(Debug(Bit(LanguageType::Chinese) | Bit(LanguageType::English)));
    TestConsole* c = Console(h);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->languageText, "简体中文");
    SceneManager::LoadScene("splash");
    h.RunFrames(2);
    EXPECT_EQ(World::Get().FindObjectOfType<TestConsole>(), c) << "survives scene changes";
}

TEST(TestConsole, ATapOnThePanelDoesNotPressTheWidgetBelowIt) {
    Harness h(Debug(Bit(LanguageType::English)));
    ASSERT_NE(Console(h), nullptr);
    test::UiScene ui = test::UiScene::Make();
    UISprite* under = ui.Button("Under", {0, 0}, 1400, 768, Color::White(), 1);  // the whole screen
    int clicks = 0;
    UIEventListener::Get(under->GetGameObject()).onClick = [&](SceneObject*) { ++clicks; };
    h.RunFrames(2);  // the panel has been laid out
    const ImGuiWindow* panel = ImGui::FindWindowByName("Test Console");
    ASSERT_NE(panel, nullptr);
    const ImVec2 mid = panel->Rect().GetCenter();
    test::InputDriver input(h);
    // ImGui gives the panel's rectangle in window coordinates, while the driver taps in screen
    // coordinates, hence the conversion.
    input.Tap(Input::WindowToScreen(mid.x, mid.y));
    EXPECT_EQ(clicks, 0) << "the panel took the tap";
    // The second tap is the control: it shows that the widget does react, so the zero above is due
    // to the panel and not to a dead button.
    input.Tap(Input::WindowToScreen(900, 700));
    EXPECT_EQ(clicks, 1) << "beside the panel the widget is pressed";
}

TEST(TestConsole, ReleaseModelMakesNoConsole) {
    HarnessConfig cfg;
    // The console's template is named here as well, but the debug model is not set, and that alone
    // keeps the console away.
    cfg.sets = {{"_DebugConsole", "Debug/TestConsole"}};
    Harness h(cfg);
    EXPECT_EQ(Console(h), nullptr);
}

TEST(TestConsole, LanguageButtonStepsThroughTheSupportedListAndWraps) {
    Harness h(Debug(Bit(LanguageType::Chinese) | Bit(LanguageType::English) | Bit(LanguageType::Arabic)));
    TestConsole* c = Console(h);
    ASSERT_NE(c, nullptr);
    // The list starts on Chinese, so the third press wraps back to it and the fourth shows that
    // stepping goes on from there.
    const char* expect[] = {"英语", "阿拉伯语", "简体中文", "英语"};
    for (const char* name : expect) {
        c->语言();
        EXPECT_EQ(c->languageText, name);
    }
    EXPECT_EQ(App::Language()->CurrentLanguage(), LanguageType::English);
}

TEST(TestConsole, LanguageButtonFromALanguageOutsideTheListTakesTheSecondEntry) {
    Harness h(Debug(Bit(LanguageType::Chinese) | Bit(LanguageType::Japanese)));
    TestConsole* c = Console(h);
    ASSERT_NE(c, nullptr);
    App::Language()->SetLanguage(LanguageType::Korean);  // unsupported: reads as English, not listed
    // English is not in the list, so the step counts as if it began at the first entry: it lands
    // on Japanese, not on Chinese.
    c->语言();
    EXPECT_EQ(App::Language()->CurrentLanguage(), LanguageType::Japanese);
    EXPECT_EQ(c->languageText, "日语");
}

TEST(TestConsole, SkipRunsTheScenesQuickTestOrSaysThereIsNone) {
    Harness h(Debug(Bit(LanguageType::Chinese)));
    TestConsole* c = Console(h);
    ASSERT_NE(c, nullptr);
    c->跳过();
    EXPECT_EQ(h.CountLog("该场景没有快速测试脚本"), 1);
    EXPECT_FALSE(App::Level()->IsLoading());

    auto* q = World::Get().CreateObject("QuickTest")->AddComponent<QuickTest>();
    q->NextLevel = "splash";
    c->跳过();
    // Only NextLevel was set, so the load type in this line is the default of QuickTest.
    EXPECT_EQ(h.CountLog("quick test:  next level : splash   loadType: LoadingCacheStreamFadeAsync"), 1);
    // No frame has run since the press, so the load has been started but cannot have finished.
    EXPECT_TRUE(App::Level()->IsLoading());
    EXPECT_EQ(App::Level()->TargetScene(), "splash");
}

TEST(QuickTest, DoesNothingInTheReleaseModel) {
    Harness h;
    App::Instance();
    auto* q = World::Get().CreateObject("QuickTest")->AddComponent<QuickTest>();
    q->NextLevel = "splash";
    q->Run();
    // Two frames pass so that a load which only begins later would be noticed too.
    h.RunFrames(2);
    EXPECT_FALSE(App::Level()->IsLoading());
}

TEST(TestConsole, FrameTimeIsSmoothedAndPrintedWithOneDecimal) {
    Harness h(Debug(Bit(LanguageType::Chinese)));
    TestConsole* c = Console(h);
    ASSERT_NE(c, nullptr);
    // The first frame moved the smoothed time a tenth of the way from 0 to 1/60 s.
    EXPECT_EQ(c->fpsText, "1.7 ms (600 fps)");
    // Each frame closes a tenth of the remaining gap. The first gave 1/600 s, shown as 1.7 ms and
    // 600 fps; after 300 more, practically nothing of the gap is left and the text settles at 1/60
    // s.
    h.RunFrames(300);
    EXPECT_EQ(c->fpsText, "16.7 ms (60 fps)");
}

TEST(TestConsole, PanelDrawsWithTheChineseGlyphsItNeeds) {
    Harness h(Debug(Bit(LanguageType::Chinese) | Bit(LanguageType::English)));
    ASSERT_NE(Console(h), nullptr);
    // The triangle count below needs a frame that is really drawn, so one is requested before the
    // frame runs.
    Engine::Get().RequestDraw();
    h.RunFrames(1);
    DebugGui& gui = DebugGui::Instance();
    ASSERT_TRUE(gui.Ready());
    EXPECT_GT(gui.GetLastTriangleCount(), 20);
    // As 32-bit characters each Chinese sign is one element; a plain byte string would be walked
    // in pieces of UTF-8.
    for (char32_t ch : std::u32string(U"跳过语言简体中文英语阿拉伯语"))
        EXPECT_TRUE(gui.HasGlyph(static_cast<unsigned>(ch))) << static_cast<unsigned>(ch);
    // A frame that is not drawn builds the panel without drawing it.
    h.RunFrames(1);
    EXPECT_TRUE(gui.Ready());
}

}  // namespace
}  // namespace wr
