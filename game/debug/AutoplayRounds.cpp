/*
 * Follows the active scene's name from frame to frame and turns its changes into rounds: entering
 * the workshop or a level starts a clock, entering a level also creates the driver, and leaving
 * the level prints the result. The driver exists only from level entry to EndRound.
 */
#include "game/debug/AutoplayRounds.h"

#include "engine/platform/Platform.h"
#include "engine/time/Time.h"
#include "game/app/App.h"
#include "game/data/MgrData.h"
#include "game/debug/ChildHand.h"

#include <fmt/format.h>

#include <cstdio>

namespace wr {

bool AutoplayRounds::IsLevel(const std::string& scene) {
    return scene == "e_city" || scene == "e_dongxue" || scene == "e_hill" || scene == "e_road";
}

std::string AutoplayRounds::RoundLine(int round, int vehicle, const std::string& name, float workshopSec, float levelSec,
                                      int hops, bool finished) {
    return fmt::format("[autoplay] round {} vehicle {} {} workshop {:.1f}s level {:.1f}s hops {} finished {}", round, vehicle,
                       name, workshopSec, levelSec, hops, finished ? "yes" : "no");
}

// Without MgrData the line shows vehicle -1 and name "?"; an index beyond CarNames keeps its
// number but also gets "?".
void AutoplayRounds::EndRound() {
    const MgrData* data = App::Data();
    const int car = data ? data->CurrentCar : -1;
    const std::string name =
        data && car >= 0 && car < static_cast<int>(data->CarNames.size()) ? data->CarNames[static_cast<size_t>(car)] : "?";
    const bool finished = m_bot && m_bot->Finished();
    // An unfinished round has no finish time, so the time since level entry is used.
    const float level = finished ? m_bot->FinishSeconds() : Time::GetTime() - m_levelStart;
    if (m_bot) m_bot->Release();
    ++m_round;
    if (!finished) ++m_unfinished;
    std::printf("%s\n", RoundLine(m_round, car, name, m_workshopSec, level, m_bot ? m_bot->Hops() : 0, finished).c_str());
    std::fflush(stdout);
    // Only now may the driver go: the line above still reads its hops.
    m_bot.reset();
    m_workshopStart = -1;
    m_workshopSec = 0;
}

void AutoplayRounds::Step(const std::string& scene) {
    if (scene != m_scene) {
        const bool leftLevel = IsLevel(m_scene) && m_bot;
        if (scene == "assemble") m_workshopStart = Time::GetTime();
        // Kept through the loading screen and the level until EndRound prints it.
        if (m_scene == "assemble" && m_workshopStart >= 0) m_workshopSec = Time::GetTime() - m_workshopStart;
        if (IsLevel(scene)) {
            m_levelStart = Time::GetTime();
            DriveBot::Options o;
            o.letGo = true;
            o.playful = true;
            o.aimPx = ChildHand::kAimMm * ChildHand::PixelsPerMm();
            // Each round drives differently yet repeatably: seed 7 gives 7 in the first round, 8
            // in the second.
            o.seed = m_seed + static_cast<uint32_t>(m_round);
            m_bot = std::make_unique<DriveBot>(o);
        }
        // The loading screen comes between a level and the row: the round ends as the level goes.
        if (leftLevel) EndRound();
        m_scene = scene;
        // Advances only on the row with the limit reached, so the test for 30 passes once per
        // visit.
        m_framesInScene = 0;
    }
    // The run ends half a second after the row is back, once it has begun its celebration.
    if (scene == "select" && m_limit > 0 && m_round >= m_limit && ++m_framesInScene == 30) Platform::Quit();
    if (m_bot && IsLevel(scene)) m_bot->Step();
}

}  // namespace wr
