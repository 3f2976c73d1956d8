#pragma once
// Fingers, mouse and keys, read once per frame before any update.
//
// Positions are screen pixels with the origin at the bottom left, y up. Each finger on the
// screen has a small id, the lowest one free when it went down; the mouse's left button is a
// finger too and takes 0 when free. Fingers are independent: one resting on the screen never
// holds up the events of another.
//
// Tests and bots inject input through SDL's own event queue, so it takes the same road as a
// real device: what is injected now is seen in the next frame.

#include "engine/core/Enum.h"
#include "engine/core/Math.h"

#include <SDL.h>

#include <functional>
#include <vector>

namespace wr {

WR_ENUM(TouchPhase, Began, Moved, Stationary, Ended, Canceled)

struct Touch {
    int fingerId = 0;
    Vec2 position;       ///< screen pixels, y up
    Vec2 deltaPosition;  ///< since the last frame
    Vec2 startPosition;  ///< where it went down
    TouchPhase phase = TouchPhase::Began;
    bool isMouse = false;
};

/// One finger event of this frame, in the order they happened.
struct PointerEvent {
    enum Kind { Down, Move, Up, Cancel };
    Kind kind = Down;
    int fingerId = 0;
    Vec2 position;
    bool isMouse = false;
};

class Input {
public:
    static int GetTouchCount() { return static_cast<int>(GetTouches().size()); }
    /// Fingers down during this frame (and those lifted in it, with phase Ended), by id.
    static const std::vector<Touch>& GetTouches();
    /// The i-th of GetTouches(); a default Touch when out of range.
    static Touch GetTouch(int index);
    /// The finger with that id, or null.
    static const Touch* FindTouch(int fingerId);
    static const std::vector<PointerEvent>& GetPointerEvents();

    /// Mouse buttons: 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 GetMousePosition();

    static bool GetKey(SDL_Keycode key);
    static bool GetKeyDown(SDL_Keycode key);
    static bool GetKeyUp(SDL_Keycode key);
    static bool IsAnyKeyDown();
    /// The back key went down this frame: Escape on desktop, the Android back key on phones.
    static bool BackKeyDown();

    /// Converts between SDL window coordinates and screen pixels (y up).
    static Vec2 WindowToScreen(float x, float y);
    static Vec2 ScreenToWindow(Vec2 screen);

    // Injection: queued as SDL events, seen at the start of the next frame.
    static void InjectFingerDown(int finger, Vec2 screenPos);
    static void InjectFingerMove(int finger, Vec2 screenPos);
    static void InjectFingerUp(int finger, Vec2 screenPos);
    static void InjectMouseDown(Vec2 screenPos, int button = 0);
    static void InjectMouseMove(Vec2 screenPos);
    static void InjectMouseUp(Vec2 screenPos, int button = 0);
    static void InjectKeyDown(SDL_Keycode key);
    static void InjectKeyUp(SDL_Keycode key);
    /// Down and up in one frame.
    static void InjectKeyPress(SDL_Keycode key);
    static void InjectBackKey();

    /// Handlers of the frame's pointer events, called right after the events are read, lowest
    /// order first (the UI event system is -100). Returns an id for RemoveHandler.
    static int AddHandler(std::function<void(const std::vector<PointerEvent>&)> fn, int order = 0);
    static void RemoveHandler(int id);
};

}  // namespace wr
