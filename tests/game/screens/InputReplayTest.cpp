// A recorded play-through replayed from a file: a tap on the title's play button by its path.

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "game/app/GameMain.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace wr {
namespace {

TEST(InputReplay, ATapOnThePlayButtonByItsPathReachesTheSelection) {
    test::Harness h;
    const std::string dir = test::MakeTempDir("wr-replay");
    std::ofstream(dir + "/play.txt") << "# the title settles, then a tap on its play button\n2 tap @\"UI Root/Title/Play\"\n";
    std::vector<std::string> requests;
    const int sink = AddTraceSink([&](std::string_view l) {
        if (l.starts_with("load request ")) requests.emplace_back(l.substr(13, l.find(" at ") - 13));
    });
    ASSERT_TRUE(StartGame("title"));
    ASSERT_TRUE(Engine::Get().LoadInputScript(dir + "/play.txt"));
    h.RunFor(3);
    EXPECT_EQ(requests, (std::vector<std::string>{"select delay 1 type LoadingCacheStreamFadeAsync"}));
    RemoveTraceSink(sink);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace wr
