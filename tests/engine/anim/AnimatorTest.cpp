/*
 * Drives Animator through whole frames in a test harness and compares the poses, method calls and
 * log lines that result. Most tests write clips into a temporary folder, point the harness at it
 * and build a small drum object with MakeRig; others load an object from JSON or hand over a clip
 * directly. The expected poses are straight-line interpolations between the clips' keys, so each
 * can be worked out from the elapsed time.
 */
#include "engine/anim/Animator.h"

#include "engine/scene/ObjectLoader.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/UISprite.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace wr {
namespace {

namespace fs = std::filesystem;
using test::Harness;

// The harness advances a sixtieth of a second per frame, so 0.25 s is 15 frames. Rounding keeps a
// product that lands just under a whole number from losing one.
int Frames(double sec) { return static_cast<int>(std::llround(sec * 60)); }

// A resources folder of its own, holding the clips a test writes.
class AnimFolder {
public:
    // Tests declare the folder before the harness, so it is destroyed after it and the files
    // outlast everything that may read them.
    AnimFolder() : m_dir(test::MakeTempDir("wr-anim")) {}
    ~AnimFolder() {
        // The overload taking an error code does not throw on a failed removal, which matters
        // inside a destructor.
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    void Write(const std::string& rel, const std::string& text) const {
        const fs::path p = fs::path(m_dir) / rel;
        // An output stream creates the file but not its parent folders.
        fs::create_directories(p.parent_path());
        // The temporary stream closes at the end of this statement, so the text is written out
        // before a harness is built.
        std::ofstream(p) << text;
    }
    test::HarnessConfig Config() const {
        test::HarnessConfig c;
        c.resourcesDir = m_dir;
        return c;
    }

private:
    std::string m_dir;
};

// Records the calls that clip events make, so that tests can count them and compare their order
// and arguments.
struct Drummer : Component {
    WR_COMPONENT(Drummer, Component)
public:
    std::vector<std::string> beats;
    std::vector<float> volumes;
    int ends = 0;
    void OnBeat(const std::string& side) { beats.push_back(side); }
    void Volume(float v) { volumes.push_back(v); }
    void End() { ++ends; }
};
WR_REGISTER_COMPONENT(Drummer) {
    // Events find a method by the name registered here; the three cover a string argument, a float
    // argument and none.
    t.Message("OnBeat", &Drummer::OnBeat).Message("Volume", &Drummer::Volume).Message("End", &Drummer::End);
}

// A one-second loop that touches each kind of channel, on the object itself and on two children
// named by path. Numeric keys are joined by straight lines, while sprite and active switch at
// their key. The event at 0.25 is listed after the one at 0.5, so the list is not in time order.
const char* kBounce = R"({
  "loop": true, "length": 1,
  "curves": [
    {"property": "position.y", "keys": [[0, 0], [0.5, 40], [1, 0]]},
    {"property": "rotation", "keys": [[0, 0], [1, 90]]},
    {"property": "scale", "keys": [[0, 1], [1, 2]]},
    {"path": "Face", "property": "alpha", "keys": [[0, 1], [1, 0]]},
    {"path": "Face", "property": "sprite", "keys": [[0, "open"], [0.75, "shut"]]},
    {"path": "Spark", "property": "active", "keys": [[0, false], [0.5, true]]}],
  "events": [{"time": 0, "function": "OnBeat", "string": "left"},
             {"time": 0.5, "function": "OnBeat", "string": "right"},
             {"time": 0.25, "function": "Volume", "float": 0.8}]
})";

// States neither loop nor length: it plays once, and its length comes out as 0.5, the time of its
// last key and event.
const char* kWave = R"({"curves": [{"property": "position.x", "keys": [[0, 0], [0.5, 100]]}],
  "events": [{"time": 0.5, "function": "End"}]})";

struct Rig {
    SceneObject* root;
    UISprite* face;
    SceneObject* spark;
    Drummer* drummer;
    Animator* animator;
};

Rig MakeRig() {
    World& w = World::Get();
    Rig r;
    r.root = w.CreateObject("drum");
    r.face = w.CreateObject("Face", &r.root->GetTransform())->AddComponent<UISprite>();
    r.spark = w.CreateObject("Spark", &r.root->GetTransform());
    r.drummer = r.root->AddComponent<Drummer>();
    r.root->SetActive(false);  // set the animator up before it plays
    r.animator = r.root->AddComponent<Animator>();
    // Bounce goes in first and so becomes the default state. A clip called Test/Bounce is read
    // from Animations/Test/Bounce.anim.json.
    for (auto [name, clip] : {std::pair{"Bounce", "Test/Bounce"}, std::pair{"Wave", "Test/Wave"}}) {
        AnimatorState s;
        s.name = name;
        s.clip = clip;
        r.animator->states.push_back(s);
    }
    // Activation starts the default state at once, before any frame has run.
    r.root->SetActive(true);
    return r;
}

TEST(Animator, PlaysEveryChannelOfAClipFromResources) {
    AnimFolder dir;
    dir.Write("Animations/Test/Bounce.anim.json", kBounce);
    dir.Write("Animations/Test/Wave.anim.json", kWave);
    Harness h(dir.Config());
    Rig r = MakeRig();
    EXPECT_EQ(r.animator->CurrentState(), "Bounce");  // the first state is the default
    EXPECT_FALSE(r.spark->IsActiveSelf());            // the first pose shows at once
    // A quarter of the way through: y is half of 40, the rotation a quarter of 90, the scale 1.25
    // and the alpha 0.75.
    h.RunFrames(Frames(0.25));
    const Transform& t = r.root->GetTransform();
    EXPECT_NEAR(t.GetLocalPosition().y, 20, 1e-3);
    EXPECT_NEAR(t.GetLocalRotationDeg(), 22.5f, 1e-3);
    EXPECT_NEAR(t.GetLocalScale().x, 1.25f, 1e-3);
    EXPECT_NEAR(t.GetLocalScale().y, 1.25f, 1e-3);
    EXPECT_FLOAT_EQ(t.GetLocalScale().z, 1);
    EXPECT_NEAR(r.face->alpha, 0.75f, 1e-3);
    EXPECT_EQ(r.face->spriteName, "open");
    EXPECT_FALSE(r.spark->IsActiveSelf());
    // Now at 0.8 s: y has fallen for 0.3 of the 0.5 s from 40 to 0, which leaves 16, and both
    // switching channels have passed their keys.
    h.RunFrames(Frames(0.55));
    EXPECT_NEAR(t.GetLocalPosition().y, 16, 1e-3);
    EXPECT_EQ(r.face->spriteName, "shut");
    EXPECT_TRUE(r.spark->IsActiveSelf());
    h.RunFrames(Frames(0.45));  // 1.25 s: wrapped round
    EXPECT_NEAR(t.GetLocalRotationDeg(), 22.5f, 1e-3);
    EXPECT_EQ(r.face->spriteName, "open");
    EXPECT_FALSE(r.spark->IsActiveSelf());
    EXPECT_TRUE(r.animator->IsPlaying());
    EXPECT_EQ(h.CountLog("animation"), 0);
}

TEST(Animator, EventsCallTheirMethodWithTheirArgumentOncePerPass) {
    AnimFolder dir;
    dir.Write("Animations/Test/Bounce.anim.json", kBounce);
    dir.Write("Animations/Test/Wave.anim.json", kWave);
    Harness h(dir.Config());
    Rig r = MakeRig();
    h.RunFrames(Frames(2.2));  // two whole loops and a bit
    // The event at time 0 fires at the start and on each wrap: left at 0, 1 and 2 s, right at 0.5
    // and 1.5 s. Volume is due at 0.25 and 1.25 s; its third call would come at 2.25 s.
    EXPECT_EQ(r.drummer->beats, (std::vector<std::string>{"left", "right", "left", "right", "left"}));
    ASSERT_EQ(r.drummer->volumes.size(), 2u);
    EXPECT_FLOAT_EQ(r.drummer->volumes[0], 0.8f);

    // A one-shot runs to its end, fires its last event once and holds its pose.
    r.animator->Play("Wave");
    // Twice the clip's length, so a last event that fired again would be counted.
    h.RunFrames(Frames(1));
    EXPECT_EQ(r.drummer->ends, 1);
    EXPECT_FALSE(r.animator->IsPlaying());
    EXPECT_FLOAT_EQ(r.root->GetTransform().GetLocalPosition().x, 100);
    EXPECT_FLOAT_EQ(r.animator->CurrentLength(), 0.5f);
    // Playing it again restarts it.
    r.animator->Play("Wave");
    // Play applies the first pose itself; no frame has run since the call.
    EXPECT_FLOAT_EQ(r.root->GetTransform().GetLocalPosition().x, 0);
    // Exactly the clip's length, which is enough to reach the event on its very end.
    h.RunFrames(Frames(0.5));
    EXPECT_EQ(r.drummer->ends, 2);
}

TEST(Animator, UnscaledTimeAndDisablingAndUnknownNames) {
    AnimFolder dir;
    dir.Write("Animations/Test/Bounce.anim.json", kBounce);
    dir.Write("Animations/Test/Wave.anim.json", kWave);
    Harness h(dir.Config());
    Rig r = MakeRig();
    Time::SetTimeScale(0);
    h.RunFrames(Frames(0.25));
    EXPECT_FLOAT_EQ(r.root->GetTransform().GetLocalPosition().y, 0);  // game time stands still
    r.animator->updateMode = AnimatorUpdateMode::UnscaledTime;
    h.RunFrames(Frames(0.25));
    // The 15 frames at time scale 0 added nothing, so these 15 start from 0 and reach half of 40.
    EXPECT_NEAR(r.root->GetTransform().GetLocalPosition().y, 20, 1e-3);
    Time::SetTimeScale(1);

    // Off freezes the pose; on again restarts the default state.
    r.animator->SetEnabled(false);
    h.RunFrames(Frames(0.2));
    // Had it kept running, the animator would be at 0.45 s and y at 36.
    EXPECT_NEAR(r.root->GetTransform().GetLocalPosition().y, 20, 1e-3);
    r.animator->Play("Wave");  // asked for while off: played when it comes on
    r.animator->SetEnabled(true);
    EXPECT_EQ(r.animator->CurrentState(), "Wave");

    r.animator->Play("Nope");
    // An unknown name is logged and the state that was current stays so.
    EXPECT_EQ(h.CountLog("no state \"Nope\""), 1);
    EXPECT_EQ(r.animator->CurrentState(), "Wave");
}

TEST(Animator, BadOrMissingClipsAreLoggedAndPlayNothing) {
    AnimFolder dir;
    dir.Write("Animations/Test/Broken.anim.json", R"({"curves": [{"property": "colour", "keys": []}]})");
    Harness h(dir.Config());
    // The two ways to write a state: a bare string serves as both name and clip, an object gives
    // each separately. The default state named here overrides the rule that the first one plays.
    const nlohmann::json doc = {{"name", "thing"},
                                {"components",
                                 {{{"type", "Animator"},
                                   {"states", {"Test/Broken", {{"name", "Gone"}, {"clip", "Test/Missing"}}}},
                                   {"defaultState", "Gone"},
                                   {"updateMode", "UnscaledTime"}}}}};
    SceneObject* o = ObjectLoader::Instantiate(doc, "inline");
    ASSERT_NE(o, nullptr);
    auto* a = o->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->updateMode, AnimatorUpdateMode::UnscaledTime);
    ASSERT_EQ(a->states.size(), 2u);
    EXPECT_EQ(a->states[0].name, "Test/Broken");
    // Logged as soon as the object is built, since the default state is the one whose clip is
    // absent.
    EXPECT_EQ(h.CountLog("no clip \"Animations/Test/Missing\""), 1);
    a->Play("Test/Broken");
    EXPECT_EQ(h.CountLog("unknown property \"colour\""), 1);
    h.RunFrames(10);
    EXPECT_FALSE(a->IsPlaying());
    // A state whose clip could not be read has length 0.
    EXPECT_FLOAT_EQ(a->StateLength("Test/Broken"), 0);
}

TEST(Animator, AStateReadFromABundleTakesItsClipFromThatBundle) {
    // The resources folder stays empty, so a lookup there instead of in the bundle would find no
    // clip.
    AnimFolder resources, bundle;
    bundle.Write("Animations/Car/Idle.anim.json", kWave);
    Harness h(resources.Config());
    const DirectorySource source(bundle.Config().resourcesDir);
    const nlohmann::json doc = {{"name", "car"}, {"components", {{{"type", "Animator"}, {"states", {"Car/Idle"}}}}}};
    SceneObject* o = ObjectLoader::Instantiate(doc, "car.prefab.json", nullptr, &source);
    ASSERT_NE(o, nullptr);
    h.RunFrames(Frames(0.5));
    // Reaching the end value proves that the bundle's clip was found and played.
    EXPECT_FLOAT_EQ(o->GetTransform().GetLocalPosition().x, 100);
    EXPECT_EQ(h.CountLog("no clip"), 0);
}

TEST(Animator, AnEventNoComponentAnswersIsLoggedOnce) {
    AnimFolder dir;
    Harness h(dir.Config());
    auto clip = AnimationClip::FromText(
        R"({"loop": true, "length": 0.5, "events": [{"time": 0.1, "function": "Missing"}, {"time": 0.2, "function": "End"}]})",
        "t");
    ASSERT_NE(clip, nullptr);
    SceneObject* o = World::Get().CreateObject("o");
    auto* d = o->AddComponent<Drummer>();
    o->SetActive(false);
    auto* a = o->AddComponent<Animator>();
    // The clip is handed over directly, so this test needs no file in its folder.
    a->AddState("Loop", clip);
    o->SetActive(true);
    h.RunFrames(Frames(1.6));
    // End falls at 0.2, 0.7 and 1.2 s; the fourth would come at 1.7 s.
    EXPECT_EQ(d->ends, 3);
    // The unanswered event came round at least three times in that span, yet it is reported once.
    EXPECT_EQ(h.CountLog("event \"Missing\" has no receiver"), 1);
}

}  // namespace
}  // namespace wr
