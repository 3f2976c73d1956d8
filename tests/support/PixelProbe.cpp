/*
 * Captures the engine's picture to a PNG, loads it back as a 32-bit surface and answers pixel
 * queries from that copy. Capture must succeed before At or CountDifferent say anything about the
 * screen, and later drawing shows only after another Capture.
 */
#include "tests/support/PixelProbe.h"

#include "engine/app/Engine.h"
#include "engine/platform/Platform.h"

#include <SDL_image.h>
#include <fmt/format.h>

#include <cstdlib>

namespace wr::test {

bool Rgba::Near(const Rgba& o, int tol) const {
    return std::abs(r - o.r) <= tol && std::abs(g - o.g) <= tol && std::abs(b - o.b) <= tol && std::abs(a - o.a) <= tol;
}

std::string Rgba::Str() const { return fmt::format("({}, {}, {}, {})", r, g, b, a); }

PixelProbe::~PixelProbe() {
    if (m_surface) SDL_FreeSurface(m_surface);
}

bool PixelProbe::Capture() {
    static int n = 0;
    // WR_PROBE_DIR keeps the pictures for a look after the test.
    const char* keep = std::getenv("WR_PROBE_DIR");
    // The counter is shared by all probes in the process, so their pictures do not overwrite each
    // other.
    m_path = fmt::format("{}/probe-{}.png", keep ? keep : Platform::GetPersistentDataPath(), ++n);
    if (!Engine::Get().CaptureScreenshot(m_path)) return false;
    if (m_surface) SDL_FreeSurface(m_surface);
    SDL_Surface* s = IMG_Load(m_path.c_str());
    // One fixed pixel format lets At read 32-bit values with constant shifts, whatever format the
    // PNG loaded as.
    m_surface = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (s) SDL_FreeSurface(s);
    return m_surface != nullptr;
}

Rgba PixelProbe::At(int x, int y) const {
    // Outside the picture, or without one, the result is all zeros.
    if (!m_surface || x < 0 || y < 0 || x >= m_surface->w || y >= m_surface->h) return {};
    // Surface rows run from the top, screen y from the bottom: with height 100, y 0 reads row 99.
    const int row = m_surface->h - 1 - y;
    const auto* p = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(m_surface->pixels) + row * m_surface->pitch);
    const uint32_t v = p[x];
    return {static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF),
            static_cast<int>(v >> 24)};
}

int PixelProbe::CountDifferent(int x0, int y0, int x1, int y1, const Rgba& from, int tol) const {
    int n = 0;
    // The upper bounds are excluded, so 0 to 10 covers ten columns or rows.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (!At(x, y).Near(from, tol)) ++n;
    return n;
}

}  // namespace wr::test
