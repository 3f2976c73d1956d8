// --autoplay plays whole rounds as a small child would, title to row to workshop to level to finish
// and back to the row, and prints one line per round in the form the notes and scripts read.
// Every vehicle finishes its round at the three screen shapes the game is made for.

#include "game/debug/AutoplayRounds.h"
#include "tests/support/Process.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>

namespace wr {
namespace {

// The form as the help, the README and the man page give it.
constexpr const char* kForm = "[autoplay] round N vehicle INDEX NAME workshop Ws level Ls hops H finished yes|no";

std::string ReadSource(const std::string& path) {
    std::ifstream in(std::string(WR_SOURCE_DIR) + "/" + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(AutoplayRounds, TheRoundLineHasItsFixedFormAndTheDocsGiveIt) {
    EXPECT_EQ(AutoplayRounds::RoundLine(2, 14, "firetruck", 31.25f, 47.04f, 1, true),
              "[autoplay] round 2 vehicle 14 firetruck workshop 31.2s level 47.0s hops 1 finished yes");
    EXPECT_EQ(AutoplayRounds::RoundLine(1, 0, "tractor", 0, 12.5f, 0, false),
              "[autoplay] round 1 vehicle 0 tractor workshop 0.0s level 12.5s hops 0 finished no");
    for (const char* level : {"e_city", "e_dongxue", "e_hill", "e_road"}) EXPECT_TRUE(AutoplayRounds::IsLevel(level));
    EXPECT_FALSE(AutoplayRounds::IsLevel("select"));

    EXPECT_NE(test::RunGame({"--help"}).output.find(kForm), std::string::npos) << "--help";
    // The README's table escapes the bar.
    std::string readme = kForm;
    readme.replace(readme.find('|'), 1, "\\|");
    EXPECT_NE(ReadSource("README.md").find(readme), std::string::npos) << "README.md";
    // The man page sets the words in roff: compare its words in order.
    std::string man = ReadSource("docs/wrenchroll.6");
    const size_t at = man.find(".BI \\-\\-autoplay\\-rounds");
    ASSERT_NE(at, std::string::npos);
    man = man.substr(at, man.find(".TP", at) - at);
    EXPECT_TRUE(
        std::regex_search(man, std::regex(R"(\.B \[autoplay\] round\n\.I N\n\.B vehicle\n\.I INDEX NAME\n\.B workshop\n)"
                                          R"(\.IB W s\n\.B level\n\.IB L s\n\.B hops\n\.I H\n\.B finished\n\.BR yes \| no)")))
        << man;
}

TEST(AutoplayRounds, OneSeedPlaysTheSameRunAnotherSeedAnotherOne) {
    auto run = [](const char* seed) {
        return test::RunGame(
            {"--offline", "--scene", "select", "--autoplay-rounds", "1", "--seed", seed, "--trace", "--seconds", "400"});
    };
    const test::ProcessResult a = run("7"), b = run("7"), c = run("8");
    ASSERT_EQ(a.exitCode, 0) << a.output;
    ASSERT_EQ(a.CountLines("[autoplay] round 1"), 1) << a.output;
    // Every scene load, sound, workshop step and fitted part, at the same moment of game time.
    EXPECT_EQ(a.output, b.output);
    EXPECT_NE(a.output, c.output);
}

// A vehicle, a screen size and the name of its shape.
using Case = std::tuple<int, const char*, const char*>;

class EveryVehicle : public testing::TestWithParam<Case> {};

TEST_P(EveryVehicle, FinishesARoundWithinFiveMinutesOfGameTime) {
    const auto [vehicle, size, shape] = GetParam();
    // The guard ends a run that went wrong; a good one ends itself on the row after its round.
    // Offline: a test never reaches for the promotion server.
    const test::ProcessResult r = test::RunGame(
        {"--offline", "--autoplay-car", std::to_string(vehicle), "--autoplay-rounds", "1", "--size", size, "--seconds", "420"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::regex line("\\[autoplay\\] round 1 vehicle " + std::to_string(vehicle) +
                          R"( (\w+) workshop (\d+\.\d)s level (\d+\.\d)s hops (\d+) finished (yes|no))");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.output, m, line)) << r.output;
    EXPECT_EQ(m[5], "yes") << m[0];
    EXPECT_LE(std::stof(m[2]) + std::stof(m[3]), 300.0f) << m[0];
    EXPECT_EQ(r.CountLines("[autoplay] round 2"), 0) << "the run ends after its one round";
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (int v = 0; v < 18; ++v)
        for (auto [size, shape] : {std::pair{"1024x768", "4x3"}, {"1366x768", "16x9"}, {"1664x768", "19_5x9"}})
            cases.emplace_back(v, size, shape);
    return cases;
}

// One case each, so that CTest runs them side by side.
INSTANTIATE_TEST_SUITE_P(AutoplayRounds, EveryVehicle, testing::ValuesIn(Cases()), [](const testing::TestParamInfo<Case>& c) {
    return "vehicle" + std::to_string(std::get<0>(c.param)) + "_" + std::get<2>(c.param);
});

}  // namespace
}  // namespace wr
