// The parent's corner of the real title scene: the face and the three buttons where a child's
// play does not reach them, each page closed first by the back key, which then quits.

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#include "game/app/MgrLanguage.h"
#include "game/parent/AppleRateView.h"
#include "game/parent/PrivacyPolicy.h"
#include "game/parent/Rate.h"
#include "tests/game/parent/ParentScene.h"
#include "tests/support/Process.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <cstdio>
#include <string>

namespace wr {
namespace {

using test::Harness;
using test::HarnessConfig;
using test::InputDriver;
using test::ParentScene;

TEST(TitleCorner, ThePagesOpenOverTheTitleAndTheBackKeyClosesThemBeforeItQuits) {
    HarnessConfig cfg;
    cfg.sets = {{"_ExportModel", "Debug"}};
    Harness h(cfg);
    InputDriver input(h);
    App::Language()->SetLanguage(LanguageType::English);
    SceneManager::LoadScene("title");
    h.RunFor(1.5);

    auto* face = World::Get().FindObjectOfType<AppleRateView>();
    ASSERT_NE(face, nullptr) << "the face shows on the Google channel";
    const Vec2 faceAt = ParentScene::At(face->_SkeAni->GetGameObject());
    EXPECT_GT(faceAt.x, 1024 * 0.75f);
    EXPECT_GT(faceAt.y, 768 * 0.6f) << "in the top-right corner, away from the play button";

    SceneObject* corner = World::Get().Find("UI Root/ParentCorner");
    ASSERT_NE(corner, nullptr);
    auto* privacy = corner->GetComponentInChildren<PageButton>();
    ASSERT_NE(privacy, nullptr);
    input.Tap(ParentScene::At(privacy->_English.Get()));
    auto* page = World::Get().FindObjectOfType<PrivacyPolicy>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetName(), "privacy_english");
    Ref<SceneObject> open(page->GetGameObject());

    input.Back();
    EXPECT_FALSE(open) << "the page goes first";
    EXPECT_FALSE(Platform::QuitRequested());
    input.Back();
    EXPECT_TRUE(Platform::QuitRequested()) << "then the title quits";
    Platform::ClearQuit();
}

TEST(TitleCorner, TheRateButtonOpensTheGateAndNoAddressLeavesUntilTheRightAnswer) {
    HarnessConfig cfg;
    cfg.sets = {{"_ExportModel", "Debug"}};
    Harness h(cfg);
    InputDriver input(h);
    SceneManager::LoadScene("title");
    h.RunFor(1.5);
    auto* rate = World::Get().FindObjectOfType<Rate>();
    ASSERT_NE(rate, nullptr);
    SetTraceEnabled(true);
    testing::internal::CaptureStdout();
    input.Tap(ParentScene::At(rate->OK.Get()));
    NumLockView* gate = ParentScene::OpenGate();
    ASSERT_NE(gate, nullptr);
    h.RunFor(0.3);
    const int wrong = (gate->CorrectIndex() + 1) % NumLockView::kAnswerCount;
    input.Tap(ParentScene::At(gate->_Anses[static_cast<size_t>(wrong)].Get()));
    h.RunFor(1);
    EXPECT_EQ(h.CountLog("open url:"), 0);
    std::fflush(stdout);
    const std::string beforeAnswer = testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    input.Tap(ParentScene::At(gate->_Anses[static_cast<size_t>(gate->CorrectIndex())].Get()));
    h.RunFor(0.7);
    std::fflush(stdout);
    const std::string afterAnswer = testing::internal::GetCapturedStdout();
    SetTraceEnabled(false);
    EXPECT_EQ(h.CountLog("open url:"), 1);
    EXPECT_EQ(Platform::LastOpenedURL(), App::Instance()->_RateUrlGoogleFree);

    // The trace tells the same story: the gate opens, no address leaves until the right answer.
    EXPECT_NE(beforeAnswer.find("[trace] view open Lock/NumLockView at "), std::string::npos) << beforeAnswer;
    EXPECT_EQ(beforeAnswer.find("url open"), std::string::npos) << beforeAnswer;
    const size_t url = afterAnswer.find("[trace] url open " + App::Instance()->_RateUrlGoogleFree + " at ");
    const size_t closed = afterAnswer.find("[trace] view closed Lock/NumLockView at ");
    EXPECT_NE(url, std::string::npos) << afterAnswer;
    EXPECT_NE(closed, std::string::npos) << afterAnswer;
    EXPECT_LT(url, closed) << "the address opens before the gate goes";
}

TEST(TitleCorner, ThroughAnInputFileTheAddressLeavesOnlyHalfASecondAfterTheRightAnswer) {
    // The rate button, then each answer in turn (with this seed the right one comes last) (by window pixel: after the right one
    // the gate is gone and the later taps land on the title, the middle one last as it is the play button).
    const std::string dir = test::MakeTempDir("wr-input");
    const std::string file = dir + "/rate.txt";
    std::ofstream(file) << "2 tap @\"UI Root/ParentCorner/RateButton\"\n"
                           "3 tap 312 534\n"
                           "4 tap 712 534\n"
                           "5 tap 512 534\n";
    const test::ProcessResult r =
        test::RunGame({"--trace", "--seed", "5", "--scene", "title", "--input", file, "--seconds", "7"});
    std::filesystem::remove_all(dir);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto timeOf = [&](const std::string& line) {
        const size_t at = r.output.find("[trace] " + line + " at ");
        return at == std::string::npos ? -1.0 : std::stod(r.output.substr(at + line.size() + 12));
    };
    const double opened = timeOf("view open Lock/NumLockView");
    const double left =
        timeOf("url open " + std::string("https://play.google.com/store/apps/details?id=com.quorvale.wrenchroll"));
    ASSERT_GT(opened, 1.9) << r.output;
    ASSERT_GT(left, opened) << r.output;
    EXPECT_EQ(r.CountLines("url open"), 1) << r.output;
    // Half a second after one of the three answer taps, never before the first.
    const double sinceTap = left - std::floor(left);
    EXPECT_GE(left, 3.5 - 0.05);
    EXPECT_NEAR(sinceTap, 0.5, 0.06) << r.output;
    EXPECT_GT(timeOf("view closed Lock/NumLockView"), left) << "the gate stays until the right answer";
}

}  // namespace
}  // namespace wr
