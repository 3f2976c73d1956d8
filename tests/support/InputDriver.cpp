/*
 * Turns test gestures into injected input events, each followed by Step, which runs framesPerStep
 * frames so the engine handles one event state before the next arrives. Tap and Drag are built
 * from Down, Move and Up.
 */
#include "tests/support/InputDriver.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace wr::test {

void InputDriver::Down(Vec2 pos, int finger) {
    Input::InjectFingerDown(finger, pos);
    Step();
}

void InputDriver::Move(Vec2 pos, int finger) {
    Input::InjectFingerMove(finger, pos);
    Step();
}

void InputDriver::Up(Vec2 pos, int finger) {
    Input::InjectFingerUp(finger, pos);
    Step();
}

void InputDriver::Tap(Vec2 pos, int finger) {
    Down(pos, finger);
    Up(pos, finger);
}

void InputDriver::Click(Vec2 pos) {
    Input::InjectMouseMove(pos);
    // Move and press share one step; the release needs its own, so the button is seen held for
    // framesPerStep frames.
    Input::InjectMouseDown(pos);
    Step();
    Input::InjectMouseUp(pos);
    Step();
}

void InputDriver::Drag(Vec2 from, Vec2 to, int steps, int finger) {
    Down(from, finger);
    if (steps < 1) steps = 1;
    // Counting from 1 makes the last move land on the target: 0 to 100 in 4 steps visits 25, 50,
    // 75 and 100.
    for (int i = 1; i <= steps; ++i) Move(Vec2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)), finger);
    Up(to, finger);
}

void InputDriver::Key(SDL_Keycode key) {
    Input::InjectKeyPress(key);
    Step();
}

void InputDriver::Back() {
    Input::InjectBackKey();
    Step();
}

Vec2 InputDriver::ScreenOf(Vec2 world, const Camera* cam) {
    if (!cam) cam = Camera::GetMain();
    // Without any camera the world point comes back unchanged.
    if (!cam) return world;
    return cam->WorldToScreenPoint(Vec3(world)).GetXY();
}

}  // namespace wr::test
