#pragma once
// The length and layout of a WAV or Ogg (Vorbis or Opus) sound, read from its headers without
// decoding it. The length decides when a one-shot ends, with or without a sound device.

#include <cstdint>
#include <string>
#include <string_view>

namespace wr {

struct SoundInfo {
    std::string format;  ///< "wav", "ogg-vorbis" or "ogg-opus"
    int sampleRate = 0;  ///< frames per second
    int channels = 0;
    int64_t frames = 0;  ///< sample frames in the whole sound
    double lengthSec = 0;
};

/// Reads the headers; false with a reason when the bytes are neither format or are broken.
bool ReadSoundInfo(std::string_view bytes, SoundInfo& out, std::string& error);

}  // namespace wr
