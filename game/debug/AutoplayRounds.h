#pragma once
// The driving half of --autoplay: in a level it drives with a child's finger (DriveBot, letting
// go, sliding left and tapping the vehicle now and then), and at the end of every round (title or
// selection, workshop, level, back on the selection row) it prints one line on standard output:
//   [autoplay] round N vehicle INDEX NAME workshop Ws level Ls hops H finished yes|no
// W is the game time spent in the workshop, L the time in the level until the finish (or until it
// was left), H the taps on the vehicle (hops). With a round limit the run ends when the row is
// reached after the last round.

#include "game/debug/DriveBot.h"

#include <memory>
#include <string>
#include <vector>

namespace wr {

class AutoplayRounds {
public:
    explicit AutoplayRounds(uint32_t seed) : m_seed(seed) {}

    /// Once a frame with the active scene's name.
    void Step(const std::string& scene);

    /// After this many rounds the run ends on the row; 0 plays on.
    void SetRoundLimit(int rounds) { m_limit = rounds; }

    static bool IsLevel(const std::string& scene);
    /// The line printed at the end of a round.
    static std::string RoundLine(int round, int vehicle, const std::string& name, float workshopSec, float levelSec, int hops,
                                 bool finished);
    int Rounds() const { return m_round; }
    int Unfinished() const { return m_unfinished; }
    /// The driving finger of the level being played, or null.
    const DriveBot* Bot() const { return m_bot.get(); }

private:
    void EndRound();
    uint32_t m_seed;
    std::string m_scene;
    int m_round = 0;
    int m_unfinished = 0;
    int m_limit = 0;
    int m_framesInScene = 0;
    float m_workshopStart = -1, m_workshopSec = 0;
    float m_levelStart = 0;
    std::unique_ptr<DriveBot> m_bot;
};

}  // namespace wr
