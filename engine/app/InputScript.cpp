/*
 * Turns a text script into timed events and plays them as finger and back-key input.
 * ParseInputScript splits each line into words, checks them and refuses the whole script at the
 * first bad line. Load hands the events to the player, and EndFrame then works through them in
 * order, with m_next marking the first one not yet played. Taps and drags outlive the frame that
 * starts them: m_drags holds the moving fingers and m_pendingUps the ones to lift next frame.
 * Objects are looked up only when their event is due, and a failed lookup ends the run.
 */
#include "engine/app/InputScript.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Display.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace wr {

WR_ENGINE_SYSTEM(InputScriptPlayer)

namespace {

// The highest index of m_lastPos, which has 16 places; the two must change together.
constexpr int kMaxFinger = 15;

// The whole word must be a finite number: "12px", "nan" and an empty word are refused.
bool ReadNumber(const std::string& word, double& out) {
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return !word.empty() && end && *end == '\0' && std::isfinite(out);
}

// Moves at past the words it used, one for an object and two for pixels, and leaves it alone on
// failure.
bool ReadPlace(const std::vector<std::string>& w, size_t& at, InputPlace& place, std::string& why) {
    if (at >= w.size()) {
        why = "a place is missing (X Y, or @Path/Of/Object)";
        return false;
    }
    if (w[at][0] == '@') {
        place.object = w[at].substr(1);
        if (place.object.empty()) {
            why = "\"@\" needs the path of a scene object";
            return false;
        }
        ++at;
        return true;
    }
    double x = 0, y = 0;
    if (at + 1 >= w.size() || !ReadNumber(w[at], x) || !ReadNumber(w[at + 1], y)) {
        why = "a place is X Y in window pixels, or @Path/Of/Object";
        return false;
    }
    place.pixels = {static_cast<float>(x), static_cast<float>(y)};
    at += 2;
    return true;
}

bool ReadFinger(const std::vector<std::string>& w, size_t& at, int& finger, std::string& why) {
    double f = 0;
    // The range is checked before the cast, so the result can index m_lastPos directly. "2.0"
    // passes as 2, while "1.5" is refused.
    if (at >= w.size() || !ReadNumber(w[at], f) || f != std::floor(f) || f < 0 || f > kMaxFinger) {
        why = fmt::format("FINGER must be a whole number from 0 to {}", kMaxFinger);
        return false;
    }
    finger = static_cast<int>(f);
    ++at;
    return true;
}

// Needs at least one word in w. The index at points to the next unread word: in "1.5 drag 10 20
// @A/B 0.4" it goes from 2 to 4 to 5, reads the length there and ends at 6, the word count.
bool ParseLine(const std::vector<std::string>& w, InputEvent& e, std::string& why) {
    if (!ReadNumber(w[0], e.time) || e.time < 0) {
        why = "a line starts with its time in seconds";
        return false;
    }
    if (w.size() < 2) {
        why = "the event is missing";
        return false;
    }
    const std::string& kind = w[1];
    size_t at = 2;
    bool ok = true;
    if (kind == "tap") {
        e.kind = InputEvent::Kind::Tap;
        ok = ReadPlace(w, at, e.from, why);
    } else if (kind == "down" || kind == "move") {
        e.kind = kind == "down" ? InputEvent::Kind::Down : InputEvent::Kind::Move;
        ok = ReadFinger(w, at, e.finger, why) && ReadPlace(w, at, e.from, why);
    } else if (kind == "up") {
        e.kind = InputEvent::Kind::Up;
        ok = ReadFinger(w, at, e.finger, why);
    } else if (kind == "drag") {
        e.kind = InputEvent::Kind::Drag;
        ok = ReadPlace(w, at, e.from, why) && ReadPlace(w, at, e.to, why);
        // The length must be above 0 because EndFrame divides by it.
        if (ok && (at >= w.size() || !ReadNumber(w[at], e.seconds) || e.seconds <= 0)) {
            why = "a drag ends with its length in seconds, above 0";
            ok = false;
        }
        ++at;
    } else if (kind == "key") {
        e.kind = InputEvent::Kind::Back;
        if (w.size() < 3 || w[2] != "back") {
            why = "the only key is \"back\"";
            ok = false;
        }
        at = 3;
    } else {
        why = fmt::format("unknown event \"{}\" (tap, down, move, up, drag, key)", kind);
        ok = false;
    }
    // Catches leftover words for every kind of event, which is why each branch leaves at just past
    // its last word.
    if (ok && at < w.size()) {
        why = fmt::format("unexpected \"{}\" at the end", w[at]);
        ok = false;
    }
    return ok;
}

/// Words split at spaces; "@\"UI Root/Panel\"" keeps a path with spaces in one word.
bool SplitWords(const std::string& line, std::vector<std::string>& out, std::string& why) {
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size()) break;
        std::string word;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) {
            // A quoted piece joins the word around it, so the quotes vanish and their spaces stay.
            // There is no escape for a quote character.
            if (line[i] == '"') {
                const size_t close = line.find('"', i + 1);
                if (close == std::string::npos) {
                    why = "a quote is never closed";
                    return false;
                }
                word += line.substr(i + 1, close - i - 1);
                i = close + 1;
            } else {
                word += line[i++];
            }
        }
        out.push_back(std::move(word));
    }
    return true;
}

/// Window pixels from the top-left to screen points (bottom-left origin, y up).
Vec2 FromWindow(Vec2 px) { return {px.x, static_cast<float>(Display::GetHeight()) - px.y}; }

}  // namespace

bool ParseInputScript(const std::string& text, std::vector<InputEvent>& out, std::string& error) {
    out.clear();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    double last = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::vector<std::string> w;
        std::string why;
        if (!SplitWords(line, w, why)) {
            error = fmt::format("line {}: {}", number, why);
            return false;
        }
        // A '#' starts a comment only as the first character of the first word; after an event it
        // is an unexpected word.
        if (w.empty() || w[0][0] == '#') continue;
        InputEvent e;
        e.line = number;
        if (!ParseLine(w, e, why)) {
            error = fmt::format("line {}: {}", number, why);
            return false;
        }
        // EndFrame stops at the first event that is not due, so times must not go back. Equal
        // times are allowed and play in file order.
        if (e.time < last) {
            error = fmt::format("line {}: time {} comes before the line above ({})", number, e.time, last);
            return false;
        }
        last = e.time;
        out.push_back(std::move(e));
    }
    return true;
}

InputScriptPlayer& InputScriptPlayer::Instance() {
    static InputScriptPlayer p;
    return p;
}

void InputScriptPlayer::Reset() {
    m_events.clear();
    m_drags.clear();
    m_pendingUps.clear();
    m_next = 0;
    m_failure.clear();
}

// Reset comes first, so a new script drops the old one's drags, pending lifts and failure.
void InputScriptPlayer::Load(std::vector<InputEvent> events, std::string file) {
    Reset();
    m_events = std::move(events);
    m_file = std::move(file);
}

// Gives no point when the object is not found or there is no camera to see it through.
std::optional<Vec2> InputScriptPlayer::Resolve(const InputPlace& place) {
    // Fixed pixels cannot fail; on a window 768 high, y 100 from the top becomes 668 from the
    // bottom.
    if (place.object.empty()) return FromWindow(place.pixels);
    SceneObject* o = World::Get().Find(place.object);
    if (!o) return std::nullopt;
    // Through the topmost camera that draws the object's layer (a level's camera follows the
    // vehicle while its UI stays put under the UI camera); the main camera when none does.
    const Camera* cam = nullptr;
    // The loop does not stop at a match, so the last camera in the list that sees the layer wins.
    for (const Camera* c : Camera::GetAllCameras())
        if (c->SeesLayer(o->GetLayer())) cam = c;
    if (!cam) cam = Camera::GetMain();
    if (!cam) return std::nullopt;
    Vec2 centre = o->GetTransform().GetPosition().GetXY();
    // A drawn object's centre is the middle of what it draws (a widget's pivot may be a corner).
    if (const Drawable* d = o->GetComponent<Drawable>()) {
        Rect2 r;
        // When the drawable has no bounds to give, the transform's position stands.
        if (d->WorldBounds(r)) centre = r.Center();
    }
    return cam->WorldToScreenPoint(Vec3(centre)).GetXY();
}

// Clears m_events, so references into it are dead afterwards and the caller must return at once.
// Lifts already pending are kept and still go out in the next EndFrame.
void InputScriptPlayer::Fail(int line, const std::string& why) {
    m_failure = fmt::format("{} line {}: {}", m_file, line, why);
    std::fprintf(stderr, "wrenchroll: input %s\n", m_failure.c_str());
    m_events.clear();
    m_drags.clear();
    Platform::Quit();
}

void InputScriptPlayer::EndFrame() {
    // Pending lifts count as work: the last tap's lift is due after m_events has been emptied.
    if (m_events.empty() && m_drags.empty() && m_pendingUps.empty()) return;
    // Lifts go out before anything new is pressed, so a tap is held for one frame and finger 0 is
    // free for an event due now.
    for (auto& [finger, pos] : m_pendingUps) Input::InjectFingerUp(finger, pos);
    m_pendingUps.clear();

    const double now = Time::GetUnscaledTime();
    // Drags move before new events are played, so a drag started in this frame makes its first
    // move in the next.
    for (auto it = m_drags.begin(); it != m_drags.end();) {
        // A 0.5 s drag begun at 2.0 s has t 0.2 at 2.1 s, so from x 100 to x 300 it stands at 140.
        // The cap keeps a late frame from overshooting the end.
        const double t = std::min(1.0, (now - it->start) / it->seconds);
        const Vec2 p = Vec2::Lerp(it->from, it->to, static_cast<float>(t));
        Input::InjectFingerMove(it->finger, p);
        m_lastPos[it->finger] = p;
        if (t >= 1.0) {
            // The last move lands exactly on the end point, and the lift follows a frame later.
            m_pendingUps.emplace_back(it->finger, it->to);
            it = m_drags.erase(it);
        } else {
            ++it;
        }
    }
    // Plays every event that is due, several in one frame if need be. The small margin admits an
    // event when rounding leaves the clock a hair below its time.
    while (m_next < m_events.size() && m_events[m_next].time <= now + 1e-9) {
        const InputEvent& e = m_events[m_next++];
        // Up and Back name no place, so they get a dummy point that passes the check below and is
        // not used.
        std::optional<Vec2> from =
            e.kind == InputEvent::Kind::Up || e.kind == InputEvent::Kind::Back ? std::optional<Vec2>(Vec2{}) : Resolve(e.from);
        if (!from) return Fail(e.line, fmt::format("no object \"{}\" on screen at {:.3f}s", e.from.object, now));
        switch (e.kind) {
            case InputEvent::Kind::Tap:
                Input::InjectFingerDown(0, *from);
                m_pendingUps.emplace_back(0, *from);
                break;
            case InputEvent::Kind::Down:
                Input::InjectFingerDown(e.finger, *from);
                m_lastPos[e.finger] = *from;
                break;
            case InputEvent::Kind::Move:
                Input::InjectFingerMove(e.finger, *from);
                m_lastPos[e.finger] = *from;
                break;
            case InputEvent::Kind::Up:
                // An "up" line carries no position, so the finger lifts where its last down, move
                // or drag step left it.
                Input::InjectFingerUp(e.finger, m_lastPos[e.finger]);
                break;
            case InputEvent::Kind::Drag: {
                // The end is resolved before the finger goes down, so a missing target does not
                // leave it pressed. Both ends are then fixed, even if the objects move.
                std::optional<Vec2> to = Resolve(e.to);
                if (!to) return Fail(e.line, fmt::format("no object \"{}\" on screen at {:.3f}s", e.to.object, now));
                Input::InjectFingerDown(0, *from);
                // Timed from the frame that plays it, not from e.time, so a late start does not
                // shorten the drag.
                m_drags.push_back({e.line, 0, now, e.seconds, *from, *to});
                break;
            }
            case InputEvent::Kind::Back:
                Input::InjectBackKey();
                break;
        }
    }
    // Emptying the list lets Active turn false once the drags have ended too.
    if (m_next >= m_events.size()) {
        m_events.clear();
        m_next = 0;
    }
}

}  // namespace wr
