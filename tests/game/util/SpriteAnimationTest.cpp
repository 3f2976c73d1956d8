/*
 * Plays two sprite animators over small generated atlases and checks which sprite name is on
 * screen after a given number of frames. A test first makes a Harness, then an object in the
 * World; where settings matter, the object stays inactive until its fields are filled in, and
 * activating it lets the component wake with them. The Harness then advances time, and the tests
 * read the result from the UISprite (name, alpha, width) and from the animator's own index and
 * playing state. One animator picks its frames from the atlas by name prefix, the other builds
 * names from a format and a counter.
 */
#include "game/util/SpriteAnimation.h"

#include "engine/render/Atlas.h"
#include "engine/render/Texture.h"
#include "engine/scene/World.h"
#include "engine/ui/UISprite.h"
#include "game/util/SpriteAnim.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wr {
namespace {

using test::Harness;

// An atlas of 8x8 frames named as given, side by side on one picture.
std::shared_ptr<Atlas> MakeAtlas(const std::vector<std::string>& names) {
    nlohmann::json j;
    j["image"] = "frames.png";
    j["size"] = {8 * static_cast<int>(names.size()), 8};
    // Frame i starts at x = 8 * i, so the third of four names gets the rectangle {16, 0, 8, 8} in
    // a picture of 32 x 8.
    for (size_t i = 0; i < names.size(); ++i) j["sprites"][names[i]]["rect"] = {8 * static_cast<int>(i), 0, 8, 8};
    auto atlas = Atlas::Parse("frames", j.dump(), Texture::Solid(8 * static_cast<int>(names.size()), 8, 0xffffffff));
    // A failed parse is reported here but does not stop the test: EXPECT lets the function go on
    // and return the null atlas.
    EXPECT_NE(atlas, nullptr);
    return atlas;
}

// Plain pointers into the object that MakeAnim created; the struct owns none of them.
struct Anim {
    SceneObject* obj;
    UISprite* sprite;
    SpriteAnimation* anim;
};

// The component is added to an inactive object so its fields are set before it awakes.
template <class Setup>
Anim MakeAnim(const std::vector<std::string>& frames, Setup setup) {
    SceneObject* o = World::Get().CreateObject("anim");
    o->SetActive(false);
    auto* s = o->AddComponent<UISprite>();
    // The sprite has its atlas before the animator is activated, because the animator finds its
    // frames there.
    s->atlas = AtlasRef(MakeAtlas(frames));
    auto* a = o->AddComponent<SpriteAnimation>();
    setup(*a);
    o->SetActive(true);
    return {o, s, a};
}

// The sprite shown at the end of each frame, for n frames.
std::vector<std::string> Shown(Harness& h, UISprite* s, int n) {
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i) {
        // Time runs before the name is read, so element k is the picture after k + 1 frames, not
        // the one present at the call.
        h.RunFrames(1);
        v.push_back(s->spriteName);
    }
    return v;
}

TEST(SpriteAnimation, FramesAreTheAtlasSpritesWithThePrefixInNameOrder) {
    Harness h;
    // The names are out of order and one has another prefix, so copying the atlas list as it
    // stands would fail the check.
    Anim a = MakeAnim({"run_2", "idle_0", "run_0", "run_1"}, [](SpriteAnimation& s) { s.m_Prefix = "run_"; });
    h.RunFrames(1);
    EXPECT_EQ(a.anim->GetFrames(), (std::vector<std::string>{"run_0", "run_1", "run_2"}));
    // There is one delay per frame, and 0.1 s is what the component fills in when the test leaves
    // the default delay alone.
    EXPECT_EQ(a.anim->m_FixedDeltas, (std::vector<float>{0.1f, 0.1f, 0.1f}));
    EXPECT_EQ(a.sprite->spriteName, "run_0");
    // Changing the prefix rebuilds the list within the call: no frame runs before the next check.
    a.anim->SetPrefix("idle_");
    EXPECT_EQ(a.anim->GetFrames(), (std::vector<std::string>{"idle_0"}));
    a.anim->SetPrefix("");
    EXPECT_EQ(a.anim->GetFrames().size(), 4u);
}

TEST(SpriteAnimation, StepsAfterEachFrameDelayAndLoopsBackToTheStartFrame) {
    Harness h;
    Anim a = MakeAnim({"f0", "f1", "f2"}, [](SpriteAnimation& s) {
        s.m_DefaultDelta = 0.11f;
        s.m_StartFrame = 1;
    });
    // A frame changes on the first frame whose accumulated time passes 0.11 s: every 7th at 60 fps.
    const auto shown = Shown(h, a.sprite, 22);
    EXPECT_EQ(shown[0], "f1");
    // Index 5 is the sixth frame, 6/60 = 0.1 s, still short of 0.11 s; index 6 is the seventh,
    // about 0.117 s, and has stepped.
    EXPECT_EQ(shown[5], "f1");
    EXPECT_EQ(shown[6], "f2");
    EXPECT_EQ(shown[12], "f2");
    EXPECT_EQ(shown[13], "f1") << "past the last frame a loop returns to m_StartFrame";
    EXPECT_TRUE(a.anim->IsPlaying());
}

TEST(SpriteAnimation, OneFrameNeverAdvances) {
    Harness h;
    Anim a = MakeAnim({"only"}, [](SpriteAnimation&) {});
    h.RunFor(1);
    EXPECT_EQ(a.anim->GetFrameIndex(), 0);
    EXPECT_EQ(a.sprite->spriteName, "only");
    // With nothing to step to, the animation does not count as finished either, although many
    // delays have gone by.
    EXPECT_TRUE(a.anim->IsPlaying());
}

TEST(SpriteAnimation, LastFrameTypesEndTheAnimationAsTheySay) {
    {
        Harness h;
        Anim a = MakeAnim({"f0", "f1", "f2"}, [](SpriteAnimation& s) {
            s.m_LastFrameType = LastFrameType::Empty;
            s.m_Loop = true;  // overridden: Empty never loops
        });
        // Three frames of 0.1 s are over after about 0.3 s, so a full second leaves the animation
        // well past its end.
        h.RunFor(1);
        // The component itself cleared the flag that the setup had set.
        EXPECT_FALSE(a.anim->m_Loop);
        EXPECT_FALSE(a.anim->IsPlaying());
        EXPECT_TRUE(a.anim->IsHidden());
        EXPECT_EQ(a.sprite->alpha, 0.0f);
        EXPECT_EQ(a.sprite->spriteName, "f2") << "the last frame stays, transparent";
    }
    {
        Harness h;
        Anim a = MakeAnim({"f0", "f1", "f2"}, [](SpriteAnimation& s) { s.m_LastFrameType = LastFrameType::FirstFrame; });
        // 0.25 s lies between the second change at about 0.2 s and the end at about 0.3 s, so f2
        // is still showing. The further second goes past the end, where the index returns to 0 and
        // play stops.
        h.RunFor(0.25);
        EXPECT_EQ(a.sprite->spriteName, "f2");
        h.RunFor(1);
        EXPECT_FALSE(a.anim->IsPlaying());
        EXPECT_EQ(a.anim->GetFrameIndex(), 0);
        EXPECT_EQ(a.sprite->spriteName, "f0");
        EXPECT_FALSE(a.anim->IsHidden());
    }
    {
        Harness h;
        // Looping is turned off by hand here; the FirstFrame case above stops without touching
        // m_Loop.
        Anim a = MakeAnim({"f0", "f1"}, [](SpriteAnimation& s) { s.m_Loop = false; });
        h.RunFor(1);
        EXPECT_FALSE(a.anim->IsPlaying());
        EXPECT_EQ(a.sprite->spriteName, "f1") << "Null keeps the last frame shown";
    }
}

TEST(SpriteAnimation, BackwardPlayFromIndexZeroStartsAtTheLastFrame) {
    Harness h;
    Anim a = MakeAnim({"f0", "f1", "f2", "f3"}, [](SpriteAnimation& s) { s.m_AutoPlay = false; });
    h.RunFrames(1);
    EXPECT_FALSE(a.anim->IsPlaying());
    // Playing backward from index 0 has nothing below it to step to, so the index jumps to 3, the
    // last of four, and the sprite changes within the call.
    a.anim->Play(false);
    EXPECT_EQ(a.anim->GetFrameIndex(), 3);
    EXPECT_EQ(a.sprite->spriteName, "f3");
    // Eight frames are about 0.133 s: long enough for one 0.1 s step, f3 to f2, and too short for
    // a second.
    const auto shown = Shown(h, a.sprite, 8);
    EXPECT_EQ(shown.back(), "f2") << "backward steps down";
    // Stop rewinds as well as halting, and the sprite shows f0 without another frame being run.
    a.anim->Stop();
    EXPECT_EQ(a.sprite->spriteName, "f0");
    EXPECT_EQ(a.anim->GetFrameIndex(), 0);
}

TEST(SpriteAnimation, StartHideAndDelayShowTheSpriteOnlyAfterTheDelay) {
    Harness h;
    Anim a = MakeAnim({"f0", "f1"}, [](SpriteAnimation& s) {
        s.m_StartHide = true;
        s.m_Delay = 0.5f;
    });
    h.RunFrames(1);
    EXPECT_TRUE(a.anim->IsHidden());
    // With the frame already run this comes to about 0.467 s, just under the 0.5 s delay; the 0.1
    // s run further down takes it to about 0.567 s.
    h.RunFor(0.45);
    EXPECT_TRUE(a.anim->IsHidden());
    EXPECT_EQ(a.sprite->spriteName, "f0") << "the delay also holds back the first frame change";
    h.RunFor(0.1);
    EXPECT_FALSE(a.anim->IsHidden());
    // Choosing a frame by hand also ends playback, so the chosen picture is not stepped away from.
    a.anim->SetFrame(1);
    EXPECT_FALSE(a.anim->IsPlaying());
    EXPECT_EQ(a.sprite->spriteName, "f1");
}

TEST(SpriteAnimation, WithoutAnAtlasNothingAnimates) {
    Harness h;
    SceneObject* o = World::Get().CreateObject("bare");
    o->AddComponent<UISprite>();
    auto* anim = o->AddComponent<SpriteAnimation>();
    h.RunFor(0.5);
    EXPECT_TRUE(anim->GetFrames().empty());
    // This object lacks even a UISprite. No check follows: the test passes if the frames run
    // without a crash.
    World::Get().CreateObject("no sprite")->AddComponent<SpriteAnimation>();
    h.RunFor(0.2);
}

TEST(SpriteAnim, CountsOneToTwelveInTwoDigitsAndWrapsWithoutAPause) {
    Harness h;
    SceneObject* o = World::Get().CreateObject("spark");
    o->SetActive(false);
    auto* s = o->AddComponent<UISprite>();
    std::vector<std::string> names;
    for (int i = 1; i <= 12; ++i) names.push_back(fmt::format("star{:02}", i));
    s->atlas = AtlasRef(MakeAtlas(names));
    auto* anim = o->AddComponent<SpriteAnim>();
    // The two placeholders take the tens and the units digit separately: 1 gives "star01" and 12
    // gives "star12".
    anim->sFormat = "star{0}{1}";
    anim->fWaitSecond = 0.1f;
    o->SetActive(true);
    EXPECT_EQ(s->spriteName, "star01") << "the first call runs at once";

    // Record each change and the frame it came in.
    std::vector<std::pair<std::string, int>> changes{{s->spriteName, 0}};
    // Fourteen changes about 6 frames apart need some 84 frames. The limit of 200 leaves room and
    // still ends the loop if the animation stalls.
    for (int f = 1; f <= 200 && changes.size() < 15; ++f) {
        h.RunFrames(1);
        if (s->spriteName != changes.back().first) changes.emplace_back(s->spriteName, f);
    }
    // This has to be an ASSERT, since the lines below index up to changes[13].
    ASSERT_GE(changes.size(), 15u);
    EXPECT_EQ(changes[11].first, "star12");
    EXPECT_EQ(changes[12].first, "star01");
    EXPECT_EQ(changes[13].first, "star02");
    // The pairs include the step from star12 to star01, so a pause at the wrap would show as a
    // longer gap. At 60 fps 0.1 s is 6 frames, and rounding may move a change by one.
    for (size_t i = 1; i < changes.size(); ++i)
        EXPECT_NEAR(changes[i].second - changes[i - 1].second, 6, 1) << "step " << i << " " << changes[i].first;
    EXPECT_EQ(s->width, 8) << "each frame is made pixel-perfect";

    // Off: the sprite is hidden and counting stops; on again: one repeating call, not two.
    o->SetActive(false);
    EXPECT_FALSE(s->IsEnabled());
    const int number = anim->GetCurrentNumber();
    h.RunFor(0.5);
    EXPECT_EQ(anim->GetCurrentNumber(), number);
    o->SetActive(true);
    EXPECT_TRUE(s->IsEnabled());
    // Read after switching on, so that a count made by the activation itself is not taken for a
    // timed one.
    const int before = anim->GetCurrentNumber();
    h.RunFor(0.55);
    // Adding 12 keeps the difference positive across the wrap: from 10 to 3 is -7 + 12 = 5. Two
    // repeating calls would give 10 instead.
    EXPECT_EQ((anim->GetCurrentNumber() - before + 12) % 12, 5) << "one frame every 0.1 s";
}

}  // namespace
}  // namespace wr
