#include "engine/render/Texture.h"

#include "engine/assets/Resources.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/render/Atlas.h"

#include <SDL_image.h>

#include <cstring>
#include <fstream>
#include <sstream>

namespace wr {
namespace {

Texture* s_first = nullptr;
// Bumped whenever the renderer changes; a handle made under another generation is stale.
uint64_t s_generation = 1;

std::shared_ptr<Asset> LoadPicture(const std::string& path, std::string bytes, const AssetSource* src) {
    auto t = Texture::FromBytes(bytes, (src ? src->Describe() + "/" : std::string()) + path);
    if (!t) return nullptr;
    t->path = path;
    t->source = src;
    return t;
}

struct PictureLoaders {
    PictureLoaders() {
        Resources::RegisterLoader(".png", LoadPicture);
        Resources::RegisterLoader(".jpg", LoadPicture);
        Resources::RegisterLoader(".jpeg", LoadPicture);
    }
};
const PictureLoaders s_loaders;

}  // namespace

Texture::Texture(SDL_Surface* surface) {
    if (surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        m_surface = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
    } else {
        m_surface = surface;
    }
    if (m_surface) {
        m_width = m_surface->w;
        m_height = m_surface->h;
    }
    m_next = s_first;
    if (s_first) s_first->m_prev = this;
    s_first = this;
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

std::shared_ptr<Texture> Texture::FromBytes(std::string_view bytes, const std::string& what) {
    WR_FAIL_IF_V(bytes.empty(), nullptr, "{}: no bytes to decode", what);
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
    WR_FAIL_IF_V(!s, nullptr, "{}: not a picture ({})", what, IMG_GetError());
    auto t = std::make_shared<Texture>(s);
    WR_FAIL_IF_V(!t->GetSurface(), nullptr, "{}: cannot convert the picture", what);
    return t;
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
    if (!src.m_surface || w <= 0 || h <= 0) return nullptr;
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
    return reinterpret_cast<const uint32_t*>(row)[x];
}

SDL_Texture* Texture::Handle(SDL_Renderer* r) {
    if (!r || !m_surface) return nullptr;
    if (m_handle && m_generation == s_generation) return m_handle;
    m_handle = SDL_CreateTextureFromSurface(r, m_surface);
    m_generation = s_generation;
    WR_ERROR_IF_V(!m_handle, nullptr, "texture {}: {}", path.empty() ? "(in memory)" : path, SDL_GetError());
    SDL_SetTextureBlendMode(m_handle, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(m_handle, m_linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return m_handle;
}

void Texture::DropHandle() {
    // A handle of an older generation died with its renderer; only a current one is ours to free.
    if (m_handle && m_generation == s_generation) SDL_DestroyTexture(m_handle);
    m_handle = nullptr;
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
