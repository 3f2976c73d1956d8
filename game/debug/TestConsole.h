#pragma once
// The debug build's console panel: the current interface language, the smoothed frame time and
// the engine's work per frame,
// a button that skips the scene through its QuickTest and one that steps through the
// supported languages.

#include "engine/scene/Component.h"

#include <string>

namespace wr {

class TestConsole : public Component {
    WR_COMPONENT(TestConsole, Component)
public:
    TestConsole();

    /// What the panel's two labels show.
    std::string languageText;
    std::string fpsText;
    /// The engine's work per frame (without the wait for the next frame), smoothed, and the
    /// longest of the last second.
    std::string workText;

    /// Screen position of the panel's top-left corner, in pixels from the top left.
    Vec2 panelPosition{12, 12};

    float GetSmoothedFrameSec() const { return m_deltaTime; }

    /// Skip: runs the scene's QuickTest.
    void 跳过();
    /// Language: switches to the next supported language, wrapping after the last.
    void 语言();

    void Start() override;
    void Update() override;
    void OnGUI() override;

private:
    void ShowLanguage();
    float m_deltaTime = 0;
    float m_workSec = 0;
    float m_peakSec = 0;
    float m_peakShownSec = 0;
    int m_peakFrames = 0;
};

}  // namespace wr
