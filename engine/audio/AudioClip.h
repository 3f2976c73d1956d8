#pragma once
// A sound asset (".ogg" or ".wav"), loaded by name like any other: Resources::Load<AudioClip>
// ("Audios/button_press"). Its length comes from the file's headers, so it is the same with or
// without a sound device; the mixer's decoded copy is made only when a device is open. Music is
// not decoded whole at all while the mixer's one stream is free for it: it plays from its file.

#include "engine/assets/Asset.h"
#include "engine/audio/SoundInfo.h"
#include "engine/scene/FieldCodec.h"

#include <future>
#include <map>
#include <memory>
#include <string>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace wr {

class AudioClip : public Asset {
public:
    ~AudioClip() override;

    /// Seconds of sound at normal pitch.
    float GetLength() const { return static_cast<float>(m_info.lengthSec); }
    int GetFrequency() const { return m_info.sampleRate; }
    int GetChannels() const { return m_info.channels; }
    int64_t GetSamples() const { return m_info.frames; }
    const SoundInfo& GetInfo() const { return m_info; }
    /// The file as it was read.
    const std::string& GetBytes() const { return m_bytes; }

    /// Makes a clip from a file's bytes; null (after a log line) when they are not a sound.
    static std::shared_ptr<AudioClip> FromBytes(const std::string& path, std::string bytes, const AssetSource* src);

    /// The mixer's copy, played at the given rate (decoded on first use; a pitch other than 1 is a
    /// resampled copy, kept per pitch). Null when no device is open, the sound does not decode, or
    /// it is still decoding in the background (see IsDecoding).
    Mix_Chunk* Chunk(float pitch) const;
    /// A long sound (music) decodes on a worker thread from the moment it is loaded, so that no
    /// frame waits for it; a voice started meanwhile is heard once it is ready.
    bool IsDecoding() const;
    /// Sounds at least this long decode in the background.
    static constexpr double kBackgroundDecodeSec = 2.0;
    /// Sounds at least this long (music) stream from their file through the mixer's music stream
    /// when it is free, decoded a little at a time as they play: tens of seconds of decoded sound
    /// would otherwise stay in memory (6.8 MB for the title's 38 s). A second one playing at the
    /// same time, or one at another pitch, decodes in the background as above.
    static constexpr double kStreamSec = 10.0;
    bool Streams() const { return m_info.lengthSec >= kStreamSec; }
    /// The mixer's streamed form of a long sound, opened on first use; null when no device is
    /// open, the clip is short, or the file does not open as music.
    Mix_Music* Music() const;
    /// Drops the mixer's copies; the audio system calls it before closing the device.
    void ReleaseChunks() const;
    /// Drops the mixer's copies of every live clip.
    static void ReleaseAllChunks();

private:
    AudioClip();
    void StartDecoding() const;
    SoundInfo m_info;
    std::string m_bytes;
    mutable std::map<int, Mix_Chunk*> m_chunks;  // by pitch in thousandths
    mutable std::future<Mix_Chunk*> m_decoding;  // the normal-pitch copy, while a worker makes it
    mutable bool m_decodeFailed = false;
    mutable Mix_Music* m_music = nullptr;
    mutable bool m_musicFailed = false;
};

/// A clip field in a scene file names the clip ("Audios/truck_loop"); it is looked for in the
/// file's bundle first, then in the resources folder.
template <>
struct FieldCodec<std::shared_ptr<AudioClip>> {
    static bool Read(const nlohmann::json& j, std::shared_ptr<AudioClip>& v, LoadContext& ctx, std::string& err);
};

}  // namespace wr
