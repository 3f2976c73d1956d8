/*
 * Turns the bytes of a sound file into a clip and makes the SDL_mixer objects that play it.
 * FromBytes reads the length and format from the headers, then opens the clip as music, starts a
 * worker decode or decodes on the spot, depending on length and on whether the mixer is open.
 * Chunk hands out decoded copies, cached by pitch, and the copies at other pitches are resampled
 * from the normal one. Both the worker and the music stream read m_bytes in place, so
 * ReleaseChunks must finish with them before the bytes go. A set of live clips lets the audio
 * system free every copy before it closes the device.
 */
#include "engine/audio/AudioClip.h"

#include "engine/assets/Resources.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"

#include <SDL_mixer.h>

#include <chrono>
#include <cmath>
#include <set>

namespace wr {
namespace {

// Holds raw pointers that own nothing: the constructor adds a clip and the destructor takes it
// out, so each entry points to a live clip.
std::set<const AudioClip*>& LiveClips() {
    static std::set<const AudioClip*> s;
    return s;
}

int PitchKey(float pitch) { return static_cast<int>(std::lround(pitch * 1000.0f)); }

// A copy of 16-bit interleaved sound played faster or slower: linear interpolation between frames.
Mix_Chunk* Resample(const Mix_Chunk* src, int channels, float pitch) {
    if (!src || channels <= 0 || pitch <= 0) return nullptr;
    const auto* in = reinterpret_cast<const int16_t*>(src->abuf);
    const size_t inFrames = src->alen / (sizeof(int16_t) * static_cast<size_t>(channels));
    // Interpolation needs two frames; on null, Chunk falls back to the normal copy.
    if (inFrames < 2) return nullptr;
    // 44100 frames become 22050 at pitch 2 and 88200 at pitch 0.5.
    const auto outFrames = static_cast<size_t>(static_cast<double>(inFrames) / pitch);
    const size_t bytes = outFrames * static_cast<size_t>(channels) * sizeof(int16_t);
    // Mix_FreeChunk releases the buffer with SDL's allocator, so it must come from SDL_malloc. A
    // very short sound at a high pitch can round down to 0 frames, hence the minimum of one byte.
    auto* out = static_cast<int16_t*>(SDL_malloc(bytes > 0 ? bytes : 1));
    if (!out) return nullptr;
    for (size_t i = 0; i < outFrames; ++i) {
        // At pitch 1.5, output frame 3 reads position 4.5: half of frame 4 and half of frame 5.
        // The clamps keep both neighbours inside the input at its last frame.
        const double pos = static_cast<double>(i) * pitch;
        const size_t a = std::min(static_cast<size_t>(pos), inFrames - 1);
        const size_t b = std::min(a + 1, inFrames - 1);
        const double t = pos - static_cast<double>(a);
        for (int c = 0; c < channels; ++c) {
            const double v = in[a * channels + c] * (1 - t) + in[b * channels + c] * t;
            out[i * channels + c] = static_cast<int16_t>(std::lround(v));
        }
    }
    // Wraps the buffer without copying it and marks it as not owned by the chunk.
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(out), static_cast<Uint32>(bytes));
    if (!chunk) {
        SDL_free(out);
        return nullptr;
    }
    chunk->allocated = 1;  // Mix_FreeChunk frees the buffer too
    return chunk;
}

// Mix_LoadWAV_RW converts to the open device's format, so a device must be open. The chunk has its
// own samples and goes back through Mix_FreeChunk; the 1 closes the reader even on failure.
Mix_Chunk* Decode(const std::string& bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    return rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
}

std::shared_ptr<Asset> LoadClip(const std::string& path, std::string bytes, const AssetSource* src) {
    return AudioClip::FromBytes(path, std::move(bytes), src);
}

struct ClipLoaders {
    ClipLoaders() {
        Resources::RegisterLoader(".ogg", LoadClip);
        Resources::RegisterLoader(".wav", LoadClip);
    }
} s_clipLoaders;

}  // namespace

AudioClip::AudioClip() { LiveClips().insert(this); }

// The worker and the music stream read m_bytes, so they are waited for and freed here, before the
// members are destroyed.
AudioClip::~AudioClip() {
    ReleaseChunks();
    LiveClips().erase(this);
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(const std::string& path, std::string bytes, const AssetSource* src) {
    std::shared_ptr<AudioClip> GetClip(new AudioClip());
    std::string error;
    WR_ERROR_IF_V(!ReadSoundInfo(bytes, GetClip->m_info, error), nullptr, "{}{}: not a sound: {}",
                  src ? src->Describe() + "/" : std::string(), path, error);
    GetClip->path = path;
    GetClip->source = src;
    GetClip->m_bytes = std::move(bytes);
    // Music plays from the file; opening it reads only its headers, and shows a broken file now.
    if (GetClip->Streams() && GetClip->Music()) return GetClip;
    // Also reached by a long sound that did not open as music. A decode failure on the worker is
    // reported later, by the Chunk call that collects the result.
    if (AudioSystem::Instance().MixerOpen() && GetClip->m_info.lengthSec >= kBackgroundDecodeSec) {
        GetClip->StartDecoding();
        return GetClip;
    }
    // With a device, decode now so that a broken file shows at load, not at the first play.
    WR_ERROR_IF_V(AudioSystem::Instance().MixerOpen() && !GetClip->Chunk(1), nullptr, "{}{}: the sound does not decode: {}",
                  src ? src->Describe() + "/" : std::string(), path, Mix_GetError());
    return GetClip;
}

Mix_Chunk* AudioClip::Chunk(float pitch) const {
    if (!AudioSystem::Instance().MixerOpen() || m_decodeFailed) return nullptr;
    const int key = PitchKey(pitch);
    // Returned chunks belong to this map; callers only borrow them until ReleaseChunks.
    if (auto it = m_chunks.find(key); it != m_chunks.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    if (key == 1000) {
        if (!m_decoding.valid() && Streams()) StartDecoding();  // wanted beside the music stream
        if (m_decoding.valid()) {
            // Null here means "not yet": m_decodeFailed stays false, so a later call can still
            // succeed.
            if (IsDecoding()) return nullptr;
            // The worker is done, so get() does not block. It also empties the future, which
            // leaves the chunk to be stored in m_chunks below.
            chunk = m_decoding.get();
            if (!chunk) Log::Error("{}{}: the sound does not decode", source ? source->Describe() + "/" : std::string(), path);
        } else {
            chunk = Decode(m_bytes);
        }
        if (!chunk) {
            // Remembered so that a broken sound is not decoded again at each play; ReleaseChunks
            // clears it.
            m_decodeFailed = true;
            return nullptr;
        }
    } else {
        int freq = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&freq, &format, &channels);
        if (format != AUDIO_S16SYS) return Chunk(1);  // no cheap rate change: plays at normal pitch
        // Decoded samples are in the device's layout, so the channel count comes from the mixer
        // and not from m_info.
        chunk = Resample(Chunk(1), channels, pitch);
        if (!chunk) return Chunk(1);
    }
    m_chunks[key] = chunk;
    return chunk;
}

void AudioClip::StartDecoding() const {
    // Decoding seconds of sound takes tens of milliseconds, more than a frame can spare. The bytes
    // stay put until the clip goes, and the clip waits for the worker before it goes.
    const std::string* kept = &m_bytes;
    // The async policy matters: a deferred task never reports ready, and IsDecoding would stay
    // true for ever.
    m_decoding = std::async(std::launch::async, [kept] { return Decode(*kept); });
}

Mix_Music* AudioClip::Music() const {
    if (m_music || m_musicFailed || !Streams() || !AudioSystem::Instance().MixerOpen()) return m_music;
    // The mixer reads the bytes as it plays; they stay put until the clip goes.
    SDL_RWops* rw = SDL_RWFromConstMem(m_bytes.data(), static_cast<int>(m_bytes.size()));
    m_music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    m_musicFailed = !m_music;
    if (!m_music)
        Log::Warning("{}{}: does not open as music ({}); decoding it whole", source ? source->Describe() + "/" : std::string(),
                     path, Mix_GetError());
    return m_music;
}

bool AudioClip::IsDecoding() const {
    // A zero wait only polls, so this can be asked each frame.
    return m_decoding.valid() && m_decoding.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

void AudioClip::ReleaseChunks() const {
    // Waits for a running worker, then frees a copy that Chunk never collected.
    if (m_decoding.valid())
        if (Mix_Chunk* c = m_decoding.get()) Mix_FreeChunk(c);
    for (auto& [key, chunk] : m_chunks) Mix_FreeChunk(chunk);
    m_chunks.clear();
    if (m_music) Mix_FreeMusic(m_music);  // halts it first when it is the one playing
    m_music = nullptr;
    // The failures may have belonged to the old device, so the next one gets a fresh try.
    m_musicFailed = false;
    m_decodeFailed = false;
}

void AudioClip::ReleaseAllChunks() {
    for (const AudioClip* c : LiveClips()) c->ReleaseChunks();
}

bool FieldCodec<std::shared_ptr<AudioClip>>::Read(const nlohmann::json& j, std::shared_ptr<AudioClip>& v, LoadContext& ctx,
                                                  std::string& err) {
    if (j.is_null()) {
        v.reset();
        return true;
    }
    if (!j.is_string()) {
        err = "expected a sound clip name, got " + detail::JsonTypeName(j);
        return false;
    }
    const std::string name = j.get<std::string>();
    std::shared_ptr<AudioClip> clip;
    // The resources folder is left to Load below, which caches; LoadFrom would make a new clip
    // each time.
    if (ctx.source && ctx.source != &Resources::Folder())
        clip = std::dynamic_pointer_cast<AudioClip>(Resources::LoadFrom(*ctx.source, name));
    if (!clip) clip = Resources::Load<AudioClip>(name);
    if (!clip) {
        err = "no sound clip \"" + name + "\"";
        return false;
    }
    v = std::move(clip);
    return true;
}

}  // namespace wr
