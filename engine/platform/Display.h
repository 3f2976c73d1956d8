#pragma once
// The screen the game draws on: its size in pixels, its window (none when headless) and whether the
// run is headless. The engine keeps it up to date; the layers below the engine read it here.

struct SDL_Window;
struct SDL_Renderer;

namespace wr {

class Display {
public:
    /// Size of the drawing surface in pixels (at least 1 once the engine runs).
    static int GetWidth() { return s_width; }
    static int GetHeight() { return s_height; }
    /// The window, or null when headless.
    static SDL_Window* GetWindow() { return s_window; }
    /// No window and no sound card: the virtual clock runs.
    static bool IsHeadless() { return s_headless; }

    /// The renderer everything draws with, or null before the engine runs.
    static SDL_Renderer* GetRenderer() { return s_renderer; }
    static void SetRenderer(SDL_Renderer* r) { s_renderer = r; }

    /// Set by the engine only.
    static void Set(int width, int height, SDL_Window* window, bool headless) {
        s_width = width;
        s_height = height;
        s_window = window;
        s_headless = headless;
    }

private:
    static inline int s_width = 1024;
    static inline int s_height = 768;
    static inline SDL_Window* s_window = nullptr;
    static inline bool s_headless = false;
    static inline SDL_Renderer* s_renderer = nullptr;
};

}  // namespace wr
