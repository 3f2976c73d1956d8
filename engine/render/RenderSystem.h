#pragma once
// Draws every camera's drawables with the engine's SDL_Renderer, and works out every frame
// (drawn or not) which drawables some camera sees, for OnBecameVisible / OnBecameInvisible.

#include "engine/core/EngineSystem.h"
#include "engine/render/Drawable.h"

#include <vector>

namespace wr {

class RenderSystem : public EngineSystem {
public:
    static RenderSystem& Instance();
    const char* Name() const override { return "Render"; }
    /// Late: visibility must see the positions physics and tweens wrote this frame.
    int Order() const override { return 900; }

    void Init() override;
    void Shutdown() override;
    void Reset() override;
    void BeginFrame() override { NewEpoch(); }
    void LateFrame() override;
    void Render(SDL_Renderer* r) override;

    /// Draws one camera now (Render draws them all in depth order). screenUncleared: nothing has
    /// drawn this frame yet, so whatever the camera does not cover must be cleared first.
    void RenderCamera(SDL_Renderer* r, Camera& cam, bool screenUncleared = false);
    /// Works out visibility now and sends the notifications (LateFrame does it every frame).
    void UpdateVisibility();

    /// Figures of the last Render, for benchmarks and the debug console.
    struct Stats {
        int cameras = 0;
        int drawables = 0;
        int drawCalls = 0;
        int triangles = 0;
        double pixels = 0;  ///< pixels covered by what was drawn, overdraw counted (clears included)
        int hidden = 0;     ///< drawables skipped because opaque pictures drawn later hide them
    };
    const Stats& LastStats() const { return m_stats; }
    /// Whether what opaque pictures hide is left out (on by default; off draws everything, to
    /// compare the pictures).
    void SetSkipHidden(bool on) { m_skipHidden = on; }
    bool SkipHidden() const { return m_skipHidden; }
    const std::vector<Drawable*>& Drawables() const { return m_drawables; }

    /// A number that changes at every visibility pass, camera pass and hit test: caches of
    /// derived values (a widget's panel, a panel's clip) stay valid while it stays the same.
    uint64_t Epoch() const { return m_epoch; }
    uint64_t NewEpoch() { return ++m_epoch; }

private:
    friend class Drawable;
    void Add(Drawable* d);
    void Remove(Drawable* d);
    std::vector<Drawable*> m_drawables;
    std::vector<std::pair<DrawKey, Drawable*>> m_sorted;
    std::vector<Camera*> m_cameras;
    std::vector<SDL_Rect> m_opaque;
    std::vector<char> m_skip;
    std::vector<int> m_coverCount;  // per drawable: how many of m_opaque lie over it
    DrawBatch m_batch;
    Stats m_stats;
    bool m_skipHidden = true;
    uint64_t m_pass = 0;
    uint64_t m_epoch = 1;
};

}  // namespace wr
