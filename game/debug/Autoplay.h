#pragma once
// --autoplay: the game plays itself the way a small child would, through the real input layer.
// On the title it taps play; on the selection row it swipes to a vehicle and taps it; in the
// workshop it drags each part to an outline that takes it with a shaky finger, dropping about a
// third of the parts somewhere wrong first. The driving levels extend it.

#include "engine/core/Math.h"
#include "game/debug/AutoplayRounds.h"

#include <deque>
#include <random>
#include <string>

namespace wr {

class Part;

class Autoplay {
public:
    /// carIndex: the vehicle to pick on the selection row; -1 picks one at random.
    Autoplay(uint32_t seed, int carIndex);

    /// Installs the bot as the engine's end-of-frame hook.
    static void Install(uint32_t seed, int carIndex);

    /// One look at the screen and, when the finger is free, the next gesture. Called once a frame.
    void Step();

    int PartsDropped() const { return m_wrongDrops; }
    int PartsFitted() const { return m_fitted; }

private:
    struct Touch {
        enum Kind { Down, Move, Up, Wait } kind;
        Vec2 pos;
    };
    void OnTitle();
    void OnSelect();
    void OnWorkshop();
    void Tap(Vec2 pos);
    /// A child's drag: down, a wobbly path over `seconds`, a short rest, up.
    void Drag(Vec2 from, Vec2 to, float seconds);
    void Rest(int frames);
    /// Where the part should go: its own outline, or a free one of its kind.
    bool TargetOf(const Part& part, Vec2& screen) const;
    /// Somewhere on the vehicle but away from every outline that takes the part.
    Vec2 WrongPlace(const Part& part);

    std::mt19937 m_rng;
    int m_carIndex;
    std::deque<Touch> m_plan;
    std::string m_scene;
    int m_framesInScene = 0;
    bool m_acted = false;
    int m_wrongDrops = 0;
    int m_fitted = 0;
    const Part* m_lastDropped = nullptr;
    AutoplayRounds m_rounds;
};

}  // namespace wr
