/*
 * Plays generated sounds through AudioSource and checks timing, channels, events and the samples
 * that reach the device. The earlier tests use the Virtual backend, where playing time advances
 * with the frames run, so lengths can be counted exactly; the later ones switch to SDL_mixer,
 * which keeps real time and needs waiting loops. A clip is decoded at load, decoded by a worker or
 * streamed from its file, depending on its length and on whether the one stream is free.
 * AudioSystem::Instance(), its event list and the time scale are shared, so tests clear or restore
 * them around their checks.
 */
#include "engine/audio/AudioSource.h"

#include "engine/assets/Resources.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/ObjectLoader.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "tests/support/Fixtures.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

namespace wr {
namespace {

using test::Harness;

// The sound is built in memory, so tests need no resources folder; the name is what events and
// trace lines show.
std::shared_ptr<AudioClip> Tone(double seconds, const std::string& name = "Audios/tone") {
    return AudioClip::FromBytes(name, test::MakeWav(seconds), nullptr);
}

// The source does not play yet, so callers can still set pitch or loop. The World owns the object,
// and it has to be destroyed there.
AudioSource* NewSource(const std::shared_ptr<AudioClip>& clip, const std::string& name = "Voice") {
    auto* src = World::Get().CreateObject(name)->AddComponent<AudioSource>();
    src->clip = clip;
    return src;
}

// Frames (of 1/60 s) from Play until isPlaying turns false.
int FramesPlaying(Harness& h, AudioSource* src) {
    // The cap turns a voice that never ends into a wrong count rather than a test that hangs.
    int frames = 0;
    while (src->IsPlaying() && frames < 10000) {
        h.RunFrames(1);
        ++frames;
    }
    return frames;
}

TEST(AudioSource, PlaysForExactlyItsLengthOverPitchOnTheRealTimeClock) {
    // Frames are seconds / pitch * 60: 0.5 s at pitch 2 gives 15, and 0.25 s at pitch 0.5 gives
    // 30. The time scales 0 and 2 leave 60 and 30 unchanged, because sound ignores game time.
    const struct {
        double seconds;
        float pitch;
        float timeScale;
        int frames;
    } cases[] = {{1.0, 1, 1, 60}, {1.0, 1, 0, 60}, {0.5, 2, 1, 15}, {0.25, 0.5f, 1, 30}, {0.5, 1, 2, 30}};
    Harness h;
    // The exact counts hold only where frames drive the clock, so the backend is checked before
    // anything is timed.
    ASSERT_EQ(AudioSystem::Instance().GetBackend(), AudioBackend::Virtual);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s at pitch " << c.pitch << ", time scale " << c.timeScale);
        Time::SetTimeScale(c.timeScale);
        AudioSource* src = NewSource(Tone(c.seconds));
        src->pitch = c.pitch;
        // Events from the case before must go, since exactly two are expected below.
        AudioSystem::Instance().ClearEvents();
        const float start = Time::GetUnscaledTime();
        src->Play();
        EXPECT_EQ(FramesPlaying(h, src), c.frames);
        // One frame more, so that a second End or any other late event would show in the count.
        h.RunFrames(1);
        const auto& ev = AudioSystem::Instance().Events();
        ASSERT_EQ(ev.size(), 2u);
        EXPECT_EQ(ev[0].kind, SoundEventKind::Start);
        EXPECT_EQ(ev[1].kind, SoundEventKind::End);
        EXPECT_NEAR(ev[1].time - start, c.seconds / c.pitch, 1e-4);
        // The source goes before the next case, and the frame lets the destroy take effect.
        World::Get().Destroy(src->GetGameObject());
        h.RunFrames(1);
    }
    // The last case leaves the scale at 2, which would speed up game time for whatever runs next.
    Time::SetTimeScale(1);
}

TEST(AudioSource, PauseKeepsThePlaceAPlayResumesItStopRewindsAndLoopsWrap) {
    Harness h;
    AudioSource* src = NewSource(Tone(2.0));
    AudioSystem::Instance().ClearEvents();
    src->Play();
    // Thirty frames are 0.5 s. The 60 frames run while paused add nothing, and 30 more after the
    // resume bring the place to 1.0 s.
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
    // The order tells the three Play calls apart: the one after Pause is a Resume, while the first
    // and the one after Stop are a Start.
    std::vector<SoundEventKind> kinds;
    for (auto& e : AudioSystem::Instance().Events()) kinds.push_back(e.kind);
    EXPECT_EQ(kinds, (std::vector<SoundEventKind>{SoundEventKind::Start, SoundEventKind::Pause, SoundEventKind::Resume,
                                                  SoundEventKind::Stop, SoundEventKind::Start}));

    AudioSource* looped = NewSource(Tone(0.5), "Loop");
    looped->loop = true;
    looped->Play();
    // 45 frames are 0.75 s; less one round of 0.5 s, the place is 0.25 s. The 600 frames after
    // that are twenty more rounds, and the voice must still be going.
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
    // A set drops duplicates, so 40 entries mean that no two voices share a channel. The value -1
    // stands for no channel and is ruled out separately.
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
    // 0.6 s is enough for every 0.5 s voice to end by itself.
    h.RunFor(0.6);
    EXPECT_EQ(AudioSystem::Instance().VoiceCount(), 0);
    // Finished voices give their channels back.
    AudioSource* next = NewSource(clip);
    next->Play();
    // The lowest free channel is taken again, rather than a new one after the 40 already used.
    EXPECT_EQ(next->GetChannel(), 0);
}

TEST(AudioSource, DestroyOrDisableStopsAVoiceAndTraceLinesNameClipChannelAndTime) {
    Harness h;
    // Tracing is a global switch and stdout is captured, so both are put back before the first
    // check can fail.
    SetTraceEnabled(true);
    testing::internal::CaptureStdout();
    AudioSource* a = NewSource(Tone(1.0, "Audios/horn"), "A");
    AudioSource* b = NewSource(Tone(1.0, "Audios/bell"), "B");
    a->Play();
    b->Play();
    // Six frames are 0.1 s, the time that the pause line must show as 0.100s.
    h.RunFrames(6);
    a->Pause();
    b->GetGameObject()->SetActive(false);
    // This voice is already paused when its object goes, and it must still record a Stop.
    World::Get().Destroy(a->GetGameObject());
    h.RunFrames(1);
    const std::string out = testing::internal::GetCapturedStdout();
    SetTraceEnabled(false);
    // The count accepts part of a clip name: "bell" finds Audios/bell, just as the full name finds
    // the horn.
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
    // The signature is right but no page follows, so the loader picks this file up and has to fail
    // while reading it.
    test::WriteFile(dir + "/Audios/broken.ogg", "OggS but nothing after it");
    // The result is empty where no encoder is at hand; the OGG checks are then left out and the
    // WAV checks still run.
    const std::string ogg = test::MakeOgg(0.4);
    if (!ogg.empty()) test::WriteFile(dir + "/Audios/hum.ogg", ogg);
    test::HarnessConfig cfg;
    cfg.resourcesDir = dir;
    {
        // The inner block ends the harness before the directory it reads from is removed.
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
        // Same pointer, not just the same sound: naming the clip in a template gives the object
        // that was loaded before.
        EXPECT_EQ(src->clip, beep);
        EXPECT_FLOAT_EQ(src->volume, 0.5f);
        // No frame has run since Instantiate, so playOnAwake must start the voice while the object
        // is being built.
        EXPECT_TRUE(src->IsPlaying());
        h.ClearLog();
        ObjectLoader::Instantiate(
            nlohmann::json{{"name", "Mute"}, {"components", {{{"type", "AudioSource"}, {"clip", "Audios/none"}}}}}, "mute");
        // A clip that cannot be found is reported once, with the name that was asked for.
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
    // Without an encoder a WAV of the same length takes its place, so the length checks below hold
    // either way.
    auto clip = ogg.empty() ? Tone(0.5) : AudioClip::FromBytes("Audios/hum", ogg, nullptr);
    ASSERT_NE(clip, nullptr);
    Mix_Chunk* normal = clip->Chunk(1);
    ASSERT_NE(normal, nullptr);
    // A sample is 2 bytes, so a frame is 2 bytes for each channel. With stereo at 44100 Hz, 0.5 s
    // is 88200 bytes: 88200 / 4 / 44100 = 0.5.
    const double frameBytes = 2.0 * channels;
    EXPECT_NEAR(normal->alen / frameBytes / freq, 0.5, 0.01);
    // The mixer has no pitch control for a chunk, so the clip makes a resampled one; pitch 2
    // leaves half the length.
    Mix_Chunk* fast = clip->Chunk(2);
    ASSERT_NE(fast, nullptr);
    EXPECT_NEAR(fast->alen / frameBytes / freq, 0.25, 0.01);

    std::vector<AudioSource*> sources;
    for (int i = 0; i < 40; ++i) {
        sources.push_back(NewSource(clip));
        // The mixer plays in real time, so without looping the first voices could end before the
        // last checks.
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
    // The channel is noted before Stop, because the source need not know it afterwards.
    const int ch = sources[1]->GetChannel();
    sources[1]->Stop();
    EXPECT_EQ(Mix_Playing(ch), 0);
    EXPECT_EQ(Mix_Playing(sources[2]->GetChannel()), 1);
    for (AudioSource* s : sources) World::Get().DestroyImmediate(s->GetGameObject());
    // In SDL_mixer, -1 asks about all channels at once, so 0 means that none of the 40 voices is
    // left.
    EXPECT_EQ(Mix_Playing(-1), 0);
    // The backend belongs to the shared system, so it goes back to Virtual for tests that count
    // frames.
    EXPECT_TRUE(sys.SwitchBackend(AudioBackend::Virtual));
}

TEST(AudioSource, MusicDecodesInTheBackgroundAndIsHeardOnceReady) {
    Harness h;
    if (!AudioSystem::Instance().SwitchBackend(AudioBackend::Mixer))
        GTEST_SKIP() << "SDL_mixer cannot open even the dummy driver";
    // The length must be above the background limit and below the one for streaming, since a
    // streamed clip would not be decoding after the load.
    const std::string ogg = test::MakeOgg(AudioClip::kBackgroundDecodeSec + 4);
    if (ogg.empty()) GTEST_SKIP() << "no OGG encoder";
    auto music = AudioClip::FromBytes("Audios/music", ogg, nullptr);
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->IsDecoding()) << "the load returned before the decode (seconds of sound take far longer)";
    AudioSource* src = NewSource(music);
    src->loop = true;
    src->Play();
    // The source counts as playing from the call to Play, even while the clip has no samples to
    // put on a channel.
    EXPECT_TRUE(src->IsPlaying());
    // Frames go on while the worker decodes (headless frames take no real time: wait for it).
    for (int i = 0; i < 1000 && music->IsDecoding(); ++i) {
        h.RunFrames(1);
        SDL_Delay(2);
    }
    // Decoding may finish after the last frame of the loop, and it takes a frame for the waiting
    // source to get its channel.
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
    // By now the sound is ready, so these frames would start it if Stop had not cancelled the
    // waiting Play.
    h.RunFrames(2);
    EXPECT_LT(early->GetChannel(), 0);
    early->clip.reset();
    World::Get().DestroyImmediate(early->GetGameObject());
    again.reset();
    // The temporary handle is the only one, so the clip is dropped right after its load, while a
    // worker may still be busy with it.
    AudioClip::FromBytes("Audios/music3", ogg, nullptr).reset();

    World::Get().DestroyImmediate(src->GetGameObject());
    EXPECT_TRUE(AudioSystem::Instance().SwitchBackend(AudioBackend::Virtual));
}

// What the mixer sends to the device, sample by sample.
struct Heard {
    // The mixer calls Take on the audio thread while the test reads samples, so both sides must
    // hold this lock.
    std::mutex lock;
    std::vector<int16_t> samples;
    // The shape SDL_mixer wants for a post-mix callback: self is the pointer given when it was
    // set, and len counts bytes, hence len / 2 samples. Channels stay interleaved.
    static void Take(void* self, Uint8* stream, int len) {
        auto* h = static_cast<Heard*>(self);
        const auto* s = reinterpret_cast<const int16_t*>(stream);
        std::lock_guard<std::mutex> g(h->lock);
        h->samples.insert(h->samples.end(), s, s + len / 2);
    }
};

TEST(AudioSource, MusicStreamsFromItsFileAndItsLoopJoinsLikeTheDecodedSound) {
    Harness h;
    if (!AudioSystem::Instance().SwitchBackend(AudioBackend::Mixer))
        GTEST_SKIP() << "SDL_mixer cannot open even the dummy driver";
    int freq = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_EQ(Mix_QuerySpec(&freq, &format, &channels), 1);
    // Take and the comparison below read the device's bytes as int16_t, so another format would
    // make their numbers meaningless.
    if (format != AUDIO_S16SYS) GTEST_SKIP() << "the device is not 16-bit";
    const double len = AudioClip::kStreamSec + 1;
    // A rising sweep: its end and its start differ, so a join that skips, repeats or pauses shows.
    const std::string ogg = test::MakeOgg(len, 22050, "sine 300-900");
    if (ogg.empty()) GTEST_SKIP() << "no OGG encoder";
    auto music = AudioClip::FromBytes("Audios/music", ogg, nullptr);
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->Streams());
    EXPECT_FALSE(music->IsDecoding()) << "a streamed clip decodes nothing at load";
    AudioSource* src = NewSource(music);
    src->loop = true;
    src->Play();
    ASSERT_EQ(src->GetChannel(), AudioSystem::kStreamChannel);
    EXPECT_EQ(Mix_PlayingMusic(), 1);

    // A second long clip at the same time cannot have the stream: it decodes and plays on a channel.
    auto other = AudioClip::FromBytes("Audios/music2", ogg, nullptr);
    AudioSource* beside = NewSource(other);
    beside->Play();
    for (int i = 0; i < 2000 && other->IsDecoding(); ++i) SDL_Delay(2);
    // The frame passes the decoded clip on to a channel, as for music decoded in the background.
    h.RunFrames(1);
    ASSERT_GE(beside->GetChannel(), 0) << "never heard";
    EXPECT_NE(beside->GetChannel(), AudioSystem::kStreamChannel);
    EXPECT_EQ(Mix_Playing(beside->GetChannel()), 1);
    // The second voice must be gone before listening, or its sound would be mixed into the samples
    // that are compared.
    World::Get().DestroyImmediate(beside->GetGameObject());

    // The same sound decoded whole, as the mixer would play it from memory.
    Mix_Chunk* whole = Mix_LoadWAV_RW(SDL_RWFromConstMem(ogg.data(), static_cast<int>(ogg.size())), 1);
    ASSERT_NE(whole, nullptr);
    // The mixer converts to the device's own rate, format and channels on load, so these samples
    // can be compared one to one with what is heard.
    const auto* ref = reinterpret_cast<const int16_t*>(whole->abuf);
    const auto ch = static_cast<size_t>(channels);
    const size_t frames = whole->alen / (2 * ch);

    // Listen from 0.4 s before the end to 0.5 s into the next time round.
    Heard heard;
    Mix_SetMusicPosition(len - 0.4);
    Mix_SetPostMix(Heard::Take, &heard);
    // 0.9 s is the 0.4 s before the end plus the 0.5 s after it, counted in samples over all
    // channels: 39690 * 2 = 79380 for stereo at 44100 Hz.
    const size_t want = static_cast<size_t>(0.9 * freq) * ch;
    for (int i = 0; i < 5000; ++i) {
        {
            // The lock is released before the sleep; holding it there would block the audio
            // thread.
            std::lock_guard<std::mutex> g(heard.lock);
            if (heard.samples.size() >= want) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The callback is taken off while heard still exists, since it writes through that pointer.
    Mix_SetPostMix(nullptr, nullptr);
    std::vector<int16_t> got;
    {
        std::lock_guard<std::mutex> g(heard.lock);
        got = heard.samples;
    }
    ASSERT_GE(got.size(), want) << "the device took too little sound";

    // Find where a stretch 0.1 s into what was heard lies in the last 0.6 s of the decoded sound.
    const size_t at = static_cast<size_t>(0.1 * freq), win = 512;
    // Gives the largest difference of any sample over count frames. The reference index wraps at
    // its end, so a stretch may run through the join into the next round.
    auto diff = [&](size_t heardFrame, size_t refFrame, size_t count) {
        long worst = 0;
        for (size_t i = 0; i < count; ++i)
            for (size_t c = 0; c < ch; ++c)
                worst =
                    std::max(worst, std::labs(long{got[(heardFrame + i) * ch + c]} - ref[((refFrame + i) % frames) * ch + c]));
        return worst;
    };
    size_t best = 0;
    long bestDiff = -1;
    // Listening began 0.4 s before the end and the stretch lies 0.1 s later, so the match should
    // be near 0.3 s before the end. Searching the last 0.6 s allows for an inexact seek.
    for (size_t k = frames - static_cast<size_t>(0.6 * freq); k + win < frames; ++k)
        if (const long d = diff(at, k, win); bestDiff < 0 || d < bestDiff) {
            bestDiff = d;
            best = k;
        }
    ASSERT_LE(bestDiff, 2) << "the end of the stream is not the end of the sound";
    // From there on, through the join and 0.4 s beyond, it is the decoded sound going round again,
    // to the sample: no gap, no skip. Only within the resampler's reach of the join (the file is at
    // half the device's rate) does the stream blend the end into the start where the decoded copy
    // has nothing beyond its end.
    const size_t rest = got.size() / ch - at;
    // From the matched frame the sound has frames - best left, so the next round starts that far
    // after at. At 44100 Hz, at is 4410, about 13230 frames remain, and the join falls near 17640,
    // or 0.4 s.
    const size_t join = at + (frames - best), reach = 16;
    ASSERT_GT(at + rest, join + static_cast<size_t>(0.3 * freq)) << "did not hear the join";
    EXPECT_LE(diff(at, best, join - reach - at), 2) << "before the join";
    EXPECT_LE(diff(join + reach, reach, at + rest - join - reach), 2) << "after the join";
    // These 32 frames lie across the join, 16 on either side. The loose limit allows the blend but
    // still catches a large jump.
    EXPECT_LE(diff(join - reach, frames - reach, 2 * reach), 4000) << "at the join";
    // The test loaded this chunk itself, outside any clip, so it must free it.
    Mix_FreeChunk(whole);

    World::Get().DestroyImmediate(src->GetGameObject());
    EXPECT_EQ(Mix_PlayingMusic(), 0) << "the stream ends with its voice";
    EXPECT_TRUE(AudioSystem::Instance().SwitchBackend(AudioBackend::Virtual));
}

}  // namespace
}  // namespace wr
