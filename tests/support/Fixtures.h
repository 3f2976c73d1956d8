#pragma once
// Small files made at test time: sounds, zip bundles, and a frame loop that waits in real time
// (for network tests, whose time limits are real seconds).

#include "tests/support/Harness.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace wr::test {

/// A 16-bit PCM WAVE file of a sine tone.
std::string MakeWav(double seconds, int sampleRate = 22050, int channels = 1);
/// An Ogg Vorbis file made by sox (`synth` is sox's synth arguments after the length, a sine by
/// default); empty when sox is not installed.
std::string MakeOgg(double seconds, int sampleRate = 22050, const std::string& synth = "sine 440");
/// A zip archive holding the entries (name -> bytes), as bytes.
std::string MakeZip(const std::map<std::string, std::string>& entries);

/// A picture of one colour with a darker square in its middle, as PNG or JPEG bytes.
std::string MakePng(int w, int h, uint32_t argb = 0xff3b8fd8);
std::string MakeJpeg(int w, int h, uint32_t argb = 0xff3b8fd8);
/// A JPEG of random pixels: big for its size, as photographs are.
std::string MakeNoiseJpeg(int w, int h, uint32_t seed = 1);
void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);

/// Runs frames, sleeping a millisecond between them, until pred holds or realSec of wall-clock
/// time has passed. Returns whether it held.
bool RunFramesUntilReal(Harness& h, const std::function<bool()>& pred, double realSec);

}  // namespace wr::test
