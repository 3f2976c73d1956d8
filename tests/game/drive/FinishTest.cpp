// The finish and the celebrations: one cheer, the confetti and its timing (the hill level's
// pieces keep falling), the return to the vehicle row 3 s later, and the 30 falling stars under
// the finished vehicle's button, once.

#include "engine/audio/AudioSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/World.h"
#include "engine/ui/UISprite.h"
#include "game/app/FadeScene.h"
#include "game/app/MgrLevel.h"
#include "game/drive/FallStar.h"
#include "game/drive/FallStarsEffect.h"
#include "game/drive/Target.h"
#include "game/drive/TargetEffect.h"
#include "game/drive/TargetEffectItem.h"
#include "tests/game/drive/DriveScene.h"
#include "tests/support/InputDriver.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

using nlohmann::json;
using test::DriveRun;
using test::DriveSceneSpec;
using test::InputDriver;

// Counts how often a clip was started, so the second pass through the finish can be checked for a
// second cheer.
int Starts(const std::string& clip) { return AudioSystem::Instance().CountEvents(SoundEventKind::Start, "Audios/" + clip); }

// A finish at x in level units. The trigger is 80 wide and, with its offset of 700, reaches from
// the ground up to 1400, so a vehicle can't pass under or over it. The confetti bursts from 110
// above the ground.
json Finish(float x) {
    json confetti = {{"type", "TargetEffect"}, {"TargetEffectItem", "Drive/Confetti"}};
    return json{
        {"name", "Finish"},
        {"position", test::V(x, 0)},
        {"components", json::array({json{{"type", "BoxCollider2D"},
                                         {"isTrigger", true},
                                         {"size", json::array({80, 1400})},
                                         {"offset", json::array({0, 700})}},
                                    json{{"type", "Target"}, {"_LevelName", "e_test"}}})},
        {"children",
         json::array({json{{"name", "Confetti"}, {"position", test::V(0, 110)}, {"components", json::array({confetti})}}})}};
}

TEST(Finish, OneCheerTheConfettiTheFlagAndTheRowAgain3sLater) {
    DriveSceneSpec spec;
    spec.props = json::array({Finish(900)});
    const auto fixture = test::FixtureVehicle();
    DriveRun run(0, spec, &fixture);
    std::vector<std::string> requests;
    // Added once DriveRun has loaded its own scene, so the list holds just the scene loads asked
    // for from here on.
    const int sink = AddTraceSink([&](std::string_view line) {
        if (line.starts_with("load request ")) requests.emplace_back(line);
    });
    Target* target = World::Get().Find("Level/Finish")->GetComponent<Target>();
    InputDriver in(*run.h);
    in.Down(run.BesideCar(300));
    ASSERT_TRUE(run.h->RunUntil([&] { return target->IsReached(); }, 6));
    // The 3 s to the fade are measured from here, so all the driving and waiting below runs inside
    // that time.
    const double reached = Time::GetTime();
    EXPECT_EQ(Starts("cheers"), 1);
    EXPECT_TRUE(App::Data()->EP_EndFlag);
    EXPECT_EQ(run.Car()->Action, CarAction::Arrive);
    // With its trigger off, the finish can't be entered a second time; the drive back and forth
    // below depends on this.
    EXPECT_FALSE(target->GetComponent<Collider2D>()->IsEnabled());
    SceneObject* confetti = World::Get().Find("Level/Finish/Confetti");
    EXPECT_EQ(confetti->GetTransform().GetChildCount(), TargetEffect::kPieces);
    // No time has passed since the burst, so each piece is still at its starting point, 30 above
    // the emitter.
    for (Transform* piece : confetti->GetTransform().GetChildren()) {
        EXPECT_EQ(piece->GetLocalPosition().x, 0);
        EXPECT_EQ(piece->GetLocalPosition().y, 30);
    }
    // Made and thrown inside the finish's trigger event, they fly up and out all the same.
    run.h->RunFor(0.3);
    float highest = 0, widest = 0;
    for (Transform* piece : confetti->GetTransform().GetChildren()) {
        highest = std::max(highest, piece->GetLocalPosition().y);
        widest = std::max(widest, std::fabs(piece->GetLocalPosition().x));
    }
    EXPECT_GT(highest, 200);
    EXPECT_GT(widest, 100);
    // Back through it and forward again: nothing more.
    in.Up(run.BesideCar(300));
    // In level units this is 360 back and then 720 forward, against a trigger 80 wide: the vehicle
    // ends up well past the place where it first touched the finish.
    run.Car()->_Rigidbody->SetPosition(run.Car()->_Rigidbody->GetPosition() - Vec2{1.5f, 0});
    run.h->RunFrames(3);
    run.Car()->_Rigidbody->SetPosition(run.Car()->_Rigidbody->GetPosition() + Vec2{3.0f, 0});
    run.h->RunFrames(3);
    EXPECT_EQ(Starts("cheers"), 1);
    // Still a single request after the second pass; another would load the vehicle row twice.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].starts_with("load request select delay 3 type LoadingCacheStreamFadeAsync")) << requests[0];
    ASSERT_TRUE(run.h->RunUntil([] { return FadeScene::Opacity() > 0; }, 4));
    EXPECT_NEAR(Time::GetTime() - reached, 3, 0.05) << "the screen starts to cover 3 s after the finish";
    ASSERT_TRUE(run.h->RunUntil([] { return SceneManager::ActiveSceneName() == "select"; }, 6));
    RemoveTraceSink(sink);
}

struct ConfettiCase {
    const char* scene;
    bool keepsFalling;
};

class Confetti : public ::testing::TestWithParam<ConfettiCase> {};

// Starts the burst by hand, so neither a drive nor the finish's trigger is involved and the clock
// begins exactly at the burst.
TEST_P(Confetti, PiecesFadeFrom1_8sAndGoAsTheLevelSays) {
    const ConfettiCase& c = GetParam();
    // The level's own name decides: a scene of that name stands in for the real one.
    test::Harness h;
    DriveSceneSpec spec;
    spec.props = json::array({Finish(0)});
    // Declared after the harness and so destroyed before it, the same order DriveRun keeps.
    test::SceneFixtures scenes({{c.scene, test::DriveSceneJson(spec)}});
    SceneManager::LoadScene(c.scene);
    h.RunFrames(2);
    SceneObject* effectObj = World::Get().Find("Level/Finish/Confetti");
    ASSERT_NE(effectObj, nullptr);
    effectObj->GetComponent<TargetEffect>()->BeginTargetEffect();
    const double burst = Time::GetTime();
    // A Ref turns empty when its object is destroyed, which lets alive() count the pieces left;
    // plain pointers would dangle.
    std::vector<Ref<SceneObject>> pieces;
    for (Transform* t : effectObj->GetTransform().GetChildren()) pieces.emplace_back(t->GetGameObject());
    ASSERT_EQ(pieces.size(), 80u);
    auto alive = [&] { return std::count_if(pieces.begin(), pieces.end(), [](const Ref<SceneObject>& p) { return bool(p); }); };
    auto alpha = [](const Ref<SceneObject>& p) { return p->GetComponent<UISprite>()->GetFinalAlpha(); };
    // 1.75 s is just short of the fade's start. The next 0.25 s brings the clock to 2.0 s, where
    // some pieces must be visibly fainter.
    h.RunFor(1.75);
    for (const auto& p : pieces) ASSERT_TRUE(p && alpha(p) > 0.99f) << "no piece fades before 1.8 s";
    h.RunFor(0.25);
    int fading = 0;
    for (const auto& p : pieces)
        if (p && alpha(p) < 0.9f) ++fading;
    EXPECT_GT(fading, 0);
    // At 2.0 s no piece has been removed yet in this kind of level, so each Ref can be used
    // without a check.
    if (c.keepsFalling) {
        // Removed 2 s after the 0.3 s mark, wherever they are; none stopped on the way.
        for (const auto& p : pieces) EXPECT_FALSE(p->GetComponent<TargetEffectItem>()->IsStopped());
        h.RunUntil([&] { return alive() == 0; }, 1);
        EXPECT_NEAR(Time::GetTime() - burst, 2.3, 0.05);
    } else {
        // Each stops once it has fallen below -110 and goes 2 s after that.
        int stopped = 0;
        // The emitter stands 110 above the finish, so a local height of -110 is the level's ground
        // line. Pieces get there at different times, which is why it is enough that some have
        // stopped by now.
        for (const auto& p : pieces)
            if (p && p->GetComponent<TargetEffectItem>()->IsStopped()) {
                ++stopped;
                EXPECT_LT(p->GetTransform().GetLocalPosition().y, TargetEffectItem::kStopBelowY);
            }
        EXPECT_GT(stopped, 0);
        EXPECT_GT(alive(), 0) << "still there at 2.3 s";
        // Now at 2.4 s, when the other kind of level would have none left. Here a piece's 2 s
        // begin when it stops, so the last ones go later, within the 6 s allowed.
        h.RunFor(0.4);
        EXPECT_GT(alive(), 0);
        h.RunUntil([&] { return alive() == 0; }, 6);
        EXPECT_EQ(alive(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, Confetti, ::testing::Values(ConfettiCase{"e_hill", true}, ConfettiCase{"e_city", false}),
                         [](const auto& i) { return std::string(i.param.scene); });

// The settings put the app in the state a finished drive leaves behind, vehicle 5 with the end
// flag up, so no level has to be driven.
TEST(Celebration, ThirtyStarsFallUnderTheFinishedVehiclesButtonOnlyAndOnlyOnce) {
    test::HarnessConfig cfg;
    cfg.sets = {{"MgrData.CurrentCar", "5"}, {"MgrData.EP_EndFlag", "true"}};
    test::Harness h(cfg);
    SceneManager::LoadScene("select");
    h.RunFrames(3);
    const std::vector<FallStarsEffect*> effects = World::Get().FindObjectsOfType<FallStarsEffect>();
    ASSERT_EQ(effects.size(), 18u);
    // Looks before the burst at 0.3 s: the 30 stars must already exist, under Car5, with none
    // under the other 17 buttons.
    h.RunFor(0.2);
    for (size_t i = 0; i < effects.size(); ++i) {
        const int stars = static_cast<int>(effects[i]->GetGameObject()->GetComponentsInChildren<FallStar>(true).size());
        EXPECT_EQ(stars, effects[i]->GetGameObject()->GetTransform().GetParent()->GetGameObject()->GetName() == "Car5" ? 30 : 0)
            << effects[i]->GetGameObject()->Path();
    }
    // The flag is cleared as soon as the stars are made, not when they are gone, so leaving the
    // row early can't play them again.
    EXPECT_FALSE(App::Data()->EP_EndFlag) << "used up";
    // Burst at 0.3 s, gone 2 s later.
    h.RunFor(0.3);
    FallStarsEffect* fifth = nullptr;
    for (FallStarsEffect* e : effects)
        if (e->GetGameObject()->GetTransform().GetParent()->GetGameObject()->GetName() == "Car5") fifth = e;
    ASSERT_NE(fifth, nullptr);
    for (FallStar* s : fifth->GetGameObject()->GetComponentsInChildren<FallStar>(true))
        EXPECT_TRUE(s->GetComponent<UISprite>()->IsEnabled());
    // About 2.7 s after the row appeared, past the 2.3 s at which the stars are due to be gone.
    h.RunFor(2.2);
    EXPECT_EQ(fifth->GetGameObject()->GetComponentsInChildren<FallStar>(true).size(), 0u);
    // The next visit of the row plays none.
    SceneManager::LoadScene("select");
    // Longer than the 0.2 s after which the first visit already had its 30 stars, so late ones
    // would be seen. The effects are looked up again because the reload builds new ones.
    h.RunFor(0.5);
    for (FallStarsEffect* e : World::Get().FindObjectsOfType<FallStarsEffect>())
        EXPECT_EQ(e->GetGameObject()->GetComponentsInChildren<FallStar>(true).size(), 0u);
}

TEST(Celebration, APieceWithoutPictureNamesKeepsItsTemplatePicture) {
    test::HarnessConfig cfg;
    cfg.sets = {{"_ExportModel", "Debug"}};
    test::Harness h(cfg);
    SceneObject* o = World::Get().CreateObject("Piece");
    auto* sprite = o->AddComponent<UISprite>();
    sprite->atlas = Atlas::Load("celebrate");
    sprite->spriteName = "fallstar_2";
    auto* star = o->AddComponent<FallStar>();
    // Neither piece has names to choose from: the star's list is emptied here, and the confetti
    // piece below is never given one.
    star->names.clear();
    SceneObject* c = World::Get().CreateObject("Confetti");
    auto* csprite = c->AddComponent<UISprite>();
    csprite->atlas = Atlas::Load("celebrate");
    csprite->spriteName = "confetti_3";
    c->AddComponent<TargetEffectItem>();
    h.RunFrames(2);
    EXPECT_EQ(sprite->spriteName, "fallstar_2");
    EXPECT_EQ(csprite->spriteName, "confetti_3");
    // One notice from each of the two pieces, so neither skips the picture step silently.
    EXPECT_EQ(h.CountLog("no picture names"), 2);
    // With names, the picture is one of them.
    star->names = {"fallstar_0", "fallstar_1"};
    // Called directly because the star has already started and won't choose again by itself. The
    // choice is random, so either name passes.
    ShowRandomPicture(sprite, star->names, o);
    EXPECT_TRUE(sprite->spriteName == "fallstar_0" || sprite->spriteName == "fallstar_1");
}

}  // namespace
}  // namespace wr
