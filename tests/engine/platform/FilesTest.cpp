/*
 * Checks on a real temporary folder that a file is replaced as a whole, that a failed or killed
 * write leaves the target intact, and that half-written temporaries can be told from ordinary
 * files and swept. Each test makes its own folder, acts through Files, then compares bytes and the
 * sorted folder listing with exact values. The last test forks a writer and kills it, so it sweeps
 * before it compares the listing.
 */
#include "engine/platform/Files.h"

#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>

namespace wr {
namespace {

namespace fs = std::filesystem;

// Directory iteration has no fixed order, so the names are sorted before they are compared with a
// literal list. Hidden names are included, which is how a stray temporary would show up.
std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(Files, WriteAtomicReplacesWholeOrLeavesTheOldFile) {
    const std::string dir = test::MakeTempDir("wr-files");
    const std::string path = dir + "/picture.png";
    std::string err;
    ASSERT_TRUE(Files::WriteAtomic(path, "first", &err)) << err;
    // The length is explicit because a plain literal would end at the zero byte: s, e, zero, c, o,
    // n, d make 7 bytes.
    ASSERT_TRUE(Files::WriteAtomic(path, std::string("se\0cond", 7), &err)) << err;
    EXPECT_EQ(test::ReadFile(path), std::string("se\0cond", 7));
    ASSERT_TRUE(Files::WriteAtomic(path, "", &err)) << err;
    EXPECT_EQ(test::ReadFile(path), "");
    EXPECT_EQ(Names(dir), std::vector<std::string>{"picture.png"}) << "no temporary is left behind";

    // A folder in the way: the write fails, names the path, and cleans up after itself.
    fs::create_directory(dir + "/taken");
    fs::create_directory(dir + "/taken/child");
    EXPECT_FALSE(Files::WriteAtomic(dir + "/taken", "x", &err));
    EXPECT_NE(err.find("taken"), std::string::npos) << err;
    EXPECT_TRUE(Files::IsDirectory(dir + "/taken/child"));
    EXPECT_FALSE(Files::WriteAtomic(dir + "/no/such/folder/file", "x", &err));
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"picture.png", "taken"}));
    fs::remove_all(dir);
}

TEST(Files, TemporariesAreRecognisedAndSwept) {
    const std::string dir = test::MakeTempDir("wr-files");
    test::WriteFile(dir + "/.a.png.part-123-4", "half");
    test::WriteFile(dir + "/a.png", "whole");
    test::WriteFile(dir + "/.hidden", "kept");
    test::WriteFile(dir + "/b.part-1.png", "kept: not hidden");
    EXPECT_TRUE(Files::IsTemporaryName(".a.png.part-123-4"));
    EXPECT_FALSE(Files::IsTemporaryName("a.png"));
    EXPECT_FALSE(Files::IsTemporaryName(".part-"));
    // Only .a.png.part-123-4 counts: .hidden lacks the part marker and b.part-1.png lacks the
    // leading dot.
    EXPECT_EQ(Files::RemoveTemporaries(dir), 1);
    EXPECT_EQ(Names(dir), (std::vector<std::string>{".hidden", "a.png", "b.part-1.png"}));
    EXPECT_EQ(Files::RemoveTemporaries(dir + "/missing"), 0);
    fs::remove_all(dir);
}

// A child replaces a big file with one of two payloads again and again and is killed at a
// random moment: the file is always one payload whole, never a mixture or a part.
TEST(Files, KilledWriterLeavesOneWholeVersion) {
    const std::string dir = test::MakeTempDir("wr-files");
    const std::string path = dir + "/poster.jpg";
    // The payloads differ in size (4 MiB and 3 MiB) and in fill, so a cut or mixed file equals
    // neither.
    std::string a(4 << 20, 'a'), b(3 << 20, 'b');
    a[0] = b[0] = '\xff';
    ASSERT_TRUE(Files::WriteAtomic(path, a));
    std::mt19937 rng(20261231);
    for (int round = 0; round < 40; ++round) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int i = 0;; ++i)
                if (!Files::WriteAtomic(path, i % 2 ? a : b)) _exit(1);
        }
        usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(1000, 30000)(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        const std::string now = test::ReadFile(path);
        ASSERT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes";
        // A kill in mid-write can leave a temporary behind, so it is swept before the listing must
        // show one file.
        Files::RemoveTemporaries(dir);
        EXPECT_EQ(Names(dir), std::vector<std::string>{"poster.jpg"}) << "round " << round;
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace wr
