// --autoplay plays a whole round, title to row to workshop to level to finish and back to the row,
// and prints one line for it in the form the notes and scripts read.

#include "game/debug/AutoplayRounds.h"
#include "tests/support/Process.h"

#include <gtest/gtest.h>

#include <regex>

namespace wr {
namespace {

TEST(AutoplayRounds, TheRoundLineHasItsFixedForm) {
    EXPECT_EQ(AutoplayRounds::RoundLine(2, 14, "firetruck", 31.25f, 47.04f, 1, true),
              "[autoplay] round 2 vehicle 14 firetruck workshop 31.2s level 47.0s hops 1 finished yes");
    EXPECT_EQ(AutoplayRounds::RoundLine(1, 0, "tractor", 0, 12.5f, 0, false),
              "[autoplay] round 1 vehicle 0 tractor workshop 0.0s level 12.5s hops 0 finished no");
    for (const char* level : {"e_city", "e_dongxue", "e_hill", "e_road"}) EXPECT_TRUE(AutoplayRounds::IsLevel(level));
    EXPECT_FALSE(AutoplayRounds::IsLevel("select"));
}

TEST(AutoplayRounds, AWholeRoundHeadlessEndsOnTheRowWithItsLine) {
    // The forklift's card is on screen from the start; its level is the city.
    const test::ProcessResult r = test::RunGame({"--autoplay-car", "4", "--seconds", "150"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::regex line(
        R"(\[autoplay\] round 1 vehicle 4 forklift workshop (\d+\.\d)s level (\d+\.\d)s hops (\d+) finished yes)");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.output, m, line)) << r.output;
    EXPECT_LE(std::stof(m[2]), 90.0f) << "the level within 90 s";
    EXPECT_EQ(r.CountLines("[autoplay] round 2"), 0) << "one round in 150 s";
}

}  // namespace
}  // namespace wr
