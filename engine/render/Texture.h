#pragma once
// A picture: its pixels in memory, and the renderer's copy made on first use.
// Under the software renderer (headless runs, pixel tests) the pixels stay, and renderer copies
// are dropped whenever the renderer goes (a resize of the headless surface, shutdown) and made
// again on demand. Under an accelerated renderer the driver holds the picture, so the memory copy
// is let go once the renderer's copy exists (a window's renderer lasts the whole run).
// A big picture goes to an accelerated renderer as several textures, full-width strips of rows,
// so that no single texture takes long to make; DrawBatch cuts what it draws along their edges.

#include "engine/assets/Asset.h"
#include "engine/core/Log.h"
#include "engine/render/PackedPicture.h"
#include "engine/scene/FieldCodec.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wr {

class Texture : public Asset {
public:
    /// Takes ownership of the surface (any format; kept as ARGB8888).
    explicit Texture(SDL_Surface* surface);
    ~Texture() override;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// Decodes PNG or JPG bytes (a file's content, a downloaded picture). Null after a log line of
    /// the given level when the bytes are not a picture; `what` names the source in that line.
    static std::shared_ptr<Texture> FromBytes(std::string_view bytes, const std::string& what = "picture",
                                              LogLevel level = LogLevel::Warning);
    /// Unpacks a packed picture (PackedPicture.h). Null after a log line when the bytes are bad.
    static std::shared_ptr<Texture> FromPacked(std::string_view bytes, const std::string& what = "picture");
    /// Reads a PNG or JPG file from disk.
    static std::shared_ptr<Texture> FromFile(const std::string& path);
    /// A picture of one colour (placeholders, tests).
    static std::shared_ptr<Texture> Solid(int w, int h, uint32_t argb);
    /// A copy of part of another picture (a sprite of an atlas as a picture of its own).
    static std::shared_ptr<Texture> FromRegion(const Texture& src, int x, int y, int w, int h);

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    const SDL_Surface* GetSurface() const { return m_surface; }
    /// Whether the memory copy of the pixels is still held.
    bool HasPixels() const { return m_surface != nullptr; }
    /// Reads one pixel as 0xAARRGGBB; 0 outside (and once the pixels are let go).
    uint32_t PixelAt(int x, int y) const;

    /// Part of the renderer's copy: the picture's rows [top, top + rows). It stands for the rows
    /// [from, to) when drawn; the row on each side of that is held too, so smooth sampling up to
    /// the edge reads what one texture of the whole picture would.
    struct Strip {
        SDL_Texture* handle = nullptr;
        int top = 0, rows = 0;
        int from = 0, to = 0;
    };
    /// The renderer's copy, made on first use after each renderer change: one strip for most
    /// pictures. Empty on failure.
    std::span<const Strip> Strips(SDL_Renderer* r);
    /// The renderer's texture of the whole picture; null on failure and when it is held in strips.
    SDL_Texture* Handle(SDL_Renderer* r);
    /// Drops the renderer copy (the pixels stay).
    void DropHandle();

    /// Pictures with more texels than this are held in strips (about 2 MB each at most). Under the
    /// software renderer pictures stay whole unless the limit is set; 0 goes back to the default.
    static void SetStripLimit(int texels);
    static int StripLimit(SDL_Renderer* r);
    /// The rows [from, to) each strip of a picture stands for, under a limit of that many texels.
    static std::vector<std::pair<int, int>> StripRows(int width, int height, int limitTexels);
    static constexpr int kDefaultStripLimit = 512 * 1024;

    /// Time spent on pictures (unpacking, making renderer textures, sending them pixels) and the
    /// part of it making renderer textures, in SDL_GetPerformanceCounter ticks since the start.
    static uint64_t PictureTicks();
    static uint64_t CreateTicks();

    /// Smooth scaling (default) or nearest pixel.
    void SetLinearFilter(bool on) { m_linear = on; }
    bool IsLinearFilter() const { return m_linear; }

    /// Called by the render system when the renderer it draws with is about to go or has come.
    static void OnRendererChanged();
    /// Pictures alive now (the soak counts them at every return to the row).
    static int LiveCount();

private:
    friend class PictureLoad;
    Texture() = default;
    void Link();
    /// Lays out the strips (no handles yet) when there are none of this renderer's.
    void PlanStrips(SDL_Renderer* r);
    /// Makes one strip's texture from the pixels in memory; false after a log line.
    bool MakeStrip(SDL_Renderer* r, Strip& s);
    bool Complete() const;
    /// Frees the pixels in memory once a renderer that keeps its own copy holds them all.
    void LetPixelsGo(SDL_Renderer* r);
    SDL_Surface* m_surface = nullptr;
    std::vector<Strip> m_strips;  // the renderer's copy; handles still null are yet to be made
    uint64_t m_generation = 0;
    int m_width = 0, m_height = 0;
    bool m_linear = true;
    Texture* m_prev = nullptr;
    Texture* m_next = nullptr;
};

/// A picture loaded a slice at a time, for loads that spread over frames. A packed picture
/// unpacks (and, under an accelerated renderer, goes to the renderer) a few bands per Step; a
/// PNG or JPG decodes in one Step.
class PictureLoad {
public:
    PictureLoad(std::string bytes, std::string what, bool packed);
    PictureLoad(const PictureLoad&) = delete;
    PictureLoad& operator=(const PictureLoad&) = delete;
    ~PictureLoad();
    /// Works until done or past the deadline (SDL_GetPerformanceCounter ticks); true once done.
    bool Step(uint64_t deadlineTicks);
    /// Fraction of the work done, 0..1.
    float Progress() const;
    /// The picture, null when it failed; call once Step returned true.
    std::shared_ptr<Texture> Take() { return std::move(m_result); }

private:
    /// Whether a renderer texture of that size may be made in this Step; false: wait for the next.
    bool MayMakeStrip(int width, int rows, uint64_t deadline);
    std::string m_bytes;
    std::string m_what;
    bool m_packed;
    bool m_done = false;
    bool m_started = false;
    bool m_waitedForSlice = false;
    bool m_toRenderer = false;  // bands go to the strips as they are unpacked
    int m_nextBand = 0;
    packed::Header m_header;
    std::shared_ptr<Texture> m_result;
    std::vector<uint32_t> m_band;  // one band, on its way to the renderer
};

/// A component field naming a picture: a resource path ("Textures/poster"), a file of the
/// resources folder or of the scene's bundle with its extension ("Textures/poster.jpg"), or a
/// sprite of an atlas copied out as a picture ({"atlas": "showcase", "sprite": "photo"}).
struct TextureRef {
    std::string path;
    std::shared_ptr<Texture> texture;

    Texture* Get() const { return texture.get(); }
    explicit operator bool() const { return texture != nullptr; }
    static bool FromJson(const nlohmann::json& j, TextureRef& v, LoadContext& ctx, std::string& err);
};

}  // namespace wr
