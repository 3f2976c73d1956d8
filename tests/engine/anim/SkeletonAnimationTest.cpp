/*
 * Checks SkeletonAnimation's tracks: one-shots, loops, priority between tracks, refused requests
 * and the animation started by configuration. A fixture writes one skeleton file with three
 * animations, builds a face with a nested head and eye, and collects completion callbacks. Tests
 * then set animations, run frames and read the children's transforms.
 */
#include "engine/anim/SkeletonAnimation.h"

#include "engine/scene/World.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace wr {
namespace {

namespace fs = std::filesystem;
using test::Harness;

int Frames(double sec) { return static_cast<int>(std::llround(sec * 60)); }

// The eye is addressed by its whole path below the face. The blink holds scale 3, a value the
// start animation, which goes from 0 to 1, cannot produce, so the scale tells which track won.
const char* kFace = R"({"animations": {
  "playful_start": {"length": 0.8, "curves": [{"path": "Head", "property": "scale", "keys": [[0, 0], [0.8, 1]]}]},
  "playful_idle":  {"length": 1.5, "curves": [{"path": "Head/Eye", "property": "position.y", "keys": [[0, 0], [0.75, 10], [1.5, 0]]}]},
  "blink":         {"length": 0.2, "curves": [{"path": "Head", "property": "scale", "keys": [[0, 3], [0.2, 3]]}]}
}})";

class FaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = test::MakeTempDir("wr-skel");
        fs::create_directories(fs::path(m_dir) / "Animations/Rate");
        std::ofstream(fs::path(m_dir) / "Animations/Rate/Face.skel.json") << kFace;
        test::HarnessConfig c;
        c.resourcesDir = m_dir;
        // Built after the skeleton file is written and before any object is created in the world.
        h = std::make_unique<Harness>(c);
        World& w = World::Get();
        face = w.CreateObject("face");
        head = w.CreateObject("Head", &face->GetTransform());
        eye = w.CreateObject("Eye", &head->GetTransform());
        skel = face->AddComponent<SkeletonAnimation>();
        skel->skeletonDataAsset = "Rate/Face";
        // Track and name are joined into one string: playful_start ending on track 0 is recorded
        // as 0playful_start.
        skel->onComplete = [this](int track, const std::string& name) { completes.push_back(std::to_string(track) + name); };
    }
    void TearDown() override {
        // The harness goes first, while the folder it was given still exists.
        h.reset();
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    std::string m_dir;
    std::unique_ptr<Harness> h;
    SceneObject* face = nullptr;
    SceneObject* head = nullptr;
    SceneObject* eye = nullptr;
    SkeletonAnimation* skel = nullptr;
    std::vector<std::string> completes;
};

TEST_F(FaceTest, DurationOfTheCurrentAnimationAndAOneShotHoldsItsEnd) {
    // An empty track answers with duration 0 and an empty name.
    EXPECT_FLOAT_EQ(skel->CurrentDuration(0), 0);
    EXPECT_EQ(skel->CurrentAnimation(0), "");
    ASSERT_TRUE(skel->SetAnimation(0, "playful_start", false));
    EXPECT_EQ(skel->CurrentAnimation(0), "playful_start");
    EXPECT_FLOAT_EQ(skel->CurrentDuration(0), 0.8f);
    h->RunFrames(Frames(0.4));
    // Half of the 0.8 s has passed, so the scale is half way from 0 to 1.
    EXPECT_NEAR(head->GetTransform().GetLocalScale().x, 0.5f, 1e-3);
    h->RunFrames(Frames(1));
    EXPECT_FLOAT_EQ(head->GetTransform().GetLocalScale().x, 1);
    EXPECT_TRUE(skel->IsComplete(0));
    // At 1.4 s the animation is well past its end, yet its completion was reported once.
    EXPECT_EQ(completes, std::vector<std::string>{"0playful_start"});
    EXPECT_FLOAT_EQ(skel->AnimationDuration("playful_idle"), 1.5f);
    EXPECT_EQ(skel->AnimationNames().size(), 3u);
}

TEST_F(FaceTest, ALoopCompletesEveryCycleAndAHigherTrackWins) {
    ASSERT_TRUE(skel->SetAnimation(0, "playful_idle", true));
    EXPECT_FLOAT_EQ(skel->CurrentDuration(0), 1.5f);
    // 3.75 s is 2 * 1.5 + 0.75, which puts the eye at its peak of 10.
    h->RunFrames(Frames(3.75));  // two cycles and half of the third
    EXPECT_NEAR(eye->GetTransform().GetLocalPosition().y, 10, 1e-2);
    EXPECT_EQ(completes, (std::vector<std::string>{"0playful_idle", "0playful_idle"}));
    // A looping track reports each cycle through the callback but does not count as complete.
    EXPECT_FALSE(skel->IsComplete(0));

    ASSERT_TRUE(skel->SetAnimation(0, "playful_start", true));
    ASSERT_TRUE(skel->SetAnimation(1, "blink", false));
    h->RunFrames(Frames(0.1));
    // Track 0 alone would give 0.1 / 0.8 = 0.125 here.
    EXPECT_FLOAT_EQ(head->GetTransform().GetLocalScale().x, 3);  // track 1 over track 0
    EXPECT_FLOAT_EQ(skel->CurrentDuration(1), 0.2f);
    skel->ClearTrack(1);
    h->RunFrames(1);
    // With the upper track cleared, one frame is enough for track 0 to show again.
    EXPECT_LT(head->GetTransform().GetLocalScale().x, 1);
    EXPECT_EQ(skel->CurrentAnimation(1), "");
}

TEST_F(FaceTest, UnknownAnimationsAndMissingDataAreLoggedAndChangeNothing) {
    ASSERT_TRUE(skel->SetAnimation(0, "playful_idle", true));
    EXPECT_FALSE(skel->SetAnimation(0, "1_common_pause", false));
    EXPECT_EQ(h->CountLog("no animation \"1_common_pause\""), 1);
    EXPECT_EQ(skel->CurrentAnimation(0), "playful_idle");
    // A negative track number is refused even for an animation that exists.
    EXPECT_FALSE(skel->SetAnimation(-1, "blink", false));

    auto* lost = World::Get().CreateObject("lost")->AddComponent<SkeletonAnimation>();
    lost->skeletonDataAsset = "Rate/Nowhere";
    EXPECT_FALSE(lost->SetAnimation(0, "blink", false));
    EXPECT_FLOAT_EQ(lost->CurrentDuration(0), 0);
    // Both calls above needed the absent data, but it is logged once.
    EXPECT_EQ(h->CountLog("no skeleton \"Animations/Rate/Nowhere\""), 1);
}

TEST_F(FaceTest, StartsItsConfiguredAnimationOnStart) {
    // Inactive while the second component is filled in, so that its start sees the asset and
    // animation name.
    face->SetActive(false);
    auto* other = face->AddComponent<SkeletonAnimation>();
    other->skeletonDataAsset = "Rate/Face";
    other->animationName = "playful_idle";
    other->loop = true;
    face->SetActive(true);
    h->RunFrames(1);
    EXPECT_EQ(other->CurrentAnimation(0), "playful_idle");
    // The fixture's own component has been given no animation in this test, so the movement comes
    // from the new one.
    EXPECT_GT(eye->GetTransform().GetLocalPosition().y, 0);
}

}  // namespace
}  // namespace wr
