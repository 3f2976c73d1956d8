#include "engine/audio/AudioSource.h"

#include "engine/assets/Resources.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/ObjectLoader.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "tests/support/Fixtures.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace wr {
namespace {

using test::Harness;

std::shared_ptr<AudioClip> Tone(double seconds, const std::string& name = "Audios/tone") {
    return AudioClip::FromBytes(name, test::MakeWav(seconds), nullptr);
}

AudioSource* NewSource(const std::shared_ptr<AudioClip>& clip, const std::string& name = "Voice") {
    auto* src = World::Get().CreateObject(name)->AddComponent<AudioSource>();
    src->clip = clip;
    return src;
}

// Frames (of 1/60 s) from Play until isPlaying turns false.
int FramesPlaying(Harness& h, AudioSource* src) {
    int frames = 0;
    while (src->IsPlaying() && frames < 10000) {
        h.RunFrames(1);
        ++frames;
    }
    return frames;
}

TEST(AudioSource, PlaysForExactlyItsLengthOverPitchOnTheRealTimeClock) {
    const struct {
        double seconds;
        float pitch;
        float timeScale;
        int frames;
    } cases[] = {{1.0, 1, 1, 60}, {1.0, 1, 0, 60}, {0.5, 2, 1, 15}, {0.25, 0.5f, 1, 30}, {0.5, 1, 2, 30}};
    Harness h;
    ASSERT_EQ(AudioSystem::Instance().GetBackend(), AudioBackend::Virtual);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s at pitch " << c.pitch << ", time scale " << c.timeScale);
        Time::SetTimeScale(c.timeScale);
        AudioSource* src = NewSource(Tone(c.seconds));
        src->pitch = c.pitch;
        AudioSystem::Instance().ClearEvents();
        const float start = Time::GetUnscaledTime();
        src->Play();
        EXPECT_EQ(FramesPlaying(h, src), c.frames);
        h.RunFrames(1);
        const auto& ev = AudioSystem::Instance().Events();
        ASSERT_EQ(ev.size(), 2u);
        EXPECT_EQ(ev[0].kind, SoundEventKind::Start);
        EXPECT_EQ(ev[1].kind, SoundEventKind::End);
        EXPECT_NEAR(ev[1].time - start, c.seconds / c.pitch, 1e-4);
        World::Get().Destroy(src->GetGameObject());
        h.RunFrames(1);
    }
    Time::SetTimeScale(1);
}

TEST(AudioSource, PauseKeepsThePlaceAPlayResumesItStopRewindsAndLoopsWrap) {
    Harness h;
    AudioSource* src = NewSource(Tone(2.0));
    AudioSystem::Instance().ClearEvents();
    src->Play();
    h.RunFrames(30);
    src->Pause();
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_TRUE(src->IsPaused());
    EXPECT_NEAR(src->GetTime(), 0.5, 1e-4);
    h.RunFrames(60);
    EXPECT_NEAR(src->GetTime(), 0.5, 1e-4);
    src->Play();  // resumes, like UnPause
    EXPECT_TRUE(src->IsPlaying());
    h.RunFrames(30);
    EXPECT_NEAR(src->GetTime(), 1.0, 1e-4);
    src->Stop();
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_EQ(src->GetTime(), 0);
    src->Play();
    EXPECT_NEAR(src->GetTime(), 0, 1e-6);
    std::vector<SoundEventKind> kinds;
    for (auto& e : AudioSystem::Instance().Events()) kinds.push_back(e.kind);
    EXPECT_EQ(kinds, (std::vector<SoundEventKind>{SoundEventKind::Start, SoundEventKind::Pause, SoundEventKind::Resume,
                                                  SoundEventKind::Stop, SoundEventKind::Start}));

    AudioSource* looped = NewSource(Tone(0.5), "Loop");
    looped->loop = true;
    looped->Play();
    h.RunFrames(45);
    EXPECT_TRUE(looped->IsPlaying());
    EXPECT_NEAR(looped->GetTime(), 0.25, 1e-4);
    h.RunFrames(600);
    EXPECT_TRUE(looped->IsPlaying());
}

TEST(AudioSource, OverlappingVoicesEachHaveAChannelBeyondTheFirst32) {
    Harness h;
    auto clip = Tone(0.5);
    std::vector<AudioSource*> sources;
    std::set<int> channels;
    for (int i = 0; i < 40; ++i) {
        sources.push_back(NewSource(clip));
        sources.back()->Play();
        channels.insert(sources.back()->GetChannel());
    }
    EXPECT_EQ(channels.size(), 40u);
    EXPECT_EQ(channels.count(-1), 0u);
    EXPECT_GE(AudioSystem::Instance().ChannelCount(), 40);
    EXPECT_EQ(AudioSystem::Instance().VoiceCount(), 40);
    h.RunFor(0.6);
    EXPECT_EQ(AudioSystem::Instance().VoiceCount(), 0);
    // Finished voices give their channels back.
    AudioSource* next = NewSource(clip);
    next->Play();
    EXPECT_EQ(next->GetChannel(), 0);
}

TEST(AudioSource, DestroyOrDisableStopsAVoiceAndTraceLinesNameClipChannelAndTime) {
    Harness h;
    SetTraceEnabled(true);
    testing::internal::CaptureStdout();
    AudioSource* a = NewSource(Tone(1.0, "Audios/horn"), "A");
    AudioSource* b = NewSource(Tone(1.0, "Audios/bell"), "B");
    a->Play();
    b->Play();
    h.RunFrames(6);
    a->Pause();
    b->GetGameObject()->SetActive(false);
    World::Get().Destroy(a->GetGameObject());
    h.RunFrames(1);
    const std::string out = testing::internal::GetCapturedStdout();
    SetTraceEnabled(false);
    EXPECT_EQ(AudioSystem::Instance().CountEvents(SoundEventKind::Stop, "bell"), 1);
    EXPECT_EQ(AudioSystem::Instance().CountEvents(SoundEventKind::Stop, "Audios/horn"), 1);
    EXPECT_EQ(AudioSystem::Instance().VoiceCount(), 0);
    EXPECT_NE(out.find("sound start Audios/horn channel 0 at "), std::string::npos) << out;
    EXPECT_NE(out.find("sound start Audios/bell channel 1 at "), std::string::npos) << out;
    EXPECT_NE(out.find("sound pause Audios/horn channel 0 at 0.100s"), std::string::npos) << out;
    EXPECT_NE(out.find("sound stop Audios/bell channel 1 at "), std::string::npos) << out;
}

TEST(AudioSource, ClipsLoadFromTheResourcesFolderAndScenesSetThemByName) {
    const std::string dir = test::MakeTempDir("wr-audio");
    test::WriteFile(dir + "/Audios/beep.wav", test::MakeWav(0.3));
    test::WriteFile(dir + "/Audios/broken.ogg", "OggS but nothing after it");
    const std::string ogg = test::MakeOgg(0.4);
    if (!ogg.empty()) test::WriteFile(dir + "/Audios/hum.ogg", ogg);
    test::HarnessConfig cfg;
    cfg.resourcesDir = dir;
    {
        Harness h(cfg);
        auto beep = Resources::Load<AudioClip>("Audios/beep");
        ASSERT_NE(beep, nullptr);
        EXPECT_NEAR(beep->GetLength(), 0.3, 1e-6);
        if (!ogg.empty()) {
            auto hum = Resources::Load<AudioClip>("Audios/hum");
            ASSERT_NE(hum, nullptr);
            EXPECT_NEAR(hum->GetLength(), 0.4, 0.002);
        }
        h.ClearLog();
        EXPECT_EQ(Resources::Load<AudioClip>("Audios/broken"), nullptr);
        EXPECT_EQ(h.CountLog("Audios/broken"), 1);

        nlohmann::json tpl = {
            {"name", "Speaker"},
            {"components", {{{"type", "AudioSource"}, {"clip", "Audios/beep"}, {"playOnAwake", true}, {"volume", 0.5}}}}};
        SceneObject* o = ObjectLoader::Instantiate(tpl, "speaker");
        ASSERT_NE(o, nullptr);
        auto* src = o->GetComponent<AudioSource>();
        ASSERT_NE(src, nullptr);
        EXPECT_EQ(src->clip, beep);
        EXPECT_FLOAT_EQ(src->volume, 0.5f);
        EXPECT_TRUE(src->IsPlaying());
        h.ClearLog();
        ObjectLoader::Instantiate(
            nlohmann::json{{"name", "Mute"}, {"components", {{{"type", "AudioSource"}, {"clip", "Audios/none"}}}}}, "mute");
        EXPECT_EQ(h.CountLog("no sound clip \"Audios/none\""), 1);
    }
    std::filesystem::remove_all(dir);
}

TEST(AudioSource, MixerBackendDecodesResamplesAndGrowsChannelsUnderTheDummyDriver) {
    Harness h;
    if (!AudioSystem::Instance().SwitchBackend(AudioBackend::Mixer))
        GTEST_SKIP() << "SDL_mixer cannot open even the dummy driver";
    AudioSystem& sys = AudioSystem::Instance();
    int freq = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_EQ(Mix_QuerySpec(&freq, &format, &channels), 1);
    std::string ogg = test::MakeOgg(0.5);
    auto clip = ogg.empty() ? Tone(0.5) : AudioClip::FromBytes("Audios/hum", ogg, nullptr);
    ASSERT_NE(clip, nullptr);
    Mix_Chunk* normal = clip->Chunk(1);
    ASSERT_NE(normal, nullptr);
    const double frameBytes = 2.0 * channels;
    EXPECT_NEAR(normal->alen / frameBytes / freq, 0.5, 0.01);
    Mix_Chunk* fast = clip->Chunk(2);
    ASSERT_NE(fast, nullptr);
    EXPECT_NEAR(fast->alen / frameBytes / freq, 0.25, 0.01);

    std::vector<AudioSource*> sources;
    for (int i = 0; i < 40; ++i) {
        sources.push_back(NewSource(clip));
        sources.back()->loop = true;
        sources.back()->Play();
        ASSERT_GE(sources.back()->GetChannel(), 0);
        EXPECT_EQ(Mix_Playing(sources.back()->GetChannel()), 1);
    }
    EXPECT_GE(sys.ChannelCount(), 40);
    sources[0]->Pause();
    EXPECT_EQ(Mix_Paused(sources[0]->GetChannel()), 1);
    sources[0]->UnPause();
    EXPECT_EQ(Mix_Paused(sources[0]->GetChannel()), 0);
    const int ch = sources[1]->GetChannel();
    sources[1]->Stop();
    EXPECT_EQ(Mix_Playing(ch), 0);
    EXPECT_EQ(Mix_Playing(sources[2]->GetChannel()), 1);
    for (AudioSource* s : sources) World::Get().DestroyImmediate(s->GetGameObject());
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_TRUE(sys.SwitchBackend(AudioBackend::Virtual));
}

TEST(AudioSource, MusicDecodesInTheBackgroundAndIsHeardOnceReady) {
    Harness h;
    if (!AudioSystem::Instance().SwitchBackend(AudioBackend::Mixer))
        GTEST_SKIP() << "SDL_mixer cannot open even the dummy driver";
    const std::string ogg = test::MakeOgg(AudioClip::kBackgroundDecodeSec + 4);
    if (ogg.empty()) GTEST_SKIP() << "no OGG encoder";
    auto music = AudioClip::FromBytes("Audios/music", ogg, nullptr);
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->IsDecoding()) << "the load returned before the decode (seconds of sound take far longer)";
    AudioSource* src = NewSource(music);
    src->loop = true;
    src->Play();
    EXPECT_TRUE(src->IsPlaying());
    // Frames go on while the worker decodes (headless frames take no real time: wait for it).
    for (int i = 0; i < 1000 && music->IsDecoding(); ++i) {
        h.RunFrames(1);
        SDL_Delay(2);
    }
    h.RunFrames(1);
    ASSERT_GE(src->GetChannel(), 0) << "never heard";
    EXPECT_FALSE(music->IsDecoding());
    EXPECT_EQ(Mix_Playing(src->GetChannel()), 1);
    int freq = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_EQ(Mix_QuerySpec(&freq, &format, &channels), 1);
    Mix_Chunk* chunk = music->Chunk(1);
    ASSERT_NE(chunk, nullptr);
    EXPECT_NEAR(chunk->alen / (2.0 * channels) / freq, AudioClip::kBackgroundDecodeSec + 4, 0.05);

    // Stopped before it is ready, and a clip dropped while its worker runs: nothing plays, nothing leaks.
    auto again = AudioClip::FromBytes("Audios/music2", ogg, nullptr);
    AudioSource* early = NewSource(again);
    early->Play();
    early->Stop();
    while (again->IsDecoding()) SDL_Delay(2);
    h.RunFrames(2);
    EXPECT_LT(early->GetChannel(), 0);
    early->clip.reset();
    World::Get().DestroyImmediate(early->GetGameObject());
    again.reset();
    AudioClip::FromBytes("Audios/music3", ogg, nullptr).reset();

    World::Get().DestroyImmediate(src->GetGameObject());
    EXPECT_TRUE(AudioSystem::Instance().SwitchBackend(AudioBackend::Virtual));
}

}  // namespace
}  // namespace wr
