// The asset tools run as the build runs them: real processes on real files in a temporary folder.
#include "engine/render/PackedPicture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <zip.h>
#include <nlohmann/json.hpp>

#include "tests/support/ToolRun.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using wr::test::RunTool;
using wr::test::ToolResult;

// Makes the parent folders first, so tests can name nested paths freely. Binary mode keeps the
// bytes exactly as given, which the byte comparisons rely on.
void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string, so the caller sees it as a failed parse
// or comparison.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The rectangle covers the whole picture, so the raster is one solid colour and its size comes
// from w and h alone.
std::string Svg(int w, int h, const char* fill = "#ff8800") {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
           "\"><rect width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" fill=\"" + fill + "\"/></svg>\n";
}

using Rgba = std::array<uint8_t, 4>;

// Lets unique_ptr release surfaces through SDL, so a failed ASSERT that leaves a test early still
// frees them.
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// RGBA32 means the bytes lie in memory as R, G, B, A on any byte order, which PixelAt and SetPixel
// depend on.
Surface NewSurface(int w, int h) { return Surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)); }

// Returns null when the picture cannot be loaded. Whatever format the file had, the result has
// four bytes a pixel; the surface first loaded is freed on return.
Surface LoadRgba(const fs::path& path) {
    Surface loaded(IMG_Load(path.c_str()));
    if (!loaded) return nullptr;
    return Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

Rgba PixelAt(SDL_Surface* s, int x, int y) {
    // Rows are pitch bytes apart, which may be more than w * 4. There is no bounds check, so x and
    // y must lie inside the surface.
    const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Writes the bytes straight in without blending, so a pixel can hold a colour together with any
// alpha, even 0.
void SetPixel(SDL_Surface* s, int x, int y, Rgba c) {
    uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    for (size_t i = 0; i < 4; ++i) p[i] = c[i];
}

// Each test gets its own new folder, by convention with sources in src or res and results in out,
// and loses it in TearDown.
class AssetToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's inside the string it is given, so the pattern must be writable
        // and afterwards holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "wr-tooltest-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    const fs::path& Dir() const { return m_dir; }

    // Runs wr-atlas on Dir()/src and returns the parsed .atlas.json, or null on failure.
    json PackAtlas(ToolResult* result = nullptr) {
        // Sources and output have fixed places, so a second call in one test replaces the first
        // sheet; read the picture and rects again after it.
        ToolResult r = RunTool("wr-atlas", {(Dir() / "src").string(), (Dir() / "out").string(), "--name", "sheet"});
        if (result != nullptr) *result = r;
        // An ASSERT macro cannot be used in a function that returns a value, so the failure is
        // recorded here and the null result tells the caller to stop.
        EXPECT_EQ(r.code, 0) << r.output;
        if (r.code != 0) return nullptr;
        return json::parse(ReadText(Dir() / "out" / "sheet.atlas.json"));
    }

private:
    fs::path m_dir;
};

struct Rect {
    int x, y, w, h;
};

// The array holds x, y, width and height in that order. A sprite without a rect makes at() throw,
// which fails the test.
Rect RectOf(const json& sprite) {
    const json& r = sprite.at("rect");
    return {r[0].get<int>(), r[1].get<int>(), r[2].get<int>(), r[3].get<int>()};
}

// Gap between two rects along the axis where they are apart; negative when they overlap.
int Gap(const Rect& a, const Rect& b) {
    // For a = {0, 0, 10, 10} and b = {12, 3, 5, 5}, gx is max(2, -17) = 2 and gy is max(-7, -8) =
    // -7, so the gap is 2. Two rects are apart as soon as one axis separates them, hence the
    // larger of the two.
    int gx = std::max(b.x - (a.x + a.w), a.x - (b.x + b.w));
    int gy = std::max(b.y - (a.y + a.h), a.y - (b.y + b.h));
    return std::max(gx, gy);
}

// A power of two has a single bit set, and taking 1 away clears it: 64 & 63 is 0, but 96 & 95 is
// 64. Zero would pass the bit test, so it is ruled out first.
bool IsPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

// Many sprites of random sizes, each one solid colour: any overlap or misplaced copy shows up
// as a wrong pixel inside some sprite's rect.
TEST_F(AssetToolTest, AtlasPacksManySpritesWithoutOverlap) {
    // The fixed seed repeats the same sizes on each run, so a failure can be reproduced. Sides go
    // down to 1 pixel, which covers the thinnest sprites.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> side(1, 90);
    struct Made {
        std::string name;
        int w, h;
        Rgba colour;
    };
    std::vector<Made> made;
    for (int i = 0; i < 60; ++i) {
        // The colours stay in byte range and differ for each sprite: at i = 59 red is 236 and
        // green is 196. A pixel taken from a neighbour therefore cannot pass for the right one.
        Made m{
            "s" + std::to_string(i), side(rng), side(rng), {static_cast<uint8_t>(i * 4), static_cast<uint8_t>(255 - i), 77, 255}};
        Surface s = NewSurface(m.w, m.h);
        SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, m.colour[0], m.colour[1], m.colour[2], m.colour[3]));
        fs::create_directories(Dir() / "src");
        ASSERT_EQ(IMG_SavePNG(s.get(), (Dir() / "src" / (m.name + ".png")).c_str()), 0);
        made.push_back(m);
    }

    json atlas = PackAtlas();
    ASSERT_FALSE(atlas.is_null());
    EXPECT_EQ(atlas["image"], "sheet.png");
    Surface sheet = LoadRgba(Dir() / "out" / "sheet.png");
    ASSERT_TRUE(sheet);
    int width = atlas["size"][0];
    int height = atlas["size"][1];
    EXPECT_EQ(sheet->w, width);
    EXPECT_EQ(sheet->h, height);
    // The width has to be a power of two, while the height may also be a multiple of 64: 512 x 320
    // passes, 320 x 512 does not.
    EXPECT_TRUE(IsPowerOfTwo(width) && (IsPowerOfTwo(height) || height % 64 == 0)) << width << "x" << height;
    EXPECT_LE(std::max(width, height), 4096);
    // Equal counts here and the lookup by name below together show that no sprite is lost and none
    // is added.
    ASSERT_EQ(atlas["sprites"].size(), made.size());

    std::vector<Rect> rects;
    for (const Made& m : made) {
        Rect r = RectOf(atlas["sprites"].at(m.name));
        EXPECT_EQ(r.w, m.w) << m.name;
        EXPECT_EQ(r.h, m.h) << m.name;
        // Room for the extruded ring on every side, inside the sheet.
        EXPECT_TRUE(r.x >= 1 && r.y >= 1 && r.x + r.w + 1 <= width && r.y + r.h + 1 <= height) << m.name;
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x) ASSERT_EQ(PixelAt(sheet.get(), r.x + x, r.y + y), m.colour) << m.name;
        rects.push_back(r);
    }
    // Starting j after i visits each pair once, 1770 pairs for 60 sprites. A gap of 2 leaves each
    // neighbour its own one-pixel ring.
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_GE(Gap(rects[i], rects[j]), 2) << made[i].name << " and " << made[j].name;
}

// Fully opaque sprites are marked so (the game draws them without blending and skips what they
// hide), and the packed copy of the sheet holds the same pixels as its PNG, in ARGB.
TEST_F(AssetToolTest, AtlasMarksOpaqueSpritesAndPacksTheSheet) {
    fs::create_directories(Dir() / "src");
    Surface solid = NewSurface(20, 12), holed = NewSurface(20, 12);
    SDL_FillRect(solid.get(), nullptr, SDL_MapRGBA(solid->format, 200, 40, 10, 255));
    SDL_FillRect(holed.get(), nullptr, SDL_MapRGBA(holed->format, 10, 40, 200, 255));
    // One pixel a single step below full alpha, in the last corner, is enough to take the opaque
    // mark away. Rows 0 to 10 stay solid, which is where the 11 in the expected rows comes from.
    SetPixel(holed.get(), 19, 11, {10, 40, 200, 254});
    ASSERT_EQ(IMG_SavePNG(solid.get(), (Dir() / "src" / "solid.png").c_str()), 0);
    ASSERT_EQ(IMG_SavePNG(holed.get(), (Dir() / "src" / "holed.png").c_str()), 0);
    // Strips: rows given top down as an alpha each, one pixel of a row a little different.
    struct Strip {
        const char* name;
        std::vector<int> rows;  // alpha of each row
        int oddAlpha;           // of the row's last pixel
        // Counts run inwards from an edge. The skyline has 3 empty rows at the top and 4 opaque
        // ones at the bottom, with its two rows of 128 counting as neither, so it gives 3, 0, 4,
        // 0.
        std::vector<int> want;  // empty top, opaque top, opaque bottom, empty bottom
    } strips[] = {
        {"skyline", {0, 0, 0, 128, 128, 255, 255, 255, 255}, -1, {3, 0, 4, 0}},
        {"ceiling", {255, 255, 200, 0}, -1, {0, 2, 0, 1}},
        {"holes", {0, 255, 255, 255}, 0, {1, 0, 0, 0}},  // a hole in every solid row
        {"puff", {0, 90, 0}, -1, {1, 0, 0, 1}},
    };
    for (const Strip& st : strips) {
        Surface s = NewSurface(6, static_cast<int>(st.rows.size()));
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                // The odd alpha replaces the last pixel of fully opaque rows alone, and -1 turns
                // it off. In "holes" it makes each 255 row neither opaque nor empty, so just the
                // one empty top row is counted.
                const int alpha = x == s->w - 1 && st.oddAlpha >= 0 && st.rows[static_cast<size_t>(y)] == 255
                                      ? st.oddAlpha
                                      : st.rows[static_cast<size_t>(y)];
                SetPixel(s.get(), x, y, {90, 90, 90, static_cast<uint8_t>(alpha)});
            }
        ASSERT_EQ(IMG_SavePNG(s.get(), (Dir() / "src" / (std::string(st.name) + ".png")).c_str()), 0);
    }
    json atlas = PackAtlas();
    ASSERT_FALSE(atlas.is_null());
    // value() with a default reads a missing key as false, so a missing mark is a plain mismatch
    // and not an exception.
    EXPECT_EQ(atlas["sprites"]["solid"].value("opaque", false), true);
    EXPECT_FALSE(atlas["sprites"]["solid"].contains("rows"));
    EXPECT_FALSE(atlas["sprites"]["holed"].contains("opaque"));
    EXPECT_EQ(atlas["sprites"]["holed"]["rows"], json::array({0, 11, 0, 0})) << "all but the last row are solid";
    for (const Strip& st : strips) {
        const json& sp = atlas["sprites"][st.name];
        EXPECT_FALSE(sp.contains("opaque")) << st.name;
        // A missing "rows" is read as four zeros. Each strip expects at least one other number, so
        // leaving the key out still fails here.
        EXPECT_EQ(sp.value("rows", json::array({0, 0, 0, 0})), json(st.want)) << st.name;
    }

    Surface sheet = LoadRgba(Dir() / "out" / "sheet.png");
    const std::string pix = ReadText(Dir() / "out" / "sheet.pix");
    wr::packed::Header h;
    std::string why;
    // The buffer size and the loops below are taken from this header, so the test stops if it
    // cannot be read.
    ASSERT_TRUE(wr::packed::ReadHeader(pix, h, why)) << why;
    ASSERT_EQ(h.width, sheet->w);
    ASSERT_EQ(h.height, sheet->h);
    std::vector<uint32_t> argb(static_cast<size_t>(h.width) * static_cast<size_t>(h.height));
    // Band b lands at row b * bandRows of the buffer, and the last argument is the row length in
    // bytes. With 64 rows to a band and a width of 256, band 2 would start at pixel 32768.
    for (int b = 0; b < static_cast<int>(h.bands.size()); ++b)
        ASSERT_TRUE(wr::packed::UnpackBand(pix, h, b, argb.data() + static_cast<size_t>(b) * h.bandRows * h.width, h.width * 4));
    for (int y = 0; y < h.height; ++y)
        for (int x = 0; x < h.width; ++x) {
            const Rgba c = PixelAt(sheet.get(), x, y);
            // The solid sprite's 200, 40, 10, 255 becomes 0xFFC8280A. The channels are widened to
            // unsigned first, because an alpha of 255 shifted by 24 does not fit a signed int.
            const uint32_t want = uint32_t{c[3]} << 24 | uint32_t{c[0]} << 16 | uint32_t{c[1]} << 8 | c[2];
            ASSERT_EQ(argb[static_cast<size_t>(y * h.width + x)], want) << x << "," << y;
        }
    // A damaged copy is refused, not read past its end.
    EXPECT_FALSE(wr::packed::ReadHeader(pix.substr(0, pix.size() / 2), h, why));
}

// SVG sizes follow the scales, borders pass through, the ring around a sprite repeats its edge
// pixels while the padding beyond stays transparent, and invisible pixels carry visible colour.
TEST_F(AssetToolTest, AtlasScalesBordersAndExtrudesEdges) {
    WriteText(Dir() / "src" / "wide.svg", Svg(40, 20));
    WriteText(Dir() / "src" / "plain.svg", Svg(10, 30, "#00ff00"));
    // "wide" has its own scale and border, while "plain" and "grid" are not named and show what a
    // sprite gets by default.
    WriteText(Dir() / "src" / "atlas.json", R"({"scale": 2.0, "sprites": {"wide": {"scale": 0.25, "border": [1, 2, 3, 4]}}})");
    // A 3x2 picture with a different colour in every pixel.
    Surface grid = NewSurface(3, 2);
    // Red runs 10, 50, 90 across and green 20, 120 down, so a ring pixel copied from the wrong
    // column or row is noticed.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            SetPixel(grid.get(), x, y, {static_cast<uint8_t>(40 * x + 10), static_cast<uint8_t>(100 * y + 20), 200, 255});
    ASSERT_EQ(IMG_SavePNG(grid.get(), (Dir() / "src" / "grid.png").c_str()), 0);
    // One visible red pixel, then invisible black ones.
    Surface edge = NewSurface(3, 1);
    // Fills with transparent black, so the two pixels beside the red one start with no colour of
    // their own.
    SDL_FillRect(edge.get(), nullptr, 0);
    SetPixel(edge.get(), 0, 0, {255, 0, 0, 255});
    ASSERT_EQ(IMG_SavePNG(edge.get(), (Dir() / "src" / "edge.png").c_str()), 0);

    json atlas = PackAtlas();
    ASSERT_FALSE(atlas.is_null());
    const json& sprites = atlas["sprites"];
    Rect wide = RectOf(sprites.at("wide"));
    Rect plain = RectOf(sprites.at("plain"));
    Rect g = RectOf(sprites.at("grid"));
    EXPECT_EQ(wide.w, 20);  // 40 x 2.0 x 0.25
    EXPECT_EQ(wide.h, 10);
    // Without an entry of its own, the sprite takes the atlas scale alone: 10 x 2 and 30 x 2.
    EXPECT_EQ(plain.w, 20);
    EXPECT_EQ(plain.h, 60);
    EXPECT_EQ(g.w, 6);  // the atlas scale applies to pictures too
    EXPECT_EQ(g.h, 4);
    // Four different numbers, so sides written in another order would not match.
    EXPECT_EQ(sprites["wide"]["border"], json({1, 2, 3, 4}));
    EXPECT_EQ(sprites["plain"]["border"], json({0, 0, 0, 0}));

    // At scale 1 the grid is copied exactly, so check its ring pixel by pixel.
    WriteText(Dir() / "src" / "atlas.json", R"({"sprites": {"wide": {"scale": 0.5}}})");
    // The new result replaces the old one, so the reference "sprites" and the rects read above no
    // longer apply and must not be used from here on.
    atlas = PackAtlas();
    ASSERT_FALSE(atlas.is_null());
    g = RectOf(atlas["sprites"].at("grid"));
    ASSERT_EQ(g.w, 3);
    Surface sheet = LoadRgba(Dir() / "out" / "sheet.png");
    ASSERT_TRUE(sheet);
    for (int y = -1; y <= g.h; ++y) {
        for (int x = -1; x <= g.w; ++x) {
            // Clamping maps a ring position to the nearest edge pixel: (-1, -1) is compared with
            // (0, 0) of the source and (3, 2) with (2, 1). Positions inside the sprite map to
            // themselves, so the same loop checks the copy too.
            int sx = std::clamp(x, 0, g.w - 1);
            int sy = std::clamp(y, 0, g.h - 1);
            EXPECT_EQ(PixelAt(sheet.get(), g.x + x, g.y + y), PixelAt(grid.get(), sx, sy)) << "at " << x << "," << y;
        }
    }
    // The invisible pixel next to the red one turns red, so filtering blends no black in.
    Rect e = RectOf(atlas["sprites"].at("edge"));
    // The alpha must stay 0: the pixel takes over the colour but is still invisible.
    EXPECT_EQ(PixelAt(sheet.get(), e.x + 1, e.y), Rgba({255, 0, 0, 0}));

    // Just past the ring, where the sheet goes on: transparent padding.
    const int below = g.y + g.h + 1;
    const int right = g.x + g.w + 1;
    // If the sprite sits at the sheet's lower edge there is no such row, and the loop does not run
    // instead of reading outside the surface. The loop for the right side does the same.
    for (int x = -1; x <= g.w && below < sheet->h; ++x) {
        EXPECT_EQ(PixelAt(sheet.get(), g.x + x, below)[3], 0) << "below, x " << x;
    }
    for (int y = -1; y <= g.h && right < sheet->w; ++y) {
        EXPECT_EQ(PixelAt(sheet.get(), right, g.y + y)[3], 0) << "right, y " << y;
    }
}

// Bad sources fail with a non-zero exit and a message naming the fault, and leave no output
// behind that an incremental build could take for a finished one.
TEST_F(AssetToolTest, AtlasRefusesBadSources) {
    // One set of source files, with a piece of text that the tool's message must contain.
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, std::string>> files;
        const char* message;
    };
    // Each case breaks one thing. Borders of 5 and 5 need 10 pixels of a sprite 8 wide, and the
    // misspelt "boarder" is itself the fault. In "same name twice" a.svg and a.png both make a
    // sprite "a", and the message must give that name although a.png is no picture either.
    const std::vector<Case> cases = {
        {"broken svg", {{"a.svg", Svg(8, 8)}, {"bad.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect"}}, "bad.svg"},
        {"settings name a missing sprite", {{"a.svg", Svg(8, 8)}, {"atlas.json", R"({"sprites": {"ghost": {}}})"}}, "ghost"},
        {"border wider than the sprite",
         {{"a.svg", Svg(8, 8)}, {"atlas.json", R"({"sprites": {"a": {"border": [5, 0, 5, 0]}}})"}},
         "border"},
        {"negative border", {{"a.svg", Svg(8, 8)}, {"atlas.json", R"({"sprites": {"a": {"border": [-1, 0, 0, 0]}}})"}}, "border"},
        {"unknown field", {{"a.svg", Svg(8, 8)}, {"atlas.json", R"({"sprites": {"a": {"boarder": [1, 1, 1, 1]}}})"}}, "boarder"},
        {"zero scale", {{"a.svg", Svg(8, 8)}, {"atlas.json", R"({"scale": 0})"}}, "scale"},
        {"settings not JSON", {{"a.svg", Svg(8, 8)}, {"atlas.json", "{"}}, "atlas.json"},
        {"same name twice", {{"a.svg", Svg(8, 8)}, {"a.png", "not a picture"}}, "\"a\""},
        {"no sprites", {{"notes.txt", "hello"}}, "no .svg or .png"},
        {"too big for one sheet", {{"a.svg", Svg(5000, 8)}}, "4096"},
    };
    for (const Case& c : cases) {
        // The sources start empty for each case, or the files of the case before would be packed
        // along with them.
        fs::remove_all(Dir() / "src");
        fs::create_directories(Dir() / "src");
        for (const auto& [name, text] : c.files) WriteText(Dir() / "src" / name, text);
        // Called directly because PackAtlas would record the expected non-zero exit as a failure.
        ToolResult r = RunTool("wr-atlas", {(Dir() / "src").string(), (Dir() / "out").string(), "--name", "sheet"});
        EXPECT_NE(r.code, 0) << c.what;
        // The exit code is not enough: a tool that could not be started gives -1, which is
        // non-zero as well, but its output lacks this text.
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.what << ": " << r.output;
        EXPECT_FALSE(fs::exists(Dir() / "out" / "sheet.png")) << c.what;
        EXPECT_FALSE(fs::exists(Dir() / "out" / "sheet.atlas.json")) << c.what;
    }
}

// Entries keep their relative names and exact bytes; the listing shows each with its size.
TEST_F(AssetToolTest, BundlePackThenList) {
    std::string picture(5000, '\0');
    // 31 and 251 share no factor, so each run of 251 bytes holds every value from 0 to 250 once.
    // Zero bytes and bytes above 127 are among them, and these would not survive handling as text.
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<char>(i * 31 % 251);
    const std::vector<std::pair<std::string, std::string>> files = {
        {"Scenes/logo.scene.json", R"({"root": {"name": "Logo"}})"},
        {"Atlases/logo.png", picture},
        {"Confirm/ConfirmView.prefab.json", std::string(3000, 'x')},
    };
    // The entry names added in the loop are relative to the folder given with --root, and the
    // bundle must keep them in that form.
    std::vector<std::string> args = {"pack", (Dir() / "out" / "logo.bundle").string(), "--root", (Dir() / "res").string()};
    for (const auto& [name, bytes] : files) {
        WriteText(Dir() / "res" / name, bytes);
        args.push_back(name);
    }
    // This file lies under the root but is not among the arguments; the check for extra entries
    // below would catch it.
    WriteText(Dir() / "res" / "Other/not-listed.json", "{}");
    ToolResult r = RunTool("wr-bundle", args);
    ASSERT_EQ(r.code, 0) << r.output;
    std::string first = ReadText(Dir() / "out" / "logo.bundle");

    ToolResult list = RunTool("wr-bundle", {"list", (Dir() / "out" / "logo.bundle").string()});
    ASSERT_EQ(list.code, 0) << list.output;
    // Each entry is read as a size and a name split by white space, which works because no name
    // here contains a space. The entries must come in the order they were passed.
    std::istringstream lines(list.output);
    for (const auto& [name, bytes] : files) {
        size_t size = 0;
        std::string listed;
        ASSERT_TRUE(lines >> size >> listed) << list.output;
        EXPECT_EQ(listed, name);
        EXPECT_EQ(size, bytes.size()) << name;
    }
    std::string extra;
    EXPECT_FALSE(lines >> extra) << "unexpected entry " << extra;

    int error = 0;
    // Opens the bundle as a zip through the library, so the stored bytes are checked without
    // relying on the tool's own listing.
    zip_t* zip = zip_open((Dir() / "out" / "logo.bundle").c_str(), ZIP_RDONLY, &error);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, bytes] : files) {
        zip_file_t* f = zip_fopen(zip, name.c_str(), 0);
        ASSERT_NE(f, nullptr) << name;
        // One byte more than expected, so an entry that is too long also shows: for the 5000-byte
        // picture, up to 5001 bytes can arrive, and the comparison fails.
        std::string read(bytes.size() + 1, '\0');
        zip_int64_t n = zip_fread(f, read.data(), read.size());
        zip_fclose(f);
        // A read error gives a negative count, which becomes an empty string and so a mismatch.
        read.resize(n < 0 ? 0 : static_cast<size_t>(n));
        EXPECT_EQ(read, bytes) << name;
    }
    zip_close(zip);

    // The same inputs give the same bytes, so an unchanged bundle never looks changed.
    ASSERT_EQ(RunTool("wr-bundle", args).code, 0);
    EXPECT_EQ(ReadText(Dir() / "out" / "logo.bundle"), first);
}

TEST_F(AssetToolTest, BundleRefusesBadInput) {
    WriteText(Dir() / "res" / "a.json", "{}");
    const fs::path out = Dir() / "out" / "b.bundle";
    const std::string root = (Dir() / "res").string();
    struct Case {
        const char* what;
        std::vector<std::string> files;
        const char* message;
    };
    // "../res/a.json" leads back to a file that does exist inside the root, so the refusal has to
    // come from the form of the path and not from a missing file.
    const std::vector<Case> cases = {
        {"missing file", {"a.json", "missing.json"}, "missing.json"},
        {"path leaving the root", {"../res/a.json"}, "../res/a.json"},
        {"absolute path", {"/etc/hostname"}, "/etc/hostname"},
        {"listed twice", {"a.json", "a.json"}, "twice"},
        {"nothing to pack", {}, "no files"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"pack", out.string(), "--root", root};
        args.insert(args.end(), c.files.begin(), c.files.end());
        ToolResult r = RunTool("wr-bundle", args);
        EXPECT_NE(r.code, 0) << c.what;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.what << ": " << r.output;
        // The first valid bundle is packed after this loop, so a file found here was left by one
        // of the refused runs.
        EXPECT_FALSE(fs::exists(out)) << c.what;
    }

    // A bundle cut short, as a failed download leaves it.
    ASSERT_EQ(RunTool("wr-bundle", {"pack", out.string(), "--root", root, "a.json"}).code, 0);
    std::string whole = ReadText(out);
    // A zip keeps its directory of entries at the end, so the first half has lost it and cannot be
    // listed.
    WriteText(Dir() / "cut.bundle", whole.substr(0, whole.size() / 2));
    ToolResult cut = RunTool("wr-bundle", {"list", (Dir() / "cut.bundle").string()});
    EXPECT_NE(cut.code, 0);
    EXPECT_NE(cut.output.find("cut.bundle"), std::string::npos) << cut.output;
}

// Nothing here creates the Scenes folder, so the tool has to make the parent of its target itself.
TEST_F(AssetToolTest, CheckJsonCopiesValidAndRefusesInvalid) {
    const std::string valid = "{\n  \"root\": {\"name\": \"Title\"}\n}\n";
    WriteText(Dir() / "good.scene.json", valid);
    WriteText(Dir() / "bad.scene.json", "{\n  \"root\": {,}\n}\n");
    const fs::path out = Dir() / "Scenes" / "x.scene.json";

    ToolResult ok = RunTool("wr-check-json", {"--copy", (Dir() / "good.scene.json").string(), out.string()});
    ASSERT_EQ(ok.code, 0) << ok.output;
    // Compared as text with its spacing and line ends, so JSON parsed and written out again in
    // another layout would not pass.
    EXPECT_EQ(ReadText(out), valid);

    // Removes the good copy, so that a file found at the end can come only from the refused run.
    fs::remove(out);
    ToolResult bad = RunTool("wr-check-json", {"--copy", (Dir() / "bad.scene.json").string(), out.string()});
    EXPECT_NE(bad.code, 0);
    EXPECT_NE(bad.output.find("bad.scene.json"), std::string::npos) << bad.output;
    EXPECT_NE(bad.output.find("line 2"), std::string::npos) << bad.output;
    EXPECT_FALSE(fs::exists(out));
}

}  // namespace
