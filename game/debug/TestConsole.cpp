/*
 * Shows a small debug window with the language, the smoothed frame rate and the work time per
 * frame, and two buttons that run the scene's QuickTest or switch the language. Update prepares
 * the timing texts and OnGUI only displays them. The language text is refreshed at the start and
 * after the language button.
 */
#include "game/debug/TestConsole.h"

#include "engine/app/Engine.h"
#include "engine/app/FrameStats.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/app/App.h"
#include "game/app/MgrLanguage.h"
#include "game/debug/DebugGui.h"
#include "game/debug/QuickTest.h"

#include <imgui.h>

#include <algorithm>

namespace wr {

WR_REGISTER_COMPONENT(TestConsole) {
    t.Field("panelPosition", &TestConsole::panelPosition).Message("跳过", &TestConsole::跳过).Message("语言", &TestConsole::语言);
}

TestConsole::TestConsole() {
    wantsFixedUpdate = false;
    wantsLateUpdate = false;
    wantsGUI = true;
}

void TestConsole::ShowLanguage() {
    MgrLanguage* l = App::Language();
    if (!l) return;
    const auto i = static_cast<size_t>(l->CurrentLanguage());
    // The language's enum value is the index into the names; beyond the end of the list the old
    // text stays.
    if (i < l->languages.size()) languageText = l->languages[i];
}

void TestConsole::Start() { ShowLanguage(); }

void TestConsole::Update() {
    // Moves a tenth of the way to the newest frame: from 16 ms, a single frame of 36 ms shows as
    // 18.
    m_deltaTime += (Time::GetUnscaledDeltaTime() - m_deltaTime) * 0.1f;
    const float ms = m_deltaTime * 1000.0f;
    const float fps = m_deltaTime > 0 ? 1.0f / m_deltaTime : 0.0f;
    // Formatted in place: the strings keep their capacity, so a steady frame allocates nothing.
    char buf[64];
    auto assign = [&buf](std::string& to, const char* end) {
        const std::string_view text(buf, static_cast<size_t>(end - buf));
        if (to != text) to.assign(text);
    };
    assign(fpsText, fmt::format_to_n(buf, sizeof buf, "{0:.1f} ms ({1:.0f} fps)", ms, fps).out);
    // The work of the last frame: the smoothed time above includes the wait for the next one.
    const float work = static_cast<float>(FrameStats::Get().LastWorkSec());
    m_workSec += (work - m_workSec) * 0.1f;
    m_peakSec = std::max(m_peakSec, work);
    // The peak shown is that of the last full block of 60 frames, so it stays readable while the
    // next block is gathered.
    if (++m_peakFrames >= 60) {
        m_peakShownSec = m_peakSec;
        m_peakSec = 0;
        m_peakFrames = 0;
    }
    assign(workText,
           fmt::format_to_n(buf, sizeof buf, "work {0:.1f} ms (max {1:.1f})", m_workSec * 1000.0f, m_peakShownSec * 1000.0f).out);
}

void TestConsole::跳过() {
    if (QuickTest* q = World::Get().FindObjectOfType<QuickTest>())
        q->Run();
    else
        Log::Error("该场景没有快速测试脚本");
}

void TestConsole::语言() {
    MgrLanguage* l = App::Language();
    if (!l || l->_CurrentSupportLanguageList.empty()) return;
    const std::vector<std::string>& list = l->_CurrentSupportLanguageList;
    const std::string current = EnumName(l->CurrentLanguage());
    const auto it = std::find(list.begin(), list.end(), current);
    const size_t at = it == list.end() ? 0 : static_cast<size_t>(it - list.begin());
    // Wraps around: in a list of three, index 2 gives (2 + 1) % 3 = 0, the first again.
    const std::string& next = list[(at + 1) % list.size()];
    if (auto value = EnumFromName<LanguageType>(next)) l->SetLanguage(*value);
    ShowLanguage();
}

void TestConsole::OnGUI() {
    // One ImGui frame per engine frame, built in the repaint pass, after the scene is drawn.
    if (Engine::Get().GuiPass() != 1) return;
    DebugGui& gui = DebugGui::Instance();
    if (!gui.BeginPanelFrame()) return;
    // Applied only once, so the window can be dragged elsewhere afterwards.
    ImGui::SetNextWindowPos({panelPosition.x, panelPosition.y}, ImGuiCond_Once);
    ImGui::SetNextWindowBgAlpha(0.8f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoCollapse;
    if (ImGui::Begin("Test Console", nullptr, flags)) {
        ImGui::TextUnformatted(languageText.c_str());
        ImGui::TextUnformatted(fpsText.c_str());
        ImGui::TextUnformatted(workText.c_str());
        if (ImGui::Button("跳过")) 跳过();
        ImGui::SameLine();
        if (ImGui::Button("语言")) 语言();
    }
    // ImGui wants End after each Begin, even one that returned false, so it stands outside the if.
    ImGui::End();
    gui.EndPanelFrame();
}

}  // namespace wr
