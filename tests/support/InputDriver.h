#pragma once
// Fingers for headless tests and bots: taps, drags and two fingers at once, by screen position
// (pixels, origin at the bottom left, y up). Each step runs frames on the harness so the engine
// sees the input the way it would see a real finger.

#include "engine/core/Math.h"
#include "tests/support/Harness.h"

#include <SDL.h>

namespace wr {
class Camera;
}

namespace wr::test {

class InputDriver {
public:
    explicit InputDriver(Harness& h) : m_h(h) {}

    /// Finger down, one frame, finger up, one frame.
    void Tap(Vec2 pos, int finger = 0);
    /// The same with the mouse's left button.
    void Click(Vec2 pos);
    /// Down at from, `steps` moves of one frame each to `to`, up at `to`.
    void Drag(Vec2 from, Vec2 to, int steps = 8, int finger = 0);
    void Down(Vec2 pos, int finger = 0);
    void Move(Vec2 pos, int finger = 0);
    void Up(Vec2 pos, int finger = 0);
    /// Presses and releases a key in one frame.
    void Key(SDL_Keycode key);
    void Back();

    /// Screen position of a world point through the camera that draws it (the main one when null).
    static Vec2 ScreenOf(Vec2 world, const Camera* cam = nullptr);

    int framesPerStep = 1;

private:
    void Step() { m_h.RunFrames(framesPerStep); }
    Harness& m_h;
};

}  // namespace wr::test
