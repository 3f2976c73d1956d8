#pragma once
// --autoplay: the game plays itself the way a small child would, through the real input layer,
// seeded so that one seed always plays the same run. On the title it taps play; on the selection
// row it swipes to a vehicle and taps it; in the workshop it drags each part to an outline that
// takes it with a shaky finger, dropping about a third of the parts somewhere wrong first; in a
// level it drives (AutoplayRounds, DriveBot) and now and then presses the back key and answers
// the question "no" (or "yes" when the vehicle is stuck for good after five minutes). Its taps miss their aim by up to 10 mm, a
// thumb rests on the screen's edge for a while and stray taps land where no button is (ChildHand). A tap that missed is tried
// again.

#include "engine/core/Math.h"
#include "game/debug/AutoplayRounds.h"
#include "game/debug/ChildHand.h"

#include <string>

namespace wr {

class Part;

class Autoplay {
public:
    /// carIndex: the vehicle to pick on the selection row; -1 picks one at random each round.
    /// rounds: the run ends on the row after this many rounds; 0 plays on.
    Autoplay(uint32_t seed, int carIndex, int rounds = 0);

    /// Installs the bot as the engine's end-of-frame hook.
    static void Install(uint32_t seed, int carIndex, int rounds = 0);

    /// One look at the screen and, when the finger is free, the next gesture. Called once a frame.
    void Step();

    int PartsDropped() const { return m_wrongDrops; }
    int PartsFitted() const { return m_fitted; }
    int BackPresses() const { return m_backPresses; }
    const ChildHand& Hand() const { return m_hand; }
    const AutoplayRounds& Rounds() const { return m_rounds; }

private:
    void OnTitle();
    void OnSelect();
    void OnWorkshop();
    void OnLevel();
    /// Where the part should go: its own outline, or a free one of its kind.
    bool TargetOf(const Part& part, Vec2& screen) const;
    /// Somewhere on the vehicle but away from every outline that takes the part.
    Vec2 WrongPlace(const Part& part);
    /// A tap that changes the screen is tried again when nothing happened this long after it.
    void TapAndWait(Vec2 target);

    ChildHand m_hand;
    int m_fixedCar;
    int m_visitCar = -1;
    std::string m_scene;
    int m_framesInScene = 0;
    int m_nextTry = 0;
    int m_nextBack = 0;
    int m_confirmFrames = 0;
    bool m_givingUp = false;
    int m_wrongDrops = 0;
    int m_fitted = 0;
    int m_backPresses = 0;
    const Part* m_lastDropped = nullptr;
    AutoplayRounds m_rounds;
};

}  // namespace wr
