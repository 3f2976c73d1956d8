#include "engine/prefs/PrefStore.h"

#include "engine/core/Log.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace wr {
namespace {

struct PrefStoreTest : ::testing::Test {
    std::string dir, file;
    void SetUp() override {
        dir = test::MakeTempDir("wr-prefs");
        file = dir + "/prefs.sqlite";
        Log::SetStderr(false);
        Log::ClearCaptured();
        Log::StartCapture();
    }
    void TearDown() override {
        PrefStore::Close();
        PrefStore::SetBusyTimeoutMs(2000);
        Log::StopCapture();
        fs::remove_all(dir);
    }
    static bool Logged(const std::string& part) {
        for (auto& e : Log::Captured())
            if (e.text.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(PrefStoreTest, ValuesSurviveReopenAndDefaultsApply) {
    PrefStore::Open(file);
    EXPECT_EQ(PrefStore::GetInt("absent", 7), 7);
    EXPECT_EQ(PrefStore::GetString("absent", "dflt"), "dflt");
    EXPECT_FALSE(PrefStore::HasKey("absent"));
    PrefStore::SetInt("LevelPassed10", 1);
    PrefStore::SetInt("neg", -2147483647 - 1);
    PrefStore::SetString("FirstRun", "false");
    PrefStore::SetString("utf8", "小车|🚒|");
    PrefStore::SetInt("swap", 3);
    PrefStore::SetString("swap", "now a string");
    PrefStore::SetInt("gone", 5);
    PrefStore::DeleteKey("gone");
    PrefStore::Close();

    PrefStore::Open(file);
    EXPECT_EQ(PrefStore::GetInt("LevelPassed10", 0), 1);
    EXPECT_EQ(PrefStore::GetInt("neg", 0), -2147483647 - 1);
    EXPECT_EQ(PrefStore::GetString("FirstRun"), "false");
    EXPECT_EQ(PrefStore::GetString("utf8"), "小车|🚒|");
    EXPECT_EQ(PrefStore::GetString("swap"), "now a string");
    EXPECT_EQ(PrefStore::GetInt("swap", 9), 9);  // a string read as an integer gives the default
    EXPECT_EQ(PrefStore::GetString("LevelPassed10", "x"), "x");
    EXPECT_TRUE(PrefStore::HasKey("FirstRun"));
    EXPECT_FALSE(PrefStore::HasKey("gone"));
}

TEST_F(PrefStoreTest, CorruptOrUnreadableFileIsMovedAsideAndAFreshStoreUsed) {
    for (const std::string& garbage : {std::string("this is not a database at all, just text\n"),
                                       std::string("SQLite format 3") + std::string(1, '\0') + std::string(4000, '\x7f')}) {
        { std::ofstream(file, std::ios::binary) << garbage; }
        PrefStore::Open(file);
        EXPECT_TRUE(PrefStore::IsOpen());
        EXPECT_TRUE(Logged("moved to"));
        PrefStore::SetInt("after", 3);
        EXPECT_EQ(PrefStore::GetInt("after", 0), 3);
        PrefStore::Close();
        int aside = 0;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find("prefs.sqlite.corrupt-") == 0) ++aside;
        EXPECT_GE(aside, 1);
        fs::remove(file);
        Log::ClearCaptured();
    }
}

TEST_F(PrefStoreTest, AFailedWriteIsLoggedAndKeptInMemoryForTheRun) {
    PrefStore::Open(file);
    PrefStore::SetInt("k", 1);
    PrefStore::SetBusyTimeoutMs(50);
    // Another connection holds the file: writes cannot commit.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    PrefStore::SetInt("k", 2);
    PrefStore::SetString("s", "held");
    PrefStore::DeleteKey("k");
    EXPECT_TRUE(Logged("kept in memory"));
    EXPECT_FALSE(PrefStore::HasKey("k"));
    EXPECT_EQ(PrefStore::GetString("s"), "held");
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Once the file is free again a write lands and memory steps aside.
    PrefStore::SetInt("k", 4);
    PrefStore::Close();
    PrefStore::Open(file);
    EXPECT_EQ(PrefStore::GetInt("k", 0), 4);
    EXPECT_FALSE(PrefStore::HasKey("s"));
}

// A child process writes and reports each write that returned; it is killed at a random moment.
// Every reported write must be there when the store opens again.
TEST_F(PrefStoreTest, WritesThatReturnedSurviveSigkill) {
    std::mt19937 rng(20261230);
    for (int round = 0; round < 100; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            Log::SetEnabled(false);
            PrefStore::Open(file);
            for (int32_t i = round * 100000;; ++i) {
                PrefStore::SetInt("counter", i);
                PrefStore::SetString("last", std::to_string(i));
                PrefStore::SetInt("LevelPassed" + std::to_string(i % 18), i);
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
            }
        }
        close(fds[1]);
        usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(200, 15000)(rng)));
        kill(pid, SIGKILL);
        int32_t last = -1, v = 0;
        while (read(fds[0], &v, sizeof v) == sizeof v) last = v;
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        PrefStore::Open(file);
        ASSERT_TRUE(PrefStore::IsOpen()) << "round " << round;
        EXPECT_FALSE(Logged("moved to")) << "round " << round << ": the store was damaged";
        if (last >= 0) {
            EXPECT_GE(PrefStore::GetInt("counter", -1), last) << "round " << round;
            EXPECT_GE(std::stoi(PrefStore::GetString("last", "-1")), last) << "round " << round;
            EXPECT_GE(PrefStore::GetInt("LevelPassed" + std::to_string(last % 18), -1), last) << "round " << round;
        }
        PrefStore::Close();
    }
}

}  // namespace
}  // namespace wr
