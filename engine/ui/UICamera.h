#pragma once
// The UI event system. A UICamera on a camera turns the frame's finger events into press,
// click and drag notifications (Component::OnPress / OnClick / OnDrag) on the object whose 2D
// collider is under the finger, the topmost one in draw order. Cameras of higher depth are
// asked first; inside a camera the collider whose widget draws last wins.
//
// A press and its release go to the object pressed, wherever the finger is lifted. A drag is
// reported once the finger has moved more than the drag threshold (the first drag delta holds
// all the movement so far). A release is a click when the finger never moved more than the
// click threshold from where it went down.

#include "engine/input/Input.h"
#include "engine/scene/Component.h"

#include <functional>
#include <string_view>
#include <vector>

namespace wr {

class Camera;
class Collider2D;

class UICamera : public Component {
    WR_COMPONENT(UICamera, Component)

public:
    UICamera();
    ~UICamera() override;

    int eventReceiverMask = -1;    ///< layers whose colliders get events (and the camera must draw)
    float mouseDragThreshold = 4;  ///< screen pixels
    float mouseClickThreshold = 10;
    float touchDragThreshold = 40;
    float touchClickThreshold = 40;

    struct MouseOrTouch {
        int id = 0;
        bool isMouse = false;
        Vec2 pos, lastPos, startPos;   ///< screen pixels, y up
        Vec2 delta;                    ///< of the current event
        Vec2 totalDelta;               ///< since the press
        Ref<SceneObject> pressed;      ///< what the finger went down on (may be null)
        Ref<Component> pressedCamera;  ///< the UICamera that found it
        bool dragStarted = false;
        bool clickNotification = true;  ///< still a click if released now
    };

    /// The camera this component sits on.
    Camera* GetCamera() const;
    /// The topmost object with a collider under a screen point, for this camera only. A collider
    /// of the physics world (usedByPhysics) counts only where a component of its object handles
    /// UI events, so a body in the scene does not swallow taps meant for what lies below it.
    SceneObject* Raycast(Vec2 screenPos) const;

    /// The topmost object under the point over every UI camera (highest depth first).
    static SceneObject* RaycastAll(Vec2 screenPos, UICamera** hitCamera = nullptr);
    static bool IsOverUI(Vec2 screenPos) { return RaycastAll(screenPos) != nullptr; }
    /// Enabled UI cameras, highest camera depth first.
    static std::vector<UICamera*> GetList();

    /// Drop targets: the components of a type (by registered name, bases included) on the drawn
    /// widgets whose rectangle holds a world point, inside their panels' clips, topmost first.
    static std::vector<Component*> FindWidgetsAt(Vec2 worldPoint, std::string_view typeName);
    template <class T>
    static std::vector<T*> FindWidgetsAt(Vec2 worldPoint) {
        std::vector<T*> out;
        for (Component* c : FindWidgetsAt(worldPoint, T::kTypeName))
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }

    /// Something drawn over the UI that takes the pointer where it is (the debug console): a
    /// finger that goes down where this answers true presses no widget. Null to remove.
    static void SetPointerCapture(std::function<bool(Vec2 screenPos)> capturedAt) { s_capture = std::move(capturedAt); }

    // What the event being delivered is about; valid during OnPress, OnClick and OnDrag.
    static int GetCurrentTouchID() { return s_currentId; }
    static const MouseOrTouch* GetCurrentTouch() { return s_current; }
    static Vec2 GetLastEventPosition() { return s_lastPos; }
    static Camera* GetCurrentCamera() { return s_currentCamera; }
    /// The record of a finger that is down, or null.
    static const MouseOrTouch* GetTouch(int fingerId);
    static bool IsDragging() { return s_current && s_current->dragStarted; }

    /// Switches UI events off and on (fingers already down finish their press quietly).
    static void SetEventsEnabled(bool on) { s_enabled = on; }
    static bool AreEventsEnabled() { return s_enabled; }

    /// Handles one frame of finger events (the input system calls it).
    static void ProcessEvents(const std::vector<PointerEvent>& events);
    /// Forgets every finger (between tests).
    static void ResetTouches();

private:
    static void Notify(SceneObject* target, int kind, bool flag, Vec2 delta);
    static inline int s_currentId = -100;
    static inline const MouseOrTouch* s_current = nullptr;
    static inline Vec2 s_lastPos{};
    static inline Camera* s_currentCamera = nullptr;
    static inline bool s_enabled = true;
    static inline std::function<bool(Vec2)> s_capture;
};

}  // namespace wr
