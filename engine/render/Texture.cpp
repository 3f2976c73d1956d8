#include "engine/render/Texture.h"

#include "engine/assets/Resources.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/platform/Display.h"
#include "engine/render/Atlas.h"
#include "engine/time/Time.h"

#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <sstream>

namespace wr {
namespace {

Texture* s_first = nullptr;
// Bumped whenever the renderer changes; a handle made under another generation is stale.
uint64_t s_generation = 1;
int s_stripLimit = 0;  // 0: the default for the renderer
uint64_t s_pictureTicks = 0;
uint64_t s_createTicks = 0;
int s_pictureDepth = 0;
int64_t s_stripFrame = -1;  // the frame a background load last made a renderer texture in

// Counts the time of picture work once, however deep the calls that do it nest.
struct PictureTime {
    uint64_t start = SDL_GetPerformanceCounter();
    PictureTime() { ++s_pictureDepth; }
    ~PictureTime() {
        if (--s_pictureDepth == 0) s_pictureTicks += SDL_GetPerformanceCounter() - start;
    }
    PictureTime(const PictureTime&) = delete;
    PictureTime& operator=(const PictureTime&) = delete;
};

struct CreateTime {
    uint64_t start = SDL_GetPerformanceCounter();
    CreateTime() = default;
    ~CreateTime() { s_createTicks += SDL_GetPerformanceCounter() - start; }
    CreateTime(const CreateTime&) = delete;
    CreateTime& operator=(const CreateTime&) = delete;
};

// Making a texture costs about a millisecond per megabyte under a software rasteriser on a busy
// machine (a third of that on a quiet one), all at once.
uint64_t CreateEstimate(int width, int rows) {
    const double sec = 1e-3 * static_cast<double>(width) * rows * 4 / 1e6;
    return static_cast<uint64_t>(sec * static_cast<double>(SDL_GetPerformanceFrequency()));
}

std::shared_ptr<Asset> LoadPicture(const std::string& path, std::string bytes, const AssetSource* src) {
    auto t = Texture::FromBytes(bytes, (src ? src->Describe() + "/" : std::string()) + path);
    if (!t) return nullptr;
    t->path = path;
    t->source = src;
    return t;
}

std::shared_ptr<Asset> LoadPacked(const std::string& path, std::string bytes, const AssetSource* src) {
    auto t = Texture::FromPacked(bytes, (src ? src->Describe() + "/" : std::string()) + path);
    if (!t) return nullptr;
    t->path = path;
    t->source = src;
    return t;
}

struct PictureLoaders {
    PictureLoaders() {
        Resources::RegisterLoader(packed::kExtension, LoadPacked);
        Resources::RegisterLoader(".png", LoadPicture);
        Resources::RegisterLoader(".jpg", LoadPicture);
        Resources::RegisterLoader(".jpeg", LoadPicture);
    }
};
const PictureLoaders s_loaders;

// Whether the renderer keeps its own copy of each picture (an accelerated one does; the software
// renderer's pixels are what pixel tests read, and they are made again after a resize).
bool KeepsOwnCopy(SDL_Renderer* r) {
    static SDL_Renderer* known = nullptr;
    static bool accelerated = false;
    if (!r) return false;
    if (r != known) {
        SDL_RendererInfo info;
        accelerated = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
        known = r;
    }
    return accelerated;
}

void SetUp(SDL_Texture* h, bool linear) {
    SDL_SetTextureBlendMode(h, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(h, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

}  // namespace

void Texture::Link() {
    m_next = s_first;
    if (s_first) s_first->m_prev = this;
    s_first = this;
}

Texture::Texture(SDL_Surface* surface) {
    // The pixels stay in the format they came in when the renderer takes them as they are.
    if (surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888 && !KeepsOwnCopy(Display::GetRenderer())) {
        m_surface = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
    } else {
        m_surface = surface;
    }
    if (m_surface) {
        m_width = m_surface->w;
        m_height = m_surface->h;
    }
    Link();
}

int Texture::LiveCount() {
    int n = 0;
    for (const Texture* t = s_first; t; t = t->m_next) ++n;
    return n;
}

Texture::~Texture() {
    DropHandle();
    if (m_surface) SDL_FreeSurface(m_surface);
    if (m_prev)
        m_prev->m_next = m_next;
    else
        s_first = m_next;
    if (m_next) m_next->m_prev = m_prev;
}

std::shared_ptr<Texture> Texture::FromBytes(std::string_view bytes, const std::string& what, LogLevel level) {
    // The caller says how bad a picture that is not one is: a missing atlas picture is an error,
    // a downloaded one that is not a picture only a warning.
    if (bytes.empty()) {
        WR_LOG_AT(level, "{}: no bytes to decode", what);
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!s) {
        WR_LOG_AT(level, "{}: not a picture ({})", what, IMG_GetError());
        return nullptr;
    }
    auto t = std::make_shared<Texture>(s);
    if (!t->GetSurface()) {
        WR_LOG_AT(level, "{}: cannot convert the picture", what);
        return nullptr;
    }
    return t;
}

std::shared_ptr<Texture> Texture::FromPacked(std::string_view bytes, const std::string& what) {
    PictureLoad load(std::string(bytes), what, true);
    load.Step(UINT64_MAX);
    return load.Take();
}

std::shared_ptr<Texture> Texture::FromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    WR_FAIL_IF_V(!in, nullptr, "{}: cannot open the picture", path);
    std::ostringstream ss;
    ss << in.rdbuf();
    return FromBytes(ss.str(), path);
}

std::shared_ptr<Texture> Texture::Solid(int w, int h, uint32_t argb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w > 0 ? w : 1, h > 0 ? h : 1, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, argb);
    return std::make_shared<Texture>(s);
}

std::shared_ptr<Texture> Texture::FromRegion(const Texture& src, int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) return nullptr;
    if (!src.m_surface) {
        // Only the renderer holds the pixels: copy the part on the renderer, from each strip it
        // crosses.
        SDL_Renderer* r = Display::GetRenderer();
        const auto strips = r ? const_cast<Texture&>(src).Strips(r) : std::span<const Strip>();
        SDL_Texture* to =
            !strips.empty() ? SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h) : nullptr;
        if (!to) return nullptr;
        SDL_Texture* previous = SDL_GetRenderTarget(r);
        SDL_SetRenderTarget(r, to);
        for (const Strip& st : strips) {
            const int y0 = std::max(y, st.from), y1 = std::min(y + h, st.to);
            if (y1 <= y0) continue;
            SDL_SetTextureBlendMode(st.handle, SDL_BLENDMODE_NONE);
            const SDL_Rect part{x, y0 - st.top, w, y1 - y0};
            const SDL_Rect at{0, y0 - y, w, y1 - y0};
            SDL_RenderCopy(r, st.handle, &part, &at);
            SDL_SetTextureBlendMode(st.handle, SDL_BLENDMODE_BLEND);
        }
        SDL_SetRenderTarget(r, previous);
        std::shared_ptr<Texture> t(new Texture());
        t->Link();
        t->m_width = w;
        t->m_height = h;
        t->m_strips = {Strip{to, 0, h, 0, h}};
        t->m_generation = s_generation;
        SetUp(to, t->m_linear);
        return t;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_Rect from{x, y, w, h};
    SDL_SetSurfaceBlendMode(src.m_surface, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(src.m_surface, &from, s, nullptr);
    SDL_SetSurfaceBlendMode(src.m_surface, SDL_BLENDMODE_BLEND);
    return std::make_shared<Texture>(s);
}

uint32_t Texture::PixelAt(int x, int y) const {
    if (!m_surface || x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    const auto* row = static_cast<const uint8_t*>(m_surface->pixels) + static_cast<ptrdiff_t>(y) * m_surface->pitch;
    const uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
    if (m_surface->format->format == SDL_PIXELFORMAT_ARGB8888) return p;
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(p, m_surface->format, &r, &g, &b, &a);
    return uint32_t{a} << 24 | uint32_t{r} << 16 | uint32_t{g} << 8 | b;
}

void Texture::SetStripLimit(int texels) { s_stripLimit = std::max(0, texels); }

int Texture::StripLimit(SDL_Renderer* r) {
    if (s_stripLimit > 0) return s_stripLimit;
    return KeepsOwnCopy(r) ? kDefaultStripLimit : INT_MAX;
}

std::vector<std::pair<int, int>> Texture::StripRows(int width, int height, int limitTexels) {
    if (width <= 0 || height <= 0 || static_cast<int64_t>(width) * height <= limitTexels) return {{0, height}};
    // A strip holds its own rows and one more on each side; all of them within the limit.
    const int held = std::max(3, limitTexels / width);
    const int own = held - 2;
    const int n = (height + own - 1) / own;
    std::vector<std::pair<int, int>> rows;
    rows.reserve(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
        rows.emplace_back(static_cast<int>(static_cast<int64_t>(height) * k / n),
                          static_cast<int>(static_cast<int64_t>(height) * (k + 1) / n));
    return rows;
}

uint64_t Texture::PictureTicks() { return s_pictureTicks; }
uint64_t Texture::CreateTicks() { return s_createTicks; }

void Texture::PlanStrips(SDL_Renderer* r) {
    if (m_generation != s_generation) {
        m_strips.clear();  // those handles died with their renderer
        m_generation = s_generation;
    }
    if (!m_strips.empty()) return;
    for (const auto& [from, to] : StripRows(m_width, m_height, StripLimit(r))) {
        Strip s;
        s.from = from;
        s.to = to;
        s.top = std::max(0, from - 1);
        s.rows = std::min(m_height, to + 1) - s.top;
        m_strips.push_back(s);
    }
}

bool Texture::Complete() const {
    if (m_strips.empty() || m_generation != s_generation) return false;
    for (const Strip& s : m_strips)
        if (!s.handle) return false;
    return true;
}

bool Texture::MakeStrip(SDL_Renderer* r, Strip& s) {
    if (!m_surface) return false;  // its pixels went with an earlier renderer
    SDL_Texture* h = nullptr;
    {
        CreateTime timed;
        if (m_strips.size() == 1) {
            h = SDL_CreateTextureFromSurface(r, m_surface);
        } else {
            // A view of the strip's rows, in the pixels' own format.
            const bool locked = SDL_MUSTLOCK(m_surface) && SDL_LockSurface(m_surface) == 0;
            auto* rows = static_cast<uint8_t*>(m_surface->pixels) + static_cast<ptrdiff_t>(s.top) * m_surface->pitch;
            SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(rows, m_width, s.rows, m_surface->format->BitsPerPixel,
                                                                   m_surface->pitch, m_surface->format->format);
            if (view) {
                if (m_surface->format->palette) SDL_SetSurfacePalette(view, m_surface->format->palette);
                Uint32 key = 0;
                if (SDL_GetColorKey(m_surface, &key) == 0) SDL_SetColorKey(view, SDL_TRUE, key);
                h = SDL_CreateTextureFromSurface(r, view);
                SDL_FreeSurface(view);
            }
            if (locked) SDL_UnlockSurface(m_surface);
        }
    }
    WR_ERROR_IF_V(!h, false, "texture {}: {}", path.empty() ? "(in memory)" : path, SDL_GetError());
    SetUp(h, m_linear);
    s.handle = h;
    return true;
}

void Texture::LetPixelsGo(SDL_Renderer* r) {
    if (m_surface && Complete() && KeepsOwnCopy(r)) {
        SDL_FreeSurface(m_surface);
        m_surface = nullptr;
    }
}

std::span<const Texture::Strip> Texture::Strips(SDL_Renderer* r) {
    if (!r) return {};
    if (Complete()) return m_strips;
    PictureTime timed;
    PlanStrips(r);
    for (Strip& s : m_strips)
        if (!s.handle && !MakeStrip(r, s)) return {};
    LetPixelsGo(r);
    return m_strips;
}

SDL_Texture* Texture::Handle(SDL_Renderer* r) {
    const auto strips = Strips(r);
    return strips.size() == 1 ? strips[0].handle : nullptr;
}

PictureLoad::PictureLoad(std::string bytes, std::string what, bool packed)
    : m_bytes(std::move(bytes)), m_what(std::move(what)), m_packed(packed) {}

PictureLoad::~PictureLoad() = default;

bool PictureLoad::MayMakeStrip(int width, int rows, uint64_t deadline) {
    // One texture a frame, whichever load makes it, and only in a slice with room for it; a load
    // that waited a slice for it makes it then.
    const int64_t frame = Time::GetFrameCount();
    const bool fits = deadline == UINT64_MAX ||
                      (frame != s_stripFrame && SDL_GetPerformanceCounter() + CreateEstimate(width, rows) <= deadline);
    if (!fits && !m_waitedForSlice) {
        m_waitedForSlice = true;
        return false;
    }
    m_waitedForSlice = false;
    s_stripFrame = frame;
    return true;
}

float PictureLoad::Progress() const {
    if (m_done) return 1;
    if (!m_started || m_header.bands.empty()) return 0;
    return static_cast<float>(m_nextBand) / static_cast<float>(m_header.bands.size());
}

bool PictureLoad::Step(uint64_t deadline) {
    if (m_done) return true;
    PictureTime timed;
    SDL_Renderer* r = Display::GetRenderer();
    if (!m_packed) {
        if (!m_started) {
            m_started = true;
            m_result = Texture::FromBytes(m_bytes, m_what, LogLevel::Error);
            m_bytes = {};
            if (!m_result || !r || Texture::StripRows(m_result->m_width, m_result->m_height, Texture::StripLimit(r)).size() < 2) {
                m_done = true;  // the renderer's copy is made on first use
                return true;
            }
            if (SDL_GetPerformanceCounter() >= deadline) return false;
        }
        // A picture held in strips goes to the renderer a strip a slice.
        Texture& t = *m_result;
        t.PlanStrips(r);
        for (Texture::Strip& s : t.m_strips) {
            if (s.handle) continue;
            if (!MayMakeStrip(t.m_width, s.rows, deadline)) return false;
            if (!t.MakeStrip(r, s)) break;  // tried again on first use
        }
        t.LetPixelsGo(r);
        m_done = true;
        return true;
    }
    if (!m_started) {
        m_started = true;
        std::string why;
        if (!packed::ReadHeader(m_bytes, m_header, why)) {
            Log::Error("{}: {}", m_what, why);
            m_done = true;
            return true;
        }
        std::shared_ptr<Texture> t(new Texture());
        t->Link();
        t->m_width = m_header.width;
        t->m_height = m_header.height;
        const bool keeps = KeepsOwnCopy(r);
        if (r) t->PlanStrips(r);
        // Under an accelerated renderer the bands go straight to it: no full copy of the pixels in
        // memory. The software renderer keeps the pixels and makes its copy on first use, unless
        // the picture is held in strips: those are made and filled band by band here too.
        m_toRenderer = r && (keeps || t->m_strips.size() > 1);
        if (!m_toRenderer) t->m_strips.clear();
        if (!keeps) {
            // Not zeroed first (every band overwrites its rows), so the pages of a big picture are
            // touched band by band instead of all in the first slice. The surface owns the memory.
            const int pitch = m_header.width * 4;
            void* pixels = SDL_malloc(static_cast<size_t>(pitch) * static_cast<size_t>(m_header.height));
            t->m_surface = pixels ? SDL_CreateRGBSurfaceWithFormatFrom(pixels, m_header.width, m_header.height, 32, pitch,
                                                                       SDL_PIXELFORMAT_ARGB8888)
                                  : nullptr;
            if (t->m_surface)
                t->m_surface->flags &= ~SDL_PREALLOC;  // SDL_FreeSurface frees the pixels with SDL_free
            else
                SDL_free(pixels);
            if (!t->m_surface) {
                Log::Error("{}: no memory for a {}x{} picture", m_what, m_header.width, m_header.height);
                m_done = true;
                return true;
            }
        }
        m_result = std::move(t);
    }
    Texture& t = *m_result;
    const int count = static_cast<int>(m_header.bands.size());
    auto fail = [&](const char* what) {
        Log::Error("{}: {}", m_what, what);
        m_result.reset();
        m_done = true;
        return true;
    };
    while (m_nextBand < count) {
        const int y0 = m_nextBand * m_header.bandRows;
        const int rows = std::min(m_header.bandRows, m_header.height - y0);
        if (m_toRenderer) {
            // The strips this band goes to are made when it first needs them, each starting a
            // slice of its own unless it fits in what is left of this one.
            for (Texture::Strip& s : t.m_strips) {
                if (s.handle || s.top >= y0 + rows || s.top + s.rows <= y0) continue;
                if (!MayMakeStrip(t.m_width, s.rows, deadline)) return false;
                {
                    CreateTime created;
                    s.handle = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, t.m_width, s.rows);
                }
                if (!s.handle) {
                    Log::Error("{}: {}", m_what, SDL_GetError());
                    return fail("the renderer cannot hold the picture");
                }
                SetUp(s.handle, t.m_linear);
            }
        }
        const uint8_t* band = nullptr;
        int pitch = m_header.width * 4;
        bool ok;
        if (t.m_surface) {
            pitch = t.m_surface->pitch;
            auto* dst = static_cast<uint8_t*>(t.m_surface->pixels) + static_cast<ptrdiff_t>(y0) * pitch;
            ok = packed::UnpackBand(m_bytes, m_header, m_nextBand, dst, pitch);
            band = dst;
        } else {
            m_band.resize(static_cast<size_t>(m_header.width) * static_cast<size_t>(rows));
            ok = packed::UnpackBand(m_bytes, m_header, m_nextBand, m_band.data(), pitch);
            band = reinterpret_cast<const uint8_t*>(m_band.data());
        }
        if (ok && m_toRenderer) {
            // Each strip takes the rows of the band it holds (the rows where two meet go to both).
            for (const Texture::Strip& s : t.m_strips) {
                const int a = std::max(y0, s.top), b = std::min(y0 + rows, s.top + s.rows);
                if (b <= a || !s.handle) continue;
                const SDL_Rect part{0, a - s.top, m_header.width, b - a};
                ok = ok && SDL_UpdateTexture(s.handle, &part, band + static_cast<ptrdiff_t>(a - y0) * pitch, pitch) == 0;
            }
        }
        if (!ok) return fail("a damaged packed picture");
        ++m_nextBand;
        if (SDL_GetPerformanceCounter() >= deadline) break;
    }
    if (m_nextBand < count) return false;
    m_done = true;
    m_bytes = {};
    m_band = {};
    return true;
}

void Texture::DropHandle() {
    // Handles of an older generation died with their renderer; only current ones are ours to free.
    if (m_generation == s_generation)
        for (const Strip& s : m_strips)
            if (s.handle) SDL_DestroyTexture(s.handle);
    m_strips.clear();
}

bool TextureRef::FromJson(const nlohmann::json& j, TextureRef& v, LoadContext& ctx, std::string& err) {
    if (j.is_null()) {
        v = {};
        return true;
    }
    const bool inBundle = ctx.source && ctx.source != &Resources::Folder();
    if (j.is_object()) {
        if (!j.contains("atlas") || !j["atlas"].is_string() || !j.contains("sprite") || !j["sprite"].is_string()) {
            err = "expected {\"atlas\": name, \"sprite\": name}";
            return false;
        }
        const std::string sprite = j["sprite"].get<std::string>();
        auto atlas = Atlas::Load(j["atlas"].get<std::string>(), ctx.source);
        const AtlasSprite* sp = atlas ? atlas->Find(sprite) : nullptr;
        if (!sp || !atlas->texture) {
            err = "no sprite \"" + sprite + "\" in atlas \"" + j["atlas"].get<std::string>() + "\"";
            return false;
        }
        v.path = atlas->name + "/" + sprite;
        v.texture = Texture::FromRegion(*atlas->texture, sp->x, sp->y, sp->w, sp->h);
        if (v.texture) v.texture->path = v.path;
        return v.texture != nullptr;
    }
    if (!j.is_string()) {
        err = "expected a picture path, got " + detail::JsonTypeName(j);
        return false;
    }
    v.path = j.get<std::string>();
    v.texture.reset();
    if (v.path.empty()) return true;
    auto endsWith = [&](const char* ext) { return v.path.size() > std::strlen(ext) && v.path.ends_with(ext); };
    if (endsWith(".png") || endsWith(".jpg") || endsWith(".jpeg")) {
        std::optional<std::string> bytes;
        if (inBundle) bytes = ctx.source->Read(v.path);
        if (!bytes) bytes = Resources::Folder().Read(v.path);
        if (bytes) v.texture = Texture::FromBytes(*bytes, v.path);
        if (v.texture) v.texture->path = v.path;
    } else {
        if (inBundle) v.texture = std::dynamic_pointer_cast<Texture>(Resources::LoadFrom(*ctx.source, v.path));
        if (!v.texture) v.texture = Resources::Load<Texture>(v.path);
    }
    if (!v.texture) {
        err = "picture \"" + v.path + "\" not found";
        return false;
    }
    return true;
}

void Texture::OnRendererChanged() {
    for (Texture* t = s_first; t; t = t->m_next) t->DropHandle();
    ++s_generation;
}

}  // namespace wr
