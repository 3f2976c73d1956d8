/*
 * Drives the audio manager through simulated time with generated clips of known length, and checks
 * which sources exist, where they hang and when they go. All tests share one resources folder, but
 * each gets a fresh harness on it. A named sound has one tracked source per clip, while PlayMult
 * makes an untracked one per call; sounds that do not loop are removed by delayed calls of
 * App::Tool(). The tests therefore steer time with RunFor and the time scale, and read the outcome
 * from object names, the AudioSystem event list and the log.
 */
#include "game/audio/MgrAudio.h"

#include "engine/audio/AudioSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/app/App.h"
#include "game/audio/AE_Audio.h"
#include "game/util/MgrTool.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace wr {
namespace {

using test::Harness;

// Objects with this name anywhere in the world.
int CountObjects(const std::string& name) {
    int n = 0;
    std::vector<SceneObject*> stack(World::Get().AllRoots().begin(), World::Get().AllRoots().end());
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // An object already being destroyed is not counted, but its children are still visited.
        if (o->GetName() == name && !o->IsDestroying()) ++n;
        for (Transform* c : o->GetTransform().GetChildren()) stack.push_back(c->GetGameObject());
    }
    return n;
}

// Gives an empty string for a source at the root, so a comparison with a container's name fails
// cleanly. The source itself must not be null.
std::string ParentName(AudioSource* src) {
    Transform* p = src->GetGameObject()->GetTransform().GetParent();
    return p ? p->GetGameObject()->GetName() : std::string();
}

class MgrAudioTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = test::MakeTempDir("wr-audio-res");
        std::filesystem::copy_file(std::string(WR_RESOURCES_DIR) + "/App.prefab.json", s_dir + "/App.prefab.json");
        // The waits in the tests are worked out from these lengths: 0.2 s, 0.5 s and 1 s. Changing
        // one means changing the RunFor values that depend on it.
        test::WriteFile(s_dir + "/Audios/button_press.wav", test::MakeWav(0.2));
        test::WriteFile(s_dir + "/Audios/cheers.wav", test::MakeWav(0.5));
        test::WriteFile(s_dir + "/Audios/truck_loop.wav", test::MakeWav(1.0));
        test::WriteFile(s_dir + "/Scenes/next.scene.json", R"({"objects": [{"name": "Next"}]})");
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(s_dir); }

    void SetUp() override {
        test::HarnessConfig cfg;
        cfg.resourcesDir = s_dir;
        cfg.sets = {{"_ExportModel", "Debug"}};
        m_h = std::make_unique<Harness>(cfg);
        m_audio = App::Audio();
        ASSERT_NE(m_audio, nullptr);
        // One frame passes before the event list is cleared, so that the starts counted later are
        // those the test itself causes.
        m_h->RunFrames(1);
        AudioSystem::Instance().ClearEvents();
    }
    void TearDown() override {
        // Some tests set the scale to 0.5 or 0; it goes back to 1 here so that no later test
        // inherits it.
        Time::SetTimeScale(1);
        m_h.reset();
    }
    // Counts the starts since the last ClearEvents, not the sources that are playing now.
    static int Starts(const std::string& clip) { return AudioSystem::Instance().CountEvents(SoundEventKind::Start, clip); }

    static inline std::string s_dir;
    std::unique_ptr<Harness> m_h;
    // Borrowed from the App that runs in m_h, so it must not be used once m_h is reset.
    MgrAudio* m_audio = nullptr;
};

TEST_F(MgrAudioTest, NamedChannelPlaysOnceAtATimeAndReleasesAfterTheClip) {
    AudioSource* a = m_audio->Play("cheers", false, 1, 1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetGameObject()->GetName(), "Audio:cheers");
    EXPECT_EQ(ParentName(a), MgrAudio::kAudioRootName);
    m_h->RunFrames(3);
    EXPECT_EQ(m_audio->Play("cheers", true, 0.2f, 2), a);  // playing: nothing changes
    EXPECT_FALSE(a->loop);
    EXPECT_FLOAT_EQ(a->volume, 1);
    EXPECT_EQ(Starts("cheers"), 1);
    EXPECT_EQ(CountObjects("Audio:cheers"), 1);
    // After its length, then one more frame for the release of 0 s: gone and forgotten.
    m_h->RunFor(0.5);
    m_h->RunFrames(2);
    EXPECT_EQ(m_audio->Find("cheers"), nullptr);
    EXPECT_EQ(CountObjects("Audio:cheers"), 0);
    EXPECT_EQ(CountObjects(MgrAudio::kAudioRootName), 1);  // the container stays for the scene
}

TEST_F(MgrAudioTest, OverlapChannelStacksOneShotsThatEachEndWithTheirClip) {
    AudioSource* a = m_audio->PlayMult("button_press", false);
    m_h->RunFrames(2);
    AudioSource* b = m_audio->PlayMult("button_press", 1, 1, false);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(ParentName(a), MgrAudio::kMultRootName);
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_TRUE(b->IsPlaying());
    EXPECT_NE(a->GetChannel(), b->GetChannel());
    EXPECT_EQ(CountObjects("MultAudio:button_press"), 2);
    EXPECT_EQ(m_audio->TrackedCount(), 0u);  // one-shots are never entered in the table
    // The same button on the named channel: the second press finds it playing.
    m_audio->Play("button_press", false, 1, 1);
    m_audio->Play("button_press", false, 1, 1);
    EXPECT_EQ(CountObjects("Audio:button_press"), 1);
    // 0.25 s outlasts the 0.2 s clip, so both one-shots have been cleaned up by now.
    m_h->RunFor(0.25);
    EXPECT_EQ(CountObjects("MultAudio:button_press"), 0);
    // Two starts come from the stacked one-shots and one from the named channel, whose second
    // request started nothing.
    EXPECT_EQ(Starts("button_press"), 3);
}

TEST_F(MgrAudioTest, FinishedNamedSoundReplaysOnItsSourceUntilTheFirstCleanUpIsDue) {
    // At half speed the clean-up (game time) is due at 1 s of real time, the sound ends at 0.5 s.
    Time::SetTimeScale(0.5f);
    AudioSource* a = m_audio->Play("cheers", false, 1, 1);
    // A Ref reads as false once its source is destroyed, while the raw pointer would be left
    // dangling.
    Ref<AudioSource> ref = a;
    m_h->RunFor(0.6);
    EXPECT_FALSE(a->IsPlaying());
    // The ended sound is still in the table, so its own source starts again instead of a second
    // one being made.
    EXPECT_EQ(m_audio->Play("cheers", false, 1, 1), a);
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_EQ(Starts("cheers"), 2);
    // This brings the test to 0.95 s, just short of the clean-up at 1 s. The replay began at 0.6 s
    // and would sound until 1.1 s, so the check at 1.05 s catches it being cut off.
    m_h->RunFor(0.35);
    EXPECT_TRUE(ref);
    m_h->RunFor(0.1);  // past 1 s: the first request's clean-up ends it, though it still plays
    EXPECT_FALSE(ref);
    EXPECT_EQ(m_audio->Find("cheers"), nullptr);
}

TEST_F(MgrAudioTest, PausedHumResumesWhereItWasAndStopKeepsTheEntry) {
    AudioSource* hum = m_audio->Play("truck_loop", true, 1, 1);
    m_h->RunFor(0.3);
    m_audio->Pause("truck_loop");
    EXPECT_FALSE(hum->IsPlaying());
    // Twice the length of the clip passes, yet the position must still be 0.3 s afterwards.
    m_h->RunFor(2);
    EXPECT_EQ(m_audio->Play("truck_loop", true, 1, 1), hum);
    EXPECT_NEAR(hum->GetTime(), 0.3, 1e-3);
    m_h->RunFor(1.5);  // loops past its length
    EXPECT_TRUE(hum->IsPlaying());
    EXPECT_EQ(CountObjects("Audio:truck_loop"), 1);
    // Stop differs from Pause in the position only: the source stays tracked in both cases, but
    // the next Play begins at 0 instead of where the sound was.
    m_audio->Stop("truck_loop");
    EXPECT_FALSE(hum->IsPlaying());
    EXPECT_EQ(m_audio->Find("truck_loop"), hum);
    EXPECT_EQ(m_audio->Play("truck_loop", true, 1, 1), hum);
    EXPECT_NEAR(hum->GetTime(), 0, 1e-6);
    // Names that are not in the table must be accepted without any effect on the test.
    m_audio->Pause("not_tracked");
    m_audio->Stop("not_tracked");
}

TEST_F(MgrAudioTest, MissingClipWarnsOncePerRequestAndMakesNothing) {
    m_h->ClearLog();
    EXPECT_EQ(m_audio->Play("no_such_clip", false, 1, 1), nullptr);
    EXPECT_EQ(m_h->CountLog("There is no this audio clip : no_such_clip"), 1);
    EXPECT_EQ(m_audio->PlayMult("no_such_clip", true), nullptr);
    // The count runs on from ClearLog: one line from Play and one from PlayMult.
    EXPECT_EQ(m_h->CountLog("There is no this audio clip : no_such_clip"), 2);
    EXPECT_EQ(m_audio->TrackedCount(), 0u);
    EXPECT_EQ(CountObjects("Audio:no_such_clip") + CountObjects("MultAudio:no_such_clip"), 0);
    // Not even the containers are there, so a request has to find its clip before it creates
    // anything.
    EXPECT_EQ(CountObjects(MgrAudio::kAudioRootName) + CountObjects(MgrAudio::kMultRootName), 0);
    m_h->RunFrames(2);
    EXPECT_EQ(m_h->CountLog("There is no this audio clip"), 2);
}

TEST_F(MgrAudioTest, UnscaledOneShotEndsWhileTheGameIsPausedAndScaledOneWaits) {
    Time::SetTimeScale(0);
    Ref<AudioSource> unscaled = m_audio->PlayMult("button_press", true);
    Ref<AudioSource> scaled = m_audio->PlayMult("button_press", false);
    // The flag also decides the container: the unscaled one-shot hangs under the audio root, the
    // scaled one under the root for overlapping sounds.
    EXPECT_EQ(ParentName(unscaled.Get()), MgrAudio::kAudioRootName);
    EXPECT_EQ(ParentName(scaled.Get()), MgrAudio::kMultRootName);
    m_h->RunFor(0.3);
    EXPECT_FALSE(unscaled);
    EXPECT_TRUE(scaled);                // its clean-up counts game time, which stands still
    EXPECT_FALSE(scaled->IsPlaying());  // though the sound itself has ended
}

TEST_F(MgrAudioTest, CleanUpsAreDelayedCallsOfTheToolSoItsResetCancelsThem) {
    Ref<AudioSource> shot = m_audio->PlayMult("button_press", false);
    Ref<AudioSource> named = m_audio->Play("button_press", false, 1, 1);
    App::Tool()->Reset();  // what every scene teardown does
    // Both clips last 0.2 s, so their clean-ups would have come due well within this time had the
    // reset not dropped them.
    m_h->RunFor(0.5);
    EXPECT_TRUE(shot);
    EXPECT_TRUE(named);
    EXPECT_EQ(m_audio->Find("button_press"), named.Get());
}

TEST_F(MgrAudioTest, ReleaseAfterAndClearAllAndANewSceneGetsNewContainers) {
    Ref<AudioSource> hum = m_audio->Play("truck_loop", true, 1, 1);
    // A looping sound is not released by itself, so the delay is given here; the checks at 0.45 s
    // and 0.55 s lie on either side of it.
    m_audio->ReleaseAfter("truck_loop", 0.5f);
    // This delay also runs out during the test, for a name that has no entry, and must do no harm.
    m_audio->ReleaseAfter("never_played", 0.1f);
    m_h->RunFor(0.45);
    EXPECT_TRUE(hum);
    m_h->RunFor(0.1);
    EXPECT_FALSE(hum);
    EXPECT_EQ(m_audio->Find("truck_loop"), nullptr);

    // ClearAll forgets without stopping: the next Play makes a second source.
    Ref<AudioSource> first = m_audio->Play("truck_loop", true, 1, 1);
    m_audio->ClearAll();
    EXPECT_EQ(m_audio->TrackedCount(), 0u);
    EXPECT_TRUE(first->IsPlaying());
    AudioSource* second = m_audio->Play("truck_loop", true, 1, 1);
    EXPECT_NE(second, first.Get());
    // The first source plays on, but the table no longer leads to it, so Stop or Pause by name
    // would reach only the second.
    EXPECT_EQ(CountObjects("Audio:truck_loop"), 2);

    // The containers end with their scene; a dead entry is replaced on the next Play.
    SceneManager::LoadScene("next");
    m_h->RunFrames(2);
    EXPECT_FALSE(first);
    EXPECT_EQ(CountObjects(MgrAudio::kAudioRootName), 0);
    AudioSource* fresh = m_audio->Play("truck_loop", true, 1, 1);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->IsPlaying());
    EXPECT_EQ(ParentName(fresh), MgrAudio::kAudioRootName);
    // The new container must belong to the scene that is active now; one remembered from the old
    // scene would be dead.
    EXPECT_EQ(fresh->GetGameObject()->GetSceneHandle(), World::Get().ActiveScene());
}

TEST_F(MgrAudioTest, AnimationEventsPlayByNameAndRandomPicksEveryPieceIncludingEmptyOnes) {
    SceneObject* o = World::Get().CreateObject("Animated");
    o->AddComponent<AE_Audio>();
    // The message name selects the handler on AE_Audio and the string is its argument, as it would
    // come from an animation event.
    o->SendMessage("PlayLoop", std::string("truck_loop"));
    AudioSource* hum = m_audio->Find("truck_loop");
    ASSERT_NE(hum, nullptr);
    EXPECT_TRUE(hum->loop);
    o->SendMessage("Stop", std::string("truck_loop"));
    EXPECT_FALSE(hum->IsPlaying());
    o->SendMessage("Play", std::string("cheers"));
    EXPECT_FALSE(m_audio->Find("cheers")->loop);

    m_h->ClearLog();
    AudioSystem::Instance().ClearEvents();
    // Split at single spaces, the two spaces make three pieces: button_press, an empty one and
    // cheers. Each is expected about 20 times in 60 calls, and the empty one logs the missing clip
    // warning with no name after it.
    for (int i = 0; i < 60; ++i) o->SendMessage("PlayRandomMult", std::string("button_press  cheers"));
    const int presses = Starts("button_press");
    const int cheers = AudioSystem::Instance().CountEvents(SoundEventKind::Start, "cheers");
    const int empties = m_h->CountLog("There is no this audio clip : ");
    // Every call ends in exactly one start or one warning, so the three counts add up to the
    // number of calls.
    EXPECT_EQ(presses + cheers + empties, 60);
    // With about 20 expected of each, a limit of 5 leaves wide room for chance while still showing
    // that no piece is left out.
    EXPECT_GT(presses, 5);
    EXPECT_GT(cheers, 5);
    EXPECT_GT(empties, 5);
    // No frame runs during the loop, so no one-shot has been cleaned up and objects match starts.
    // The earlier named cheers does not count, as its object has another prefix.
    EXPECT_EQ(CountObjects("MultAudio:cheers"), cheers);
}

}  // namespace
}  // namespace wr
