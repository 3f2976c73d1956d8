/*
 * Reads format, rate, channels and length from the bytes of WAV and OGG sounds through
 * ReadSoundInfo. Each test hands over bytes made in memory, and either compares the filled
 * SoundInfo or expects false together with a reason in err.
 */
#include "engine/audio/SoundInfo.h"

#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

TEST(SoundInfo, WaveLengthComesFromItsFormatAndData) {
    const struct {
        double seconds;
        // The last row has no samples at all: a sound of zero length is valid and reads as 0 s.
        int rate;
        int channels;
    } cases[] = {{1.0, 22050, 1}, {0.5, 44100, 2}, {0.01, 8000, 1}, {0.0, 22050, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        SoundInfo info;
        std::string err;
        ASSERT_TRUE(ReadSoundInfo(test::MakeWav(c.seconds, c.rate, c.channels), info, err)) << err;
        EXPECT_EQ(info.format, "wav");
        EXPECT_EQ(info.sampleRate, c.rate);
        EXPECT_EQ(info.channels, c.channels);
        EXPECT_NEAR(info.lengthSec, c.seconds, 1e-9);
    }
    // A cut file holds only the frames that are there.
    const std::string wav = test::MakeWav(1.0, 22050, 1);
    SoundInfo cut;
    std::string err;
    // 44 header bytes and 22050 data bytes remain. At 2 bytes a frame that is 11025 frames, or 0.5
    // s at 22050 Hz, although the header still claims a full second.
    ASSERT_TRUE(ReadSoundInfo(wav.substr(0, 44 + 22050), cut, err)) << err;
    EXPECT_NEAR(cut.lengthSec, 0.5, 1e-9);
}

TEST(SoundInfo, OggVorbisLengthComesFromTheLastPagePosition) {
    const std::string ogg = test::MakeOgg(0.75, 22050);
    if (ogg.empty()) GTEST_SKIP() << "sox is not installed";
    SoundInfo info;
    std::string err;
    ASSERT_TRUE(ReadSoundInfo(ogg, info, err)) << err;
    EXPECT_EQ(info.format, "ogg-vorbis");
    EXPECT_EQ(info.sampleRate, 22050);
    EXPECT_EQ(info.channels, 1);
    EXPECT_NEAR(info.lengthSec, 0.75, 0.002);
}

TEST(SoundInfo, BrokenOrForeignBytesAreRefusedWithAReason) {
    const std::string wav = test::MakeWav(0.2);
    std::string noData = wav.substr(0, 36);  // format chunk, then nothing
    std::string zeroRate = wav;
    // Bytes 24 to 27 of a plain WAV header hold the sample rate. Length is frames over rate, so a
    // rate of 0 has to be refused.
    zeroRate[24] = zeroRate[25] = zeroRate[26] = zeroRate[27] = 0;
    const std::string ogg = test::MakeOgg(0.2);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "just some text, not a sound"},
        {"RIFF but not WAVE", "RIFF\x10\0\0\0AVI LIST"},
        {"wave without data", noData},
        {"wave with rate 0", zeroRate},
        {"ogg page header only", ogg.substr(0, 20)},
        {"ogg first page only", ogg.empty() ? std::string("OggS") : ogg.substr(0, 60)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SoundInfo info;
        std::string err;
        EXPECT_FALSE(ReadSoundInfo(c.bytes, info, err));
        // A refusal without a reason fails too, because callers have only err to report.
        EXPECT_FALSE(err.empty());
    }
}

}  // namespace
}  // namespace wr
