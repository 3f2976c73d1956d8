#pragma once
// The scene's gesture recogniser: turns raw fingers into finger down / up, drag move / end and
// swipe events for the listeners of Gestures. Switching it off (SetEnabled(false), or its object
// inactive) delivers nothing and forgets the fingers it was following; a finger already on the
// screen when it comes back on is ignored until it lifts. With several controllers live, the
// first one found speaks and the others stay silent.
//
// A finger starts dragging once it has moved dragThreshold pixels from where it went down; drag
// moves come once a frame per moving finger. On lifting, a finger that travelled at least
// swipeMinDistance within swipeMaxDurationSec also swipes.

#include "engine/gesture/GestureEvents.h"
#include "engine/scene/Component.h"

#include <vector>

namespace wr {

class GestureController : public Component {
    WR_COMPONENT(GestureController, Component)
public:
    GestureController();

    float dragThreshold = 5;        ///< pixels
    float swipeMinDistance = 50;    ///< pixels from down to up
    float swipeMaxDurationSec = 1;  ///< real seconds from down to up; 0: no limit
    /// Degrees either side of an axis that still count as up, down, left or right.
    float swipeDirectionToleranceDeg = 30;

    /// The controller that delivers events now: enabled, on an active object; null when none.
    static GestureController* Current();

    // Raw fingers, fed by the gesture system in the frame's input step; `now` is real seconds.
    void FingerDown(int finger, Vec2 pos, float now);
    void FingerMove(int finger, Vec2 pos);
    /// A cancelled finger (the window lost the focus) ends its drag and lifts, but never swipes.
    void FingerUp(int finger, Vec2 pos, float now, bool cancelled = false);
    /// Sends the drag moves gathered this frame.
    void FlushMoves();

    /// Fingers it follows now.
    int FingerCount() const;
    bool IsFingerDown(int finger) const;

protected:
    void OnDisable() override;

private:
    struct Finger {
        int index = -1;
        Vec2 start, pos, lastSent;
        float downTime = 0;
        bool dragging = false;
        bool movedSinceSent = false;
    };
    Finger* Find(int finger);
    void SendMove(Finger& f);
    std::vector<Finger> m_fingers;
};

}  // namespace wr
