#pragma once
// Reads back what the engine drew: draws the current state headless and keeps the picture, so
// a test can probe pixels by screen position (origin at the bottom left, y up, as for input).

#include "engine/core/Math.h"

#include <SDL.h>

#include <cstdint>
#include <string>

namespace wr::test {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
    bool Near(const Rgba& o, int tol = 8) const;
    std::string Str() const;
};

class PixelProbe {
public:
    PixelProbe() = default;
    ~PixelProbe();
    PixelProbe(const PixelProbe&) = delete;
    PixelProbe& operator=(const PixelProbe&) = delete;

    /// Draws a frame now (Engine::CaptureScreenshot) and loads the written PNG.
    bool Capture();
    /// The pixel at screen position (x, y), y up.
    Rgba At(int x, int y) const;
    Rgba At(Vec2 p) const { return At(static_cast<int>(p.x), static_cast<int>(p.y)); }
    /// Pixels in the rectangle (screen, y up) that differ from the colour by more than tol.
    int CountDifferent(int x0, int y0, int x1, int y1, const Rgba& from, int tol = 8) const;
    int GetWidth() const { return m_surface ? m_surface->w : 0; }
    int GetHeight() const { return m_surface ? m_surface->h : 0; }
    const std::string& GetPath() const { return m_path; }

private:
    SDL_Surface* m_surface = nullptr;
    std::string m_path;
};

}  // namespace wr::test
