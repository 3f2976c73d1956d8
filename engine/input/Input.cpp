/*
 * Turns SDL events into the frame's touches, pointer events, mouse buttons and keys. OnEvent only
 * queues; BeginFrame drops the last frame's one-frame state, runs the queue through Handle and
 * passes the resulting pointer events to the handlers. The left mouse button acts as a finger and
 * shares the id range of real touches. The Inject functions push events into SDL's own queue, so
 * injected input takes the same path as real input and shows up only after a later BeginFrame. All
 * of it lives in the single InputState behind S().
 */
#include "engine/input/Input.h"

#include "engine/core/EngineSystem.h"
#include "engine/core/ScratchLists.h"
#include "engine/platform/Display.h"
#include "engine/platform/Platform.h"

#include <algorithm>
#include <map>
#include <set>

namespace wr {
namespace {

// Injected fingers come from a touch device of their own.
constexpr SDL_TouchID kInjectedTouch = 0x5752;

struct Handler {
    int id;
    int order;
    std::function<void(const std::vector<PointerEvent>&)> fn;
};

// The held members last across frames; the down and up members, like events, describe only the
// latest BeginFrame.
struct InputState {
    std::vector<SDL_Event> queue;
    std::vector<SDL_Event> draining;  // the queue's spare: swapped in each frame, capacity kept
    std::vector<PointerEvent> events;
    std::vector<Touch> touches;
    // From SDL's device and finger pair to our small id, present only while the finger is down.
    // The mouse finger is stored under SDL_MOUSE_TOUCHID and 0.
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingerIds;
    bool mouseFinger = false;  // the left button holds a finger
    // One bit per button: 0 is left, 1 is right, 2 is any other button.
    uint32_t mouseHeld = 0, mouseDown = 0, mouseUp = 0;
    Vec2 mousePos;
    std::set<SDL_Keycode> keysHeld, keysDown, keysUp;
    std::vector<Handler> handlers;
    int nextHandler = 1;
};

InputState& S() {
    static InputState s;
    return s;
}

float ScreenW() { return static_cast<float>(Display::GetWidth()); }
float ScreenH() { return static_cast<float>(Display::GetHeight()); }

// A touch that ended this frame is still in the list but no longer blocks its id. With 0 and 1
// down, lifting 0 lets the next finger take 0 even within the same frame.
int LowestFreeId() {
    for (int id = 0;; ++id) {
        const bool used = std::any_of(S().touches.begin(), S().touches.end(), [id](const Touch& t) {
            return t.fingerId == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
        });
        if (!used) return id;
    }
}

// Skips ended touches, since one of them may share its id with a finger that came down later in
// the same frame.
Touch* Find(int id) {
    for (auto& t : S().touches)
        if (t.fingerId == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
    return nullptr;
}

void FingerDown(Vec2 pos, bool isMouse, int& outId) {
    outId = LowestFreeId();
    Touch t;
    t.fingerId = outId;
    t.position = t.startPosition = pos;
    t.phase = TouchPhase::Began;
    t.isMouse = isMouse;
    S().touches.push_back(t);
    // Keeps GetTouch(index) in id order. Adding and sorting move the elements, so a Touch pointer
    // taken earlier must not be used after this.
    std::sort(S().touches.begin(), S().touches.end(), [](const Touch& a, const Touch& b) { return a.fingerId < b.fingerId; });
    S().events.push_back({PointerEvent::Down, outId, pos, isMouse});
}

void FingerMove(int id, Vec2 pos) {
    Touch* t = Find(id);
    if (!t || (t->position == pos)) return;
    // Adds up over the frame: motions of 3 and then 4 pixels leave a delta of 7.
    t->deltaPosition += pos - t->position;
    t->position = pos;
    // A finger that lands and moves in one frame stays Began, so its start can't be missed by code
    // that looks at phases.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    S().events.push_back({PointerEvent::Move, id, pos, t->isMouse});
}

void FingerUp(int id, Vec2 pos, bool cancel) {
    Touch* t = Find(id);
    if (!t) return;
    // Reports a last change of position as a Move ahead of the Up or Cancel; nothing is sent if
    // the finger is already there.
    FingerMove(id, pos);
    t = Find(id);
    t->phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
    S().events.push_back({cancel ? PointerEvent::Cancel : PointerEvent::Up, id, pos, t->isMouse});
}

void Handle(const SDL_Event& ev) {
    auto& s = S();
    switch (ev.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // SDL's copy of a mouse event
            // SDL gives finger positions as fractions of the window with y down. On a screen 1000
            // high, y = 0.25 becomes 750 from the bottom.
            const Vec2 pos{ev.tfinger.x * ScreenW(), (1 - ev.tfinger.y) * ScreenH()};
            const auto key = std::make_pair(ev.tfinger.touchId, ev.tfinger.fingerId);
            auto it = s.fingerIds.find(key);
            if (ev.type == SDL_FINGERDOWN) {
                if (it != s.fingerIds.end()) return;  // already down
                int id = 0;
                FingerDown(pos, false, id);
                s.fingerIds[key] = id;
            } else if (it != s.fingerIds.end()) {
                // Only fingers with a known down get here. After a focus loss has cleared the map,
                // the rest of an old finger's motion is dropped until it goes down again.
                if (ev.type == SDL_FINGERMOTION) {
                    FingerMove(it->second, pos);
                } else {
                    FingerUp(it->second, pos, false);
                    s.fingerIds.erase(it);
                }
            }
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (ev.button.which == SDL_TOUCH_MOUSEID) return;  // SDL's copy of a touch
            const Vec2 pos = Input::WindowToScreen(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
            s.mousePos = pos;
            const int b = ev.button.button == SDL_BUTTON_LEFT ? 0 : ev.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
            if (ev.type == SDL_MOUSEBUTTONDOWN) {
                s.mouseHeld |= 1u << b;
                s.mouseDown |= 1u << b;
                // Right and other buttons set their bits but make no finger and no pointer event.
                if (b == 0 && !s.mouseFinger) {
                    int id = 0;
                    FingerDown(pos, true, id);
                    s.mouseFinger = true;
                    s.fingerIds[{SDL_MOUSE_TOUCHID, 0}] = id;
                }
            } else {
                // A click that starts and ends within one frame leaves both the down and up bits
                // set and the held bit clear.
                s.mouseHeld &= ~(1u << b);
                s.mouseUp |= 1u << b;
                if (b == 0 && s.mouseFinger) {
                    auto it = s.fingerIds.find({SDL_MOUSE_TOUCHID, 0});
                    if (it != s.fingerIds.end()) {
                        FingerUp(it->second, pos, false);
                        s.fingerIds.erase(it);
                    }
                    s.mouseFinger = false;
                }
            }
            return;
        }
        case SDL_MOUSEMOTION: {
            if (ev.motion.which == SDL_TOUCH_MOUSEID) return;
            s.mousePos = Input::WindowToScreen(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
            if (s.mouseFinger)
                if (auto it = s.fingerIds.find({SDL_MOUSE_TOUCHID, 0}); it != s.fingerIds.end())
                    FingerMove(it->second, s.mousePos);
            return;
        }
        case SDL_KEYDOWN:
            // Repeats would otherwise make GetKeyDown true again and again while a key is held.
            if (ev.key.repeat) return;
            s.keysHeld.insert(ev.key.keysym.sym);
            s.keysDown.insert(ev.key.keysym.sym);
            return;
        case SDL_KEYUP:
            s.keysHeld.erase(ev.key.keysym.sym);
            s.keysUp.insert(ev.key.keysym.sym);
            return;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Fingers and buttons lifted while the window was away would never report.
                for (auto& [k, id] : s.fingerIds)
                    if (Touch* t = Find(id)) FingerUp(id, t->position, true);
                // Cleared after the loop, not inside it, because the loop walks this map. Held
                // buttons and keys are dropped without setting mouseUp or keysUp.
                s.fingerIds.clear();
                s.mouseFinger = false;
                s.mouseHeld = 0;
                s.keysHeld.clear();
            }
            return;
        default:
            return;
    }
}

// SDL copies the event into its queue, so callers may pass a local.
void Push(SDL_Event& ev) {
    ev.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&ev);
}

class InputSystem : public EngineSystem {
public:
    static InputSystem& Instance() {
        static InputSystem s;
        return s;
    }
    const char* Name() const override { return "Input"; }
    // Well below GestureSystem's 100: that system reads, in the same frame, the events gathered
    // here.
    int Order() const override { return -900; }
    // Handlers and the last mouse position survive a reset.
    void Reset() override {
        auto& s = S();
        s.queue.clear();
        s.events.clear();
        s.touches.clear();
        s.fingerIds.clear();
        s.mouseFinger = false;
        s.mouseHeld = s.mouseDown = s.mouseUp = 0;
        s.keysHeld.clear();
        s.keysDown.clear();
        s.keysUp.clear();
    }
    // Queued instead of handled on arrival, so that input state stays the same for the whole frame
    // and changes only in BeginFrame.
    void OnEvent(const SDL_Event& ev) override {
        switch (ev.type) {
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION:
            case SDL_KEYDOWN:
            case SDL_KEYUP:
            case SDL_WINDOWEVENT:
                S().queue.push_back(ev);
                break;
            default:
                break;
        }
    }
    void BeginFrame() override {
        auto& s = S();
        // An ended touch stays listed for the frame in which it ended, so its final phase can be
        // read; it goes here, at the start of the next one.
        std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
        for (auto& t : s.touches) {
            // The default for a finger that gets no event this frame; Handle then raises it to
            // Moved, Ended or Canceled.
            t.phase = TouchPhase::Stationary;
            t.deltaPosition = {};
        }
        s.events.clear();
        s.mouseDown = s.mouseUp = 0;
        s.keysDown.clear();
        s.keysUp.clear();
        // Events that arrive while this batch is handled land in the other vector and wait for the
        // next frame.
        s.draining.swap(s.queue);
        for (const SDL_Event& ev : s.draining) Handle(ev);
        s.draining.clear();
        // Handlers hear pointer events only; a frame with nothing but key presses or plain mouse
        // motion doesn't call them.
        if (s.events.empty()) return;
        // A handler may add or remove handlers: the calls go over a copy.
        static ScratchLists<Handler> s_copies;
        auto handlers = s_copies.Take();
        // Because of the copy, a handler removed during this pass is still called in it, and one
        // added now first hears a later batch.
        handlers->assign(s.handlers.begin(), s.handlers.end());
        for (const auto& h : *handlers) h.fn(s.events);
    }
};

}  // namespace

WR_ENGINE_SYSTEM(InputSystem)

const std::vector<Touch>& Input::GetTouches() { return S().touches; }

// The index is a place in the list, not a finger id: if only finger 1 is down, it is at index 0.
// Out of range gives a default Touch.
Touch Input::GetTouch(int index) {
    const auto& t = S().touches;
    return index >= 0 && index < static_cast<int>(t.size()) ? t[index] : Touch{};
}

// Also finds a touch that ended this frame. The pointer is into the live list, so don't keep it
// past the frame.
const Touch* Input::FindTouch(int fingerId) {
    for (const auto& t : S().touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

// A reference to the live list, which the next BeginFrame clears and refills; copy it to keep it
// longer.
const std::vector<PointerEvent>& Input::GetPointerEvents() { return S().events; }

// The range check also keeps the shift valid for any argument.
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && (S().mouseHeld & (1u << b)); }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && (S().mouseDown & (1u << b)); }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && (S().mouseUp & (1u << b)); }
Vec2 Input::GetMousePosition() { return S().mousePos; }

bool Input::GetKey(SDL_Keycode key) { return S().keysHeld.count(key) > 0; }
bool Input::GetKeyDown(SDL_Keycode key) { return S().keysDown.count(key) > 0; }
bool Input::GetKeyUp(SDL_Keycode key) { return S().keysUp.count(key) > 0; }
// Counts mouse buttons as well as keys, but not touches.
bool Input::IsAnyKeyDown() { return !S().keysDown.empty() || S().mouseDown != 0; }
bool Input::BackKeyDown() { return GetKeyDown(SDLK_ESCAPE) || GetKeyDown(SDLK_AC_BACK); }

// Scales from window units to display pixels and flips y. With a 400x300 window on an 800x600
// display, (100,75) becomes (200, 600 - 150) = (200,450). Without a window or a usable size the
// scale stays 1.
Vec2 Input::WindowToScreen(float x, float y) {
    float sx = 1, sy = 1;
    if (SDL_Window* w = Display::GetWindow()) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w, &ww, &wh);
        if (ww > 0 && wh > 0) {
            sx = ScreenW() / static_cast<float>(ww);
            sy = ScreenH() / static_cast<float>(wh);
        }
    }
    return {x * sx, ScreenH() - y * sy};
}

// The inverse of WindowToScreen: in the same example (200,450) goes back to (100,75).
Vec2 Input::ScreenToWindow(Vec2 p) {
    float sx = 1, sy = 1;
    if (SDL_Window* w = Display::GetWindow()) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w, &ww, &wh);
        if (ww > 0 && wh > 0) {
            sx = static_cast<float>(ww) / ScreenW();
            sy = static_cast<float>(wh) / ScreenH();
        }
    }
    return {p.x * sx, (ScreenH() - p.y) * sy};
}

namespace {
// Undoes the scaling and y flip that Handle applies, so the finger arrives at p. The separate
// touch device keeps injected finger numbers from matching the keys of real ones.
void PushFinger(Uint32 type, int finger, Vec2 p) {
    SDL_Event ev{};
    ev.type = type;
    ev.tfinger.touchId = kInjectedTouch;
    ev.tfinger.fingerId = finger;
    ev.tfinger.x = p.x / ScreenW();
    ev.tfinger.y = 1 - p.y / ScreenH();
    ev.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
    if (SDL_Window* w = Display::GetWindow()) ev.tfinger.windowID = SDL_GetWindowID(w);
    Push(ev);
}

void PushButton(Uint32 type, Vec2 p, int button) {
    // Zeroing leaves `which` at 0, so Handle doesn't take the event for SDL's copy of a touch and
    // drop it.
    SDL_Event ev{};
    ev.type = type;
    const Vec2 w = Input::ScreenToWindow(p);
    // Rounded to whole window units, so the position may come back slightly changed: at a scale of
    // 2, x = 201 becomes 100.5, then 101, and is read as 202.
    ev.button.x = static_cast<Sint32>(std::lround(w.x));
    ev.button.y = static_cast<Sint32>(std::lround(w.y));
    ev.button.button = static_cast<Uint8>(button == 0 ? SDL_BUTTON_LEFT : button == 1 ? SDL_BUTTON_RIGHT : SDL_BUTTON_MIDDLE);
    ev.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    ev.button.clicks = 1;
    if (SDL_Window* win = Display::GetWindow()) ev.button.windowID = SDL_GetWindowID(win);
    Push(ev);
}

void PushKey(Uint32 type, SDL_Keycode key) {
    // The zeroed repeat field matters: Handle ignores key downs marked as repeats.
    SDL_Event ev{};
    ev.type = type;
    ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    ev.key.keysym.sym = key;
    ev.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    if (SDL_Window* w = Display::GetWindow()) ev.key.windowID = SDL_GetWindowID(w);
    Push(ev);
}
}  // namespace

void Input::InjectFingerDown(int finger, Vec2 p) { PushFinger(SDL_FINGERDOWN, finger, p); }
void Input::InjectFingerMove(int finger, Vec2 p) { PushFinger(SDL_FINGERMOTION, finger, p); }
void Input::InjectFingerUp(int finger, Vec2 p) { PushFinger(SDL_FINGERUP, finger, p); }
void Input::InjectMouseDown(Vec2 p, int button) { PushButton(SDL_MOUSEBUTTONDOWN, p, button); }
void Input::InjectMouseUp(Vec2 p, int button) { PushButton(SDL_MOUSEBUTTONUP, p, button); }

void Input::InjectMouseMove(Vec2 p) {
    SDL_Event ev{};
    ev.type = SDL_MOUSEMOTION;
    const Vec2 w = ScreenToWindow(p);
    ev.motion.x = static_cast<Sint32>(std::lround(w.x));
    ev.motion.y = static_cast<Sint32>(std::lround(w.y));
    // Reflects the button as of the last BeginFrame; a mouse down injected just before isn't
    // counted yet. Handle itself doesn't read this field.
    ev.motion.state = S().mouseFinger ? SDL_BUTTON_LMASK : 0;
    if (SDL_Window* win = Display::GetWindow()) ev.motion.windowID = SDL_GetWindowID(win);
    Push(ev);
}

void Input::InjectKeyDown(SDL_Keycode key) { PushKey(SDL_KEYDOWN, key); }
void Input::InjectKeyUp(SDL_Keycode key) { PushKey(SDL_KEYUP, key); }

// When both events are drained in one frame, GetKeyDown and GetKeyUp are true together and GetKey
// is false.
void Input::InjectKeyPress(SDL_Keycode key) {
    InjectKeyDown(key);
    InjectKeyUp(key);
}

// BackKeyDown accepts either key, so the choice only shows to code that asks for a particular one.
void Input::InjectBackKey() { InjectKeyPress(Platform::GetPlatform() == RuntimePlatform::Android ? SDLK_AC_BACK : SDLK_ESCAPE); }

int Input::AddHandler(std::function<void(const std::vector<PointerEvent>&)> fn, int order) {
    auto& h = S().handlers;
    const int id = S().nextHandler++;
    h.push_back({id, order, std::move(fn)});
    // Lower orders are called first, and the stable sort keeps equal orders in the order they were
    // added.
    std::stable_sort(h.begin(), h.end(), [](const Handler& a, const Handler& b) { return a.order < b.order; });
    return id;
}

// An unknown id does nothing; ids are not reused, so a stale one can't remove another handler.
void Input::RemoveHandler(int id) {
    std::erase_if(S().handlers, [id](const Handler& h) { return h.id == id; });
}

}  // namespace wr
