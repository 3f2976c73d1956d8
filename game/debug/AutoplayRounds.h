#pragma once
// The driving half of --autoplay: in a level it drives with a child's finger (DriveBot, letting
// go now and then), and at the end of every round (title or selection, workshop, level, back on
// the selection row) it prints one line on standard output:
//   [autoplay] round N vehicle INDEX NAME workshop Ws level Ls hops H finished yes|no
// W is the game time spent in the workshop, L the time in the level until the finish (or until it
// was left), H the hops the finger needed.

#include "game/debug/DriveBot.h"

#include <memory>
#include <string>

namespace wr {

class AutoplayRounds {
public:
    explicit AutoplayRounds(uint32_t seed) : m_seed(seed) {}

    /// Once a frame with the active scene's name.
    void Step(const std::string& scene);

    static bool IsLevel(const std::string& scene);
    /// The line printed at the end of a round.
    static std::string RoundLine(int round, int vehicle, const std::string& name, float workshopSec, float levelSec, int hops,
                                 bool finished);
    int Rounds() const { return m_round; }

private:
    void EndRound();
    uint32_t m_seed;
    std::string m_scene;
    int m_round = 0;
    float m_workshopStart = -1, m_workshopSec = 0;
    float m_levelStart = 0;
    std::unique_ptr<DriveBot> m_bot;
};

}  // namespace wr
