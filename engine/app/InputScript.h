#pragma once
// Timed input from a text file (--input FILE), so a play-through can be replayed without code.
// One event a line, times in seconds of the real clock (it runs on while a confirmation stops
// the game), non-decreasing:
//
//   T tap X Y                       finger 0 down, and up a frame later
//   T down FINGER X Y               T move FINGER X Y               T up FINGER
//   T drag X1 Y1 X2 Y2 SECONDS      finger 0 down, a move every frame, up after SECONDS
//   T key back
//
// X Y are window pixels from the top-left, or "@Path/Of/Object": the centre of that scene object
// on screen (through the topmost camera that draws its layer), taken when the event is due; quote
// a path with spaces: @"UI Root/Title/Play". Blank lines and lines starting with '#' are skipped.

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <vector>

namespace wr {

/// A place: fixed pixels, or the on-screen centre of an object found by path when it is needed.
struct InputPlace {
    Vec2 pixels{};       ///< window pixels from the top-left
    std::string object;  ///< the path after '@'; empty for fixed pixels
};

struct InputEvent {
    enum class Kind { Tap, Down, Move, Up, Drag, Back };
    int line = 0;
    double time = 0;
    Kind kind = Kind::Tap;
    int finger = 0;
    InputPlace from, to;
    double seconds = 0;
};

/// Parses a whole script. On the first bad line returns false with "line N: why".
bool ParseInputScript(const std::string& text, std::vector<InputEvent>& out, std::string& error);

/// Plays a parsed script into the input layer, at the end of each frame for what is due.
/// An event whose object cannot be found stops the run (Platform::Quit) with the line named.
class InputScriptPlayer : public EngineSystem {
public:
    static InputScriptPlayer& Instance();
    const char* Name() const override { return "InputScript"; }
    void Reset() override;
    void EndFrame() override;

    void Load(std::vector<InputEvent> events, std::string file);
    bool Active() const { return !m_events.empty() || !m_drags.empty(); }
    /// Why the script stopped the run; empty while it has not.
    const std::string& Failure() const { return m_failure; }
    /// The on-screen point of a place now (screen points: origin at the bottom left, y up).
    static std::optional<Vec2> Resolve(const InputPlace& place);

private:
    struct Drag {
        int line = 0;
        int finger = 0;
        double start = 0, seconds = 0;
        Vec2 from, to;
    };
    void Fail(int line, const std::string& why);
    std::vector<InputEvent> m_events;
    size_t m_next = 0;
    std::vector<Drag> m_drags;
    std::vector<std::pair<int, Vec2>> m_pendingUps;  ///< taps lift a frame after they land
    Vec2 m_lastPos[16] = {};
    std::string m_file;
    std::string m_failure;
};

}  // namespace wr
