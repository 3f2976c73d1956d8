/*
 * Runs Dear ImGui on top of the engine's SDL renderer. The first BeginPanelFrame creates the
 * context, builds the font atlas and attaches the SDL2 layer when there is a window to attach to.
 * Widgets are built between it and EndPanelFrame, which turns them into triangles and has Draw
 * submit them. m_inFrame and m_lastFrame hold that pair to one frame per engine frame, and m_ready
 * tells whether a context exists. While it does, a callback tells the UI camera which screen
 * points belong to a panel. Shutdown goes back to the starting state, so a later BeginPanelFrame
 * can build everything anew.
 */
#include "game/debug/DebugGui.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Texture.h"
#include "engine/time/Time.h"
#include "engine/ui/UICamera.h"

#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <filesystem>

namespace wr {

WR_ENGINE_SYSTEM(DebugGui)

namespace {

// Every Chinese text the panels show: the language names and the button labels. Building
// glyphs for these alone keeps the font atlas small (the full common set is thousands).
constexpr const char* kCjkText =
    "简体中文繁体中文日语韩语西班牙语俄语法语德语丹麦语英语波兰语芬兰语挪威语葡萄牙语瑞典语泰语"
    "土耳其语意大利语印尼语越南语乌克兰语阿拉伯语荷兰语波斯语印地语马来文暂不支持跳过语言";

// ImGui keeps the pointer to the ranges and reads them when the atlas is built, after the block
// that fills them has ended, so the vector has to be static.
ImVector<ImWchar>& GlyphRanges() {
    static ImVector<ImWchar> ranges;
    return ranges;
}

}  // namespace

DebugGui& DebugGui::Instance() {
    static DebugGui g;
    return g;
}

bool DebugGui::CreateContext() {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing written next to the game
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 6;
    ImGui::GetStyle().FrameRounding = 4;

    bool cjk = false;
    if (std::filesystem::exists(kCjkFontPath)) {
        ImFontGlyphRangesBuilder builder;
        builder.AddRanges(io.Fonts->GetGlyphRangesDefault());
        builder.AddText(kCjkText);
        // BuildRanges appends and closes the list with a zero, so ranges left from an earlier
        // context would end the list before the new ones.
        GlyphRanges().clear();
        builder.BuildRanges(&GlyphRanges());
        ImFontConfig cfg;
        cfg.FontNo = 0;  // the collection's first face
        cjk = io.Fonts->AddFontFromFileTTF(kCjkFontPath, kFontSizePx, &cfg, GlyphRanges().Data) != nullptr;
    }
    if (!cjk) {
        Log::Warning("debug console: {} not found; Chinese labels will not show", kCjkFontPath);
        io.Fonts->AddFontDefault();
    }
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    // The pixels stay ImGui's. This surface only points at them, four bytes a pixel; the
    // conversion below makes the copy that the texture is built from.
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* copy = view ? SDL_ConvertSurfaceFormat(view, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (view) SDL_FreeSurface(view);
    if (!copy) {
        Log::Error("debug console: font atlas: {}", SDL_GetError());
        ImGui::DestroyContext();
        return false;
    }
    m_fontTexture = std::make_shared<Texture>(copy);
    // The texture id is the Texture pointer itself; Draw casts it back.
    io.Fonts->SetTexID(static_cast<ImTextureID>(m_fontTexture.get()));

    Engine& engine = Engine::Get();
    if (engine.Window() && !engine.Headless()) m_platform = ImGui_ImplSDL2_InitForSDLRenderer(engine.Window());
    m_ready = true;
    // A tap on a panel is the panel's, not the widget's below it.
    UICamera::SetPointerCapture([this](Vec2 screen) { return CapturesPointer(screen); });
    return true;
}

bool DebugGui::CapturesPointer(Vec2 screen) const {
    if (!m_ready) return false;
    // ImGui's own capture (an item held, a window under the mouse), where it sees the mouse.
    if (m_platform && ImGui::GetIO().WantCaptureMouse) return true;
    // The windows of the last frame, in window points (y down), for fingers and headless runs.
    const Vec2 w = Input::ScreenToWindow(screen);
    // Hidden windows and those that ignore the mouse let the tap through to what lies below them.
    for (const ImGuiWindow* win : GImGui->Windows)
        if (win->WasActive && !win->Hidden && !(win->Flags & ImGuiWindowFlags_NoMouseInputs) && win->Rect().Contains({w.x, w.y}))
            return true;
    return false;
}

// The order matters: the capture callback goes first because it holds this object, an open frame
// is ended, and the SDL2 layer shuts down while the context it belongs to still exists. A second
// call returns at once.
void DebugGui::Shutdown() {
    if (!m_ready) return;
    UICamera::SetPointerCapture(nullptr);
    if (m_inFrame) ImGui::EndFrame();
    m_inFrame = false;
    if (m_platform) ImGui_ImplSDL2_Shutdown();
    m_platform = false;
    ImGui::DestroyContext();
    m_fontTexture.reset();
    m_ready = false;
    m_lastFrame = -1;
    m_lastTriangles = 0;
}

void DebugGui::OnEvent(const SDL_Event& e) {
    if (m_platform) ImGui_ImplSDL2_ProcessEvent(&e);
}

bool DebugGui::HasGlyph(unsigned int codepoint) const {
    if (!m_ready) return false;
    const ImFont* font = ImGui::GetIO().Fonts->Fonts.empty() ? nullptr : ImGui::GetIO().Fonts->Fonts[0];
    // The lookup without fallback gives null for a missing glyph; the plain one would return the
    // fallback glyph instead.
    return font && font->FindGlyphNoFallback(static_cast<ImWchar>(codepoint)) != nullptr;
}

// After a false the caller must build no widgets, as no ImGui frame is open.
bool DebugGui::BeginPanelFrame() {
    if (m_inFrame || m_lastFrame == Time::GetFrameCount()) return false;
    if (!m_ready && !CreateContext()) return false;
    Engine& engine = Engine::Get();
    ImGuiIO& io = ImGui::GetIO();
    if (m_platform) {
        ImGui_ImplSDL2_NewFrame();
    } else {
        io.DisplaySize = {static_cast<float>(engine.ScreenWidth()), static_cast<float>(engine.ScreenHeight())};
        io.DisplayFramebufferScale = {1, 1};
    }
    const float dt = Time::GetUnscaledDeltaTime();
    // ImGui needs a positive time step, so a frame of zero length counts as a sixtieth of a
    // second.
    io.DeltaTime = dt > 0 ? dt : 1.0f / 60.0f;
    // With no area to lay out on, no frame starts and m_inFrame stays false, so an EndPanelFrame
    // after this does nothing.
    if (io.DisplaySize.x <= 0 || io.DisplaySize.y <= 0) return false;
    ImGui::NewFrame();
    m_inFrame = true;
    m_lastFrame = Time::GetFrameCount();
    return true;
}

void DebugGui::EndPanelFrame() {
    if (!m_inFrame) return;
    m_inFrame = false;
    // Render also closes the ImGui frame, so it runs even when the engine draws nothing; otherwise
    // the next NewFrame would find this one still open.
    ImGui::Render();
    if (Engine::Get().DrawsThisFrame()) Draw();
}

void DebugGui::Draw() {
    Engine& engine = Engine::Get();
    SDL_Renderer* r = engine.Renderer();
    const ImDrawData* data = ImGui::GetDrawData();
    if (!r || !data || data->DisplaySize.x <= 0) return;

    // ImGui lays out in window points; the renderer may have more pixels (high density screens).
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(r, &outW, &outH);
    // A window 800 points wide on a renderer 1600 pixels wide gives a scale of 2.
    const float sx = static_cast<float>(outW) / data->DisplaySize.x;
    const float sy = static_cast<float>(outH) / data->DisplaySize.y;
    float oldSx = 1, oldSy = 1;
    SDL_RenderGetScale(r, &oldSx, &oldSy);
    SDL_Rect oldViewport;
    SDL_RenderGetViewport(r, &oldViewport);
    SDL_RenderSetViewport(r, nullptr);
    SDL_RenderSetScale(r, sx, sy);

    SDL_Texture* font = m_fontTexture ? m_fontTexture->Handle(r) : nullptr;
    const ImVec2 origin = data->DisplayPos;
    int triangles = 0;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        const ImDrawVert* verts = list->VtxBuffer.Data;
        const ImDrawIdx* indices = list->IdxBuffer.Data;
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) {
                // The reset marker is a special value, not a function, so it must not be called.
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
                continue;
            }
            const ImVec4 c = cmd.ClipRect;
            // The clip rectangle holds left, top, right and bottom, while SDL wants a size: 10,
            // 20, 110, 70 becomes 100 by 50 at 10, 20. An empty one shows nothing and is skipped.
            if (c.z <= c.x || c.w <= c.y) continue;
            const SDL_Rect clip{static_cast<int>(c.x - origin.x), static_cast<int>(c.y - origin.y), static_cast<int>(c.z - c.x),
                                static_cast<int>(c.w - c.y)};
            SDL_RenderSetClipRect(r, &clip);
            // Positions and colours are read in place: ImDrawVert holds pos, uv, then an RGBA colour.
            const ImDrawVert* first = verts + cmd.VtxOffset;
            auto* tex = static_cast<Texture*>(cmd.TextureId);
            SDL_Texture* handle = tex == m_fontTexture.get() ? font : (tex ? tex->Handle(r) : nullptr);
            // Indices count from VtxOffset, so the vertex pointer starts there and the vertex
            // count is what remains: 1000 vertices with an offset of 200 leave 800.
            SDL_RenderGeometryRaw(r, handle, &first->pos.x, sizeof(ImDrawVert), reinterpret_cast<const SDL_Color*>(&first->col),
                                  sizeof(ImDrawVert), &first->uv.x, sizeof(ImDrawVert),
                                  list->VtxBuffer.Size - static_cast<int>(cmd.VtxOffset), indices + cmd.IdxOffset,
                                  static_cast<int>(cmd.ElemCount), sizeof(ImDrawIdx));
            triangles += static_cast<int>(cmd.ElemCount / 3);
        }
    }
    SDL_RenderSetClipRect(r, nullptr);
    // SDL takes the viewport in units of the current scale, so the old scale has to be back before
    // the old viewport is set.
    SDL_RenderSetScale(r, oldSx, oldSy);
    SDL_RenderSetViewport(r, &oldViewport);
    m_lastTriangles = triangles;
}

}  // namespace wr
