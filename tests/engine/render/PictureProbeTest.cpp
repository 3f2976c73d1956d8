/*
 * Checks picture bytes twice: handed straight to PictureProbe::Read, then through a whole texture
 * request on file URLs. The first test runs a table of intact, truncated, foreign and resized
 * inputs, building the odd sizes by patching the header of a small real PNG. The second writes one
 * picture and one page of text to a temporary directory and lets harness frames complete both
 * requests.
 */
#include "engine/render/PictureProbe.h"

#include "engine/render/DownloadHandlerTexture.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace wr {
namespace {

// A PNG holds its width at bytes 16 to 19 and its height at 20 to 23, highest byte first: 100000
// becomes 00 01 86 a0. Checksum and pixel data stay those of the 4 x 4 picture, so the accepted
// 4096 x 4096 case passes only while Read judges neither against the new size.
std::string PngOfSize(uint32_t w, uint32_t h) {
    std::string b = test::MakePng(4, 4);
    for (int i = 0; i < 4; ++i) {
        b[static_cast<size_t>(16 + i)] = static_cast<char>((w >> (24 - 8 * i)) & 0xff);
        b[static_cast<size_t>(20 + i)] = static_cast<char>((h >> (24 - 8 * i)) & 0xff);
    }
    return b;
}

TEST(PictureProbe, AcceptsWholePngAndJpegOfSaneSizeOnly) {
    const std::string png = test::MakePng(100, 60);
    const std::string jpeg = test::MakeJpeg(556, 268);
    ASSERT_FALSE(png.empty());
    ASSERT_FALSE(jpeg.empty());
    struct Case {
        const char* what;
        std::string bytes;
        bool ok;
        PictureFormat format;
        int w, h;
    };
    const Case cases[] = {
        {"png", png, true, PictureFormat::Png, 100, 60},
        {"jpeg", jpeg, true, PictureFormat::Jpeg, 556, 268},
        {"jpeg with padding after its end", jpeg + std::string(16, '\0'), true, PictureFormat::Jpeg, 556, 268},
        {"png cut short", png.substr(0, png.size() - 20), false, PictureFormat::Png, 0, 0},
        {"jpeg cut short", jpeg.substr(0, jpeg.size() / 2), false, PictureFormat::Jpeg, 0, 0},
        {"jpeg header only", jpeg.substr(0, 3), false, PictureFormat::Jpeg, 0, 0},
        {"text", "<html>Not Found</html>", false, PictureFormat::Unknown, 0, 0},
        {"gif", "GIF89a\x01\0\x01\0", false, PictureFormat::Unknown, 0, 0},
        {"empty", "", false, PictureFormat::Unknown, 0, 0},
        {"png claiming 100000 x 1", PngOfSize(100000, 1), false, PictureFormat::Png, 0, 0},
        {"png claiming 0 x 10", PngOfSize(0, 10), false, PictureFormat::Png, 0, 0},
        {"png of the largest side", PngOfSize(4096, 4096), true, PictureFormat::Png, 4096, 4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PictureProbe p;
        std::string err;
        EXPECT_EQ(PictureProbe::Read(c.bytes, p, err), c.ok) << err;
        // Checked on failure too: a truncated picture still reports its format, for a JPEG from
        // three bytes on.
        EXPECT_EQ(p.format, c.format);
        if (c.ok) {
            EXPECT_EQ(p.width, c.w);
            EXPECT_EQ(p.height, c.h);
        } else {
            EXPECT_FALSE(err.empty());
        }
    }
}

TEST(PictureProbe, TextureRequestDecodesPicturesAndFailsOnAnythingElse) {
    test::Harness h;
    const std::string dir = test::MakeTempDir("wr-tex");
    test::WriteFile(dir + "/icon.png", test::MakePng(82, 82));
    test::WriteFile(dir + "/page.png", "<html>oops</html>");
    // Both names end in .png, so only the content can tell them apart.
    auto good = GetTexture("file://" + dir + "/icon.png");
    auto bad = GetTexture("file://" + dir + "/page.png");
    good->Send();
    bad->Send();
    h.RunFrames(2);
    ASSERT_EQ(good->GetResult(), WebResult::Success) << good->GetError();
    auto tex = DownloadHandlerTexture::GetContent(*good);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->GetWidth(), 82);
    EXPECT_EQ(bad->GetResult(), WebResult::DataProcessingError);
    EXPECT_NE(bad->GetError().find("neither a PNG nor a JPEG"), std::string::npos) << bad->GetError();
    EXPECT_EQ(DownloadHandlerTexture::GetContent(*bad), nullptr);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace wr
