// A bare SDL program beside the game: a window with the same accelerated renderer, filling a
// given number of pixels per frame: one clear, the rest blended, textured full-screen quads. It tells what the
// rasteriser costs for that fill, with no engine around it, and what such a window weighs.
//
//   bare_fill --pixels N [--frames F] [--size WxH] [--stats FILE]
//
// Prints (or writes) JSON: work per frame without the wait for the next frame (p50, p90, p99,
// max, in ms) and the peak resident memory.
#include <SDL.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = static_cast<size_t>(std::ceil(q * static_cast<double>(v.size()))) - 1;
    return v[std::min(i, v.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
    double pixels = 0;
    int frames = 600, w = 1024, h = 768;
    std::string statsPath;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--pixels")
            pixels = std::atof(argv[i + 1]);
        else if (a == "--frames")
            frames = std::max(1, std::atoi(argv[i + 1]));
        else if (a == "--size")
            std::sscanf(argv[i + 1], "%dx%d", &w, &h);
        else if (a == "--stats")
            statsPath = argv[i + 1];
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_fill: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* win = SDL_CreateWindow("bare fill", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* r = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (!r) {
        std::fprintf(stderr, "bare_fill: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GetRendererOutputSize(r, &w, &h);
    // A half-transparent gradient picture, drawn blended like the game's sprites.
    SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 256, 256);
    std::vector<Uint32> px(256 * 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            px[static_cast<size_t>(y * 256 + x)] = 0xc0000000u | Uint32(x) << 16 | Uint32(y) << 8 | 0x80;
    SDL_UpdateTexture(tex, nullptr, px.data(), 256 * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);

    const double screen = static_cast<double>(w) * h;
    const double layers = screen > 0 ? std::max(0.0, pixels / screen - 1) : 0;
    std::vector<double> work, cpu;
    work.reserve(static_cast<size_t>(frames));
    auto cpuNow = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    };
    using Clock = std::chrono::steady_clock;
    for (int f = 0; f < frames; ++f) {
        const auto start = Clock::now();
        const double cpu0 = cpuNow();
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
        }
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        // Whole screens, then a band of the screen for the fraction left over.
        double left = layers;
        while (left > 1e-6) {
            const double part = std::min(1.0, left);
            const SDL_Rect dst{0, 0, w, std::max(1, static_cast<int>(std::lround(h * part)))};
            SDL_RenderCopy(r, tex, nullptr, &dst);
            left -= part;
        }
        SDL_RenderPresent(r);
        const double spent = std::chrono::duration<double>(Clock::now() - start).count();
        work.push_back(spent * 1000.0);
        cpu.push_back((cpuNow() - cpu0) * 1000.0);
        if (spent < 1.0 / 60 - 0.002) std::this_thread::sleep_for(std::chrono::duration<double>(1.0 / 60 - spent - 0.001));
    }
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    char out[512];
    std::snprintf(out, sizeof out,
                  "{\"frames\": %d, \"pixels_per_frame\": %.0f, \"work_ms\": {\"p50\": %.3f, \"p90\": %.3f, \"p99\": %.3f, "
                  "\"max\": %.3f}, \"cpu_ms\": {\"p50\": %.3f, \"p99\": %.3f}, \"peak_rss_mb\": %.1f}\n",
                  frames, pixels, Percentile(work, 0.5), Percentile(work, 0.9), Percentile(work, 0.99),
                  *std::max_element(work.begin(), work.end()), Percentile(cpu, 0.5), Percentile(cpu, 0.99),
                  static_cast<double>(u.ru_maxrss) / 1024.0);
    if (statsPath.empty()) {
        std::fputs(out, stdout);
    } else if (FILE* f = std::fopen(statsPath.c_str(), "w")) {
        std::fputs(out, f);
        std::fclose(f);
    }
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(win);
    SDL_Quit();
    return 0;
}
