// Big pictures held in strips: the same real sheet drawn whole and cut into strips (the limit
// lowered, so the software renderer holds it in strips too) gives the same pixels.
//
// SDL's software renderer rounds every piece it draws to whole pixels and whole texels (a copy's
// rectangle, a triangle's corners) and samples the nearest texel, so where a cut falls inside a
// scaled or turned picture the pieces can sample a texel next to the one the whole picture took.
// Those cases are held to that: every pixel lies within what the whole picture shows a texel
// around it.

#include "engine/app/Engine.h"
#include "engine/render/DrawBatch.h"
#include "engine/render/Texture.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace wr::test {
namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A part of the picture (texels) drawn as a quad centred at (cx, cy), scaled and turned.
struct Placement {
    const char* name;
    float u0, v0, u1, v1;  // texels
    float cx, cy;          // screen pixels, y down
    float scale;
    float angleDeg;
    bool exact;  // the software renderer maps each piece as it maps the whole
};

std::vector<uint32_t> Draw(Texture& tex, const Placement& p) {
    SDL_Renderer* r = Engine::Get().Renderer();
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    const float tw = static_cast<float>(tex.GetWidth()), th = static_cast<float>(tex.GetHeight());
    const float hw = (p.u1 - p.u0) * p.scale / 2, hh = (p.v1 - p.v0) * p.scale / 2;
    const float a = p.angleDeg * 3.14159265f / 180, c = std::cos(a), s = std::sin(a);
    const float lx[4] = {-hw, -hw, hw, hw}, ly[4] = {hh, -hh, -hh, hh};
    const float us[4] = {p.u0, p.u0, p.u1, p.u1}, vs[4] = {p.v1, p.v0, p.v0, p.v1};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = {p.cx + lx[i] * c - ly[i] * s, p.cy + lx[i] * s + ly[i] * c};
        v[i].color = {255, 255, 255, 255};
        v[i].tex_coord = {us[i] / tw, vs[i] / th};
    }
    DrawBatch batch;
    batch.Begin(r);
    batch.AddQuad(&tex, BlendMode::Alpha, v);
    batch.End();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    std::vector<uint32_t> px(static_cast<size_t>(w) * static_cast<size_t>(h));
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4);
    return px;
}

// The most any channel of any pixel differs, and how many pixels differ by more than 1.
struct Difference {
    int most = 0;
    int over1 = 0;
};

Difference Compare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    Difference d;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        int most = 0;
        for (int shift = 0; shift < 32; shift += 8)
            most = std::max(most, std::abs(static_cast<int>((a[i] >> shift) & 0xff) - static_cast<int>((b[i] >> shift) & 0xff)));
        d.most = std::max(d.most, most);
        d.over1 += most > 1;
    }
    return d;
}

// Pixels well inside the drawn quad whose colour lies outside what the picture's texels within
// `reach` texels of the point the pixel shows span (each channel over black, alpha applied).
int OffPicture(const Texture& tex, const Placement& p, const std::vector<uint32_t>& px, int width, float reach) {
    const int height = static_cast<int>(px.size()) / width;
    const float hw = (p.u1 - p.u0) * p.scale / 2, hh = (p.v1 - p.v0) * p.scale / 2;
    const float a = p.angleDeg * 3.14159265f / 180, c = std::cos(a), s = std::sin(a);
    int n = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - p.cx, dy = static_cast<float>(y) + 0.5f - p.cy;
            const float lx = dx * c + dy * s, ly = -dx * s + dy * c;
            if (std::fabs(lx) > hw - 2 || std::fabs(ly) > hh - 2) continue;
            const float u = p.u0 + (lx + hw) / p.scale, v = p.v0 + (ly + hh) / p.scale;
            int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0}, loA = 255, hiA = 0;
            for (int ty = static_cast<int>(std::floor(v - reach)); ty <= static_cast<int>(std::floor(v + reach)); ++ty)
                for (int tx = static_cast<int>(std::floor(u - reach)); tx <= static_cast<int>(std::floor(u + reach)); ++tx) {
                    const uint32_t t = tex.PixelAt(std::clamp(tx, 0, tex.GetWidth() - 1), std::clamp(ty, 0, tex.GetHeight() - 1));
                    for (int k = 0; k < 3; ++k) {
                        const int ch = static_cast<int>((t >> (16 - 8 * k)) & 0xff);
                        lo[k] = std::min(lo[k], ch), hi[k] = std::max(hi[k], ch);
                    }
                    loA = std::min(loA, static_cast<int>(t >> 24)), hiA = std::max(hiA, static_cast<int>(t >> 24));
                }
            const uint32_t got = px[static_cast<size_t>(y * width + x)];
            bool inside = true;
            for (int k = 0; k < 3; ++k) {
                const int ch = static_cast<int>((got >> (16 - 8 * k)) & 0xff);
                inside = inside && ch >= lo[k] * loA / 255 - 2 && ch <= hi[k] * hiA / 255 + 2;
            }
            n += !inside;
        }
    return n;
}

int Lit(const std::vector<uint32_t>& px) {
    return static_cast<int>(std::count_if(px.begin(), px.end(), [](uint32_t p) { return (p & 0xffffff) != 0; }));
}

struct LimitScope {
    explicit LimitScope(int texels) { Texture::SetStripLimit(texels); }
    ~LimitScope() { Texture::SetStripLimit(0); }
    LimitScope(const LimitScope&) = delete;
    LimitScope& operator=(const LimitScope&) = delete;
};

// 100 rows of the 2048-wide sheet to a strip: eleven strips of 93 rows and a few.
constexpr int kLimit = 2048 * 100;

TEST(Strips, APictureDrawsTheSameWholeAndInStrips) {
    Harness h;
    const std::string bytes = ReadFile(std::string(WR_RESOURCES_DIR) + "/Atlases/title.pix");
    auto tex = Texture::FromPacked(bytes, "title");
    ASSERT_NE(tex, nullptr);
    ASSERT_EQ(tex->GetWidth(), 2048);
    const int rows = tex->GetHeight();
    const float H = static_cast<float>(rows);
    ASSERT_GT(rows, 512);
    SDL_Renderer* r = Engine::Get().Renderer();

    const auto edges = Texture::StripRows(2048, rows, kLimit);
    ASSERT_GT(edges.size(), 2u);
    const float edge = static_cast<float>(edges[1].second);  // where the second strip ends
    const Placement cases[] = {
        {"1:1 at a whole-pixel offset", 300, 40, 1300, 740, 512, 384, 1, 0, true},
        {"1:1, a part crossing an edge", 500, edge - 20, 900, edge + 20, 300, 200, 1, 0, true},
        {"a part inside one strip, scaled 1.8 times", 600, edge + 4, 1000, edge + 60, 512, 384, 1.8f, 0, true},
        {"scaled up 2.3 times", 700, 150, 1100, 450, 512, 384, 2.3f, 0, false},
        {"scaled down", 0, 0, 2048, H, 512.4f, 384.3f, 0.45f, 0, false},
        {"turned 20 degrees", 0, 0, 2048, H, 512, 384, 0.4f, 20, false},
        {"a part crossing an edge, scaled, at a fractional offset", 500, edge - 20, 900, edge + 20, 500.5f, 300.25f, 1.7f, 0,
         false},
    };
    for (const Placement& c : cases) {
        SCOPED_TRACE(c.name);
        Texture::SetStripLimit(0);
        tex->DropHandle();
        ASSERT_EQ(tex->Strips(r).size(), 1u);
        const auto whole = Draw(*tex, c);
        LimitScope limit(kLimit);
        tex->DropHandle();
        ASSERT_EQ(tex->Strips(r).size(), edges.size());
        const auto strips = Draw(*tex, c);
        ASSERT_GT(Lit(whole), 10000);
        const Difference d = Compare(whole, strips);
        if (c.exact) {
            EXPECT_LE(d.most, 1) << d.over1 << " pixels differ by more than 1";
        } else {
            // A texel and a half, and the pixel the renderer may round a corner by.
            const float reach = 1.5f + 1 / c.scale;
            EXPECT_EQ(OffPicture(*tex, c, whole, 1024, reach), 0) << "drawn whole";
            EXPECT_EQ(OffPicture(*tex, c, strips, 1024, reach), 0) << d.over1 << " pixels differ from the whole by more than 1";
        }
    }
    tex->DropHandle();
}

TEST(Strips, APictureLoadedInSlicesGoesToItsStripsBandByBand) {
    Harness h;
    SDL_Renderer* r = Engine::Get().Renderer();
    const std::string bytes = ReadFile(std::string(WR_RESOURCES_DIR) + "/Atlases/title.pix");
    auto whole = Texture::FromPacked(bytes, "title");
    ASSERT_NE(whole, nullptr);
    ASSERT_EQ(whole->Strips(r).size(), 1u);

    LimitScope limit(kLimit);
    PictureLoad load(bytes, "title", true);
    int steps = 0;
    while (!load.Step(SDL_GetPerformanceCounter()) && steps < 10000) ++steps;
    auto sliced = load.Take();
    ASSERT_NE(sliced, nullptr);
    EXPECT_GT(steps, 11) << "a slice per band or strip at the least";
    // The load made the strips and filled them: nothing is made at the first draw.
    const uint64_t made = Texture::CreateTicks();
    const auto edges = Texture::StripRows(whole->GetWidth(), whole->GetHeight(), kLimit);
    EXPECT_EQ(sliced->Strips(r).size(), edges.size());
    EXPECT_EQ(Texture::CreateTicks(), made);
    ASSERT_GT(edges.size(), 3u);
    const float top = static_cast<float>(edges[2].first) + 2, bottom = static_cast<float>(edges[2].second) - 2;
    for (const Placement& c : {Placement{"1:1", 200, 30, 1200, 730, 512, 384, 1, 0, true},
                               Placement{"a part inside one strip, scaled", 900, top, 1300, bottom, 512, 384, 2.3f, 0, true}}) {
        SCOPED_TRACE(c.name);
        const Difference d = Compare(Draw(*whole, c), Draw(*sliced, c));
        EXPECT_LE(d.most, 1) << d.over1 << " pixels differ by more than 1";
    }
}

}  // namespace
}  // namespace wr::test
