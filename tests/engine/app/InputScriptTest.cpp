// Timed input files: what a line may say, how a bad one is reported, and the game run from one.

#include "engine/app/InputScript.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace wr {
namespace {

TEST(InputScript, ReadsEveryKindOfLineAndSkipsCommentsAndBlankLines) {
    const std::string text =
        "# a child at the title\n"
        "\n"
        "1.5 tap 512 540\n"
        "2 down 1 @\"UI Root/Title/Play\"\n"
        "2.25 move 1 300 200\n"
        "2.5 up 1\n"
        "3 drag 100 600 @Car 0.8\n"
        "4 key back\n";
    std::vector<InputEvent> events;
    std::string error;
    ASSERT_TRUE(ParseInputScript(text, events, error)) << error;
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::Tap);
    EXPECT_EQ(events[0].line, 3);
    EXPECT_EQ(events[0].from.pixels, (Vec2{512, 540}));
    // Quotes let a path hold a space, as in "UI Root". The unquoted @Car further down ends at the
    // first space, which leaves 0.8 to be read as the drag's length.
    EXPECT_EQ(events[1].from.object, "UI Root/Title/Play");
    EXPECT_EQ(events[1].finger, 1);
    EXPECT_EQ(events[3].kind, InputEvent::Kind::Up);
    EXPECT_EQ(events[4].to.object, "Car");
    EXPECT_DOUBLE_EQ(events[4].seconds, 0.8);
    EXPECT_EQ(events[5].kind, InputEvent::Kind::Back);
}

// Each text breaks one rule. The expected string is compared as a prefix, so a message may go on
// after it, but its line number and opening words are fixed.
TEST(InputScript, ABadLineIsNamedWithItsNumberAndWhy) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"1 tap 10 10\nsoon tap 1 2\n", "line 2: a line starts with its time in seconds"},
        {"1 tap 10\n", "line 1: a place is X Y in window pixels, or @Path/Of/Object"},
        {"1 poke 1 2\n", "line 1: unknown event \"poke\""},
        {"1 down 99 1 2\n", "line 1: FINGER must be a whole number from 0 to 15"},
        {"1 drag 1 2 3 4\n", "line 1: a drag ends with its length in seconds"},
        {"1 drag 1 2 3 4 0\n", "line 1: a drag ends with its length in seconds"},
        {"1 key home\n", "line 1: the only key is \"back\""},
        {"1 tap 1 2 3\n", "line 1: unexpected \"3\" at the end"},
        {"2 tap 1 2\n1 tap 1 2\n", "line 2: time 1 comes before the line above (2)"},
        {"1 tap @\"UI Root 1 2\n", "line 1: a quote is never closed"},
        {"1 tap @ 2\n", "line 1: \"@\" needs the path of a scene object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<InputEvent> events;
        std::string error;
        EXPECT_FALSE(ParseInputScript(c.text, events, error));
        EXPECT_TRUE(error.starts_with(c.error)) << error;
    }
}

/// Runs the game binary; returns its exit code, its stderr in err.
int RunGame(const std::string& args, std::string& err) {
    // A new directory for each run keeps the captured stderr of one run apart from that of
    // another.
    const std::string errFile = test::MakeTempDir("wr-input") + "/err.txt";
    // A shell runs this string, so args is split at spaces; a path that holds one must come
    // already quoted.
    const std::string cmd = std::string(WR_GAME_EXE) + " --headless --resources " + WR_RESOURCES_DIR + " --streaming " +
                            WR_STREAMING_DIR + " " + args + " >/dev/null 2>" + errFile;
    const int status = std::system(cmd.c_str());
    std::ifstream in(errFile);
    err.assign(std::istreambuf_iterator<char>(in), {});
    fs::remove_all(fs::path(errFile).parent_path());
    // std::system returns a wait status, not the exit code, so the code has to be unpacked. A game
    // killed by a signal gives -1 and cannot pass for the exit code 1 expected below.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(InputScript, TheGameStopsOnABadFileOrAnObjectThatIsNotThere) {
    const std::string dir = test::MakeTempDir("wr-input-files");
    // Both streams are temporaries that close at the end of their statement, so the text is on
    // disk before the game starts.
    std::ofstream(dir + "/bad.txt") << "0.5 tap 10 10\n1 tap ten 10\n";
    std::ofstream(dir + "/gone.txt") << "0.5 tap @\"UI Root/Nowhere\"\n";
    const std::string data = " --data-dir " + dir + "/data";
    std::string err;
    EXPECT_EQ(RunGame("--input " + dir + "/bad.txt --frames 5" + data, err), 1);
    EXPECT_NE(err.find("bad.txt: line 2: a place is X Y"), std::string::npos) << err;
    // This file parses, so the failure can only come once the tap at 0.5 s looks for its object;
    // three seconds leave time for that.
    EXPECT_EQ(RunGame("--input " + dir + "/gone.txt --scene title --seconds 3" + data, err), 1);
    EXPECT_NE(err.find("gone.txt line 1: no object \"UI Root/Nowhere\" on screen"), std::string::npos) << err;
    fs::remove_all(dir);
}

}  // namespace
}  // namespace wr
