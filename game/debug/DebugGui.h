#pragma once
// The immediate-mode debug panels of the Debug build model, on Dear ImGui. It feeds ImGui the
// window's events through its SDL2 platform layer (none when headless), and draws ImGui's
// triangles with SDL_RenderGeometry on the engine's renderer.
//
// A panel builds its widgets between BeginPanelFrame and EndPanelFrame, once a frame, in the repaint
// pass of OnGUI (after the scene is drawn):
//
//   if (DebugGui::Instance().BeginPanelFrame()) { ImGui::Begin("x"); ...; ImGui::End(); DebugGui::Instance().EndPanelFrame(); }

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"

#include <memory>
#include <string>

namespace wr {

class Texture;

class DebugGui : public EngineSystem {
public:
    static DebugGui& Instance();

    /// The font for Chinese text; the built-in font is used when it is missing.
    static constexpr const char* kCjkFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    static constexpr float kFontSizePx = 20;

    const char* Name() const override { return "DebugGui"; }
    int Order() const override { return 900; }
    void OnEvent(const SDL_Event& e) override;
    void Shutdown() override;
    void Reset() override { Shutdown(); }

    /// Starts an ImGui frame (making the context on first use); false when it cannot.
    /// At most one frame per engine frame: a second call in the same frame returns false.
    bool BeginPanelFrame();
    /// Ends the frame and draws it when the engine draws this frame.
    void EndPanelFrame();

    bool Ready() const { return m_ready; }
    /// Whether the font in use has a glyph for the code point (false before the first frame).
    bool HasGlyph(unsigned int codepoint) const;
    /// Whether a panel drawn in the last frame lies under a screen point (screen pixels, y up), or
    /// ImGui holds the mouse: the UI camera then presses nothing there.
    bool CapturesPointer(Vec2 screen) const;
    /// Triangles drawn in the last drawn frame, for tests.
    int GetLastTriangleCount() const { return m_lastTriangles; }

private:
    bool CreateContext();
    void Draw();

    bool m_ready = false;
    bool m_platform = false;  // the SDL2 platform layer is attached to the window
    bool m_inFrame = false;
    int64_t m_lastFrame = -1;
    int m_lastTriangles = 0;
    std::shared_ptr<Texture> m_fontTexture;
};

}  // namespace wr
