// --stats: the game writes its frame figures at exit, with the scene load counted apart from the
// steady frames; the steady frames of the title and the showcase allocate nothing.

#include "tests/support/Harness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>

namespace wr::test {
namespace {

TEST(FrameStats, TheGameWritesItsFiguresAtExit) {
    const std::string dir = MakeTempDir("wr-stats");
    const std::string file = dir + "/stats.json";
    const std::string cmd = std::string(WR_GAME_EXE) + " --headless --render --scene title --frames 150 --data-dir " + dir +
                            " --resources " + WR_RESOURCES_DIR + " --streaming " + WR_STREAMING_DIR + " --stats " + file +
                            " > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(file);
    ASSERT_TRUE(in) << "no statistics written";
    const nlohmann::json j = nlohmann::json::parse(in);

    EXPECT_EQ(j["frames"], 150);
    // The first scene loads at the end of frame 1; frame 2 starts and first draws it.
    ASSERT_EQ(j["loads"].size(), 1u);
    EXPECT_EQ(j["loads"][0]["scene"], "title");
    EXPECT_EQ(j["loads"][0]["frames"], 2);
    EXPECT_GT(j["loads"][0]["longest_frame_ms"].get<double>(), 0);
    // The load's own work (building the scene, its Start hooks) is part of its frames' work.
    const auto& load = j["loads"][0];
    ASSERT_EQ(load["load_frames_ms"].size(), 2u);
    EXPECT_GT(load["load_total_ms"].get<double>(), 0);
    EXPECT_LE(load["load_total_ms"].get<double>(), load["total_ms"].get<double>());
    for (int i = 0; i < 2; ++i) EXPECT_LE(load["load_frames_ms"][i].get<double>(), load["frames_ms"][i].get<double>());
    EXPECT_EQ(j["work_ms"]["frames"], 148) << "the load's frames are not steady frames";
    const auto& w = j["work_ms"];
    EXPECT_LE(w["p50"].get<double>(), w["p90"].get<double>());
    EXPECT_LE(w["p99"].get<double>(), w["max"].get<double>());
    // Every drawn frame covers the screen at least once.
    EXPECT_GE(j["pixels_per_frame"].get<double>(), j["screen_pixels"].get<double>());
    EXPECT_GT(j["draw_calls_per_frame"].get<double>(), 0);
    EXPECT_GT(j["peak_rss_mb"].get<double>(), 0);
    EXPECT_EQ(j["vsync"], false) << "a headless frame never waits for a display";
#if !defined(__SANITIZE_ADDRESS__)
    // The game counts its allocations (not in the sanitizer build); frames settle for a second
    // after a load.
    ASSERT_TRUE(j.contains("allocations_per_frame"));
    EXPECT_EQ(j["allocations_per_frame"]["frames"], 148 - 60);
#endif
    std::system(("rm -rf " + dir).c_str());
}

#if !defined(__SANITIZE_ADDRESS__)
// The real scenes, drawn, for some hundreds of frames after they settle: one heap allocation in
// any of them (a string built per frame, a list grown per frame) fails the count.
TEST(FrameStats, SteadyFramesOfTheTitleAndTheShowcaseAllocateNothing) {
    for (const char* scene : {"title", "showcase"}) {
        SCOPED_TRACE(scene);
        const std::string dir = MakeTempDir("wr-alloc");
        const std::string file = dir + "/stats.json";
        const std::string cmd = std::string(WR_GAME_EXE) + " --headless --render --offline --scene " + scene +
                                " --frames 600 --data-dir " + dir + " --resources " + WR_RESOURCES_DIR + " --streaming " +
                                WR_STREAMING_DIR + " --stats " + file + " > /dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        std::ifstream in(file);
        ASSERT_TRUE(in) << "no statistics written";
        const nlohmann::json j = nlohmann::json::parse(in);
        const auto& a = j["allocations_per_frame"];
        EXPECT_EQ(a["frames"], 600 - 2 - 60) << "every frame after the load's and the settling ones counts";
        EXPECT_EQ(a["max"], 0) << "mean " << a["mean"] << " allocations a frame";
        EXPECT_EQ(j["allocations_per_frame_requesting"]["frames"], 0) << "offline: no download";
        std::system(("rm -rf " + dir).c_str());
    }
}
#endif

}  // namespace
}  // namespace wr::test
