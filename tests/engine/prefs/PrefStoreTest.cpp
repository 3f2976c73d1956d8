/*
 * Tests that the preference store keeps its values across reopening, a damaged file, locks, a
 * read-only file, a full disk and sudden death of the process. PrefStore and Log are static, so
 * the fixture gives each test a new folder and a cleared log capture, and closes the store
 * afterwards. Most tests write through PrefStore, close and reopen it, and read back, since only a
 * reopened store shows what reached the file. Conditions that need a second process, or would harm
 * the test runner, are set up in forked children that report through pipes or an exit status.
 */
#include "engine/prefs/PrefStore.h"

#include "engine/core/Log.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace wr {
namespace {

struct PrefStoreTest : ::testing::Test {
    std::string dir, file;
    // The capture is emptied before it starts, so messages from an earlier test cannot satisfy or
    // spoil the counts here.
    void SetUp() override {
        dir = test::MakeTempDir("wr-prefs");
        file = dir + "/prefs.sqlite";
        Log::SetStderr(false);
        Log::ClearCaptured();
        Log::StartCapture();
    }
    // The store is closed while its folder still exists, and the busy timeout goes back to 2000 ms
    // because tests shorten it and the setting is shared by the whole process.
    void TearDown() override {
        PrefStore::Close();
        PrefStore::SetBusyTimeoutMs(2000);
        Log::StopCapture();
        fs::remove_all(dir);
    }
    static bool Logged(const std::string& part) { return Count(part) > 0; }
    // Counts log entries, not occurrences: an entry that contains the text twice adds one.
    static int Count(const std::string& part) {
        int n = 0;
        for (auto& e : Log::Captured())
            if (e.text.find(part) != std::string::npos) ++n;
        return n;
    }
    // Matches the prefix at position 0, so the store itself and other files beside it are not
    // counted.
    int SetAside() const {
        int n = 0;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find("prefs.sqlite.corrupt-") == 0) ++n;
        return n;
    }
    // Reads the main database file only, without any journal or WAL file beside it. Tests compare
    // the result before and after to show that the file was not touched.
    std::string Bytes() const {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    /// A store with some progress in it, closed.
    void Seed() {
        PrefStore::Open(file);
        PrefStore::SetInt("LevelPassed3", 1);
        PrefStore::SetString("FirstRun", "false");
        PrefStore::Close();
        // The stored value is 1, so getting the default 0 here proves that Close dropped the
        // values. Later reads of 1 must then come from the file.
        ASSERT_EQ(PrefStore::GetInt("LevelPassed3", 0), 0) << "closed: nothing left in memory";
        Log::ClearCaptured();
    }
};

TEST_F(PrefStoreTest, ValuesSurviveReopenAndDefaultsApply) {
    PrefStore::Open(file);
    EXPECT_EQ(PrefStore::GetInt("absent", 7), 7);
    EXPECT_EQ(PrefStore::GetString("absent", "dflt"), "dflt");
    EXPECT_FALSE(PrefStore::HasKey("absent"));
    PrefStore::SetInt("LevelPassed10", 1);
    // The smallest 32-bit integer is written as a subtraction because 2147483648 does not fit an
    // int literal.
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
    // The mismatch in the other direction: an integer read as a string gives the default too, not
    // "1".
    EXPECT_EQ(PrefStore::GetString("LevelPassed10", "x"), "x");
    EXPECT_TRUE(PrefStore::HasKey("FirstRun"));
    EXPECT_FALSE(PrefStore::HasKey("gone"));
}

TEST_F(PrefStoreTest, CorruptOrUnreadableFileIsMovedAsideAndAFreshStoreUsed) {
    // The first sample fails at the file header. The second starts with the genuine 16-byte SQLite
    // header string (15 characters and a zero byte), so the damage shows only in what follows it.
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
        // Files set aside in the first pass stay in the folder, so the second pass may find more
        // than one. The log check above is what ties the move to the current pass, because the
        // capture is cleared at the end of each.
        EXPECT_GE(aside, 1);
        fs::remove(file);
        Log::ClearCaptured();
    }
}

TEST_F(PrefStoreTest, AFailedWriteIsLoggedAndKeptInMemoryForTheRun) {
    PrefStore::Open(file);
    PrefStore::SetInt("k", 1);
    // Each blocked write waits for the busy timeout before it fails, so a short one keeps the test
    // quick.
    PrefStore::SetBusyTimeoutMs(50);
    // Another connection holds the file: writes cannot commit.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    PrefStore::SetInt("k", 2);
    PrefStore::SetString("s", "held");
    PrefStore::DeleteKey("k");
    EXPECT_TRUE(Logged("kept in memory"));
    // The file still holds k = 1 at this point. A delete that could not be committed must hide
    // that value, not let it show through again.
    EXPECT_FALSE(PrefStore::HasKey("k"));
    EXPECT_EQ(PrefStore::GetString("s"), "held");
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Once the file is free again a write lands and memory steps aside.
    PrefStore::SetInt("k", 4);
    PrefStore::Close();
    PrefStore::Open(file);
    EXPECT_EQ(PrefStore::GetInt("k", 0), 4);
    EXPECT_EQ(PrefStore::GetString("s"), "held") << "a write kept in memory is written once the file is free";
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
            // Each round starts at its own multiple of 100000, above what earlier rounds reach in
            // their few milliseconds. A value left from round 2 (200000 and up) would therefore
            // fail the checks of round 3 (300000 and up).
            for (int32_t i = round * 100000;; ++i) {
                PrefStore::SetInt("counter", i);
                PrefStore::SetString("last", std::to_string(i));
                PrefStore::SetInt("LevelPassed" + std::to_string(i % 18), i);
                // Reported only after all three writes have returned, so a number in the pipe
                // vouches for each of them. Four bytes go into a pipe in one piece, so the parent
                // never reads half a number.
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
            }
        }
        // The parent must drop its own write end, or the read loop below would never see the end
        // of the pipe once the child is dead.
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
        // -1 means the child was killed before its first report, so nothing was promised in this
        // round.
        if (last >= 0) {
            // At least, not equal: the child may have stored the next number and died before
            // reporting it. With last = 200005 the counter may already be 200006, while
            // LevelPassed7 (200005 % 18) still holds 200005.
            EXPECT_GE(PrefStore::GetInt("counter", -1), last) << "round " << round;
            EXPECT_GE(std::stoi(PrefStore::GetString("last", "-1")), last) << "round " << round;
            EXPECT_GE(PrefStore::GetInt("LevelPassed" + std::to_string(last % 18), -1), last) << "round " << round;
        }
        // Closed before the next fork, since an SQLite connection must not be carried into a child
        // process.
        PrefStore::Close();
    }
}

// Another process holds a lock on the file until Release.
class LockHolder {
public:
    // Two pipes keep the processes in step. The child runs the statements, sends a byte on the
    // first pipe and then blocks on the second, holding its lock; the constructor returns once
    // that byte arrives or the child has exited.
    LockHolder(const std::string& file, const std::vector<std::string>& sql) {
        int ready[2], release[2];
        if (pipe(ready) != 0 || pipe(release) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            close(ready[0]);
            // With its copy of the write end closed, the child's read ends if the parent dies, so
            // it does not hold the lock for ever.
            close(release[1]);
            sqlite3* db = nullptr;
            if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) _exit(2);
            for (const auto& q : sql)
                if (sqlite3_exec(db, q.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) _exit(3);
            char c = 1;
            if (write(ready[1], &c, 1) != 1 || read(release[0], &c, 1) != 1) _exit(4);
            sqlite3_close(db);  // an open transaction rolls back
            _exit(0);
        }
        // If the child exits early, read returns 0 because no write end is left open, and
        // Holding() is false. With this end still open the read would hang.
        close(ready[1]);
        close(release[0]);
        m_release = release[1];
        char c = 0;
        m_holding = read(ready[0], &c, 1) == 1;
        close(ready[0]);
    }
    ~LockHolder() { Release(); }
    bool Holding() const { return m_holding; }
    void Release() {
        // Makes a second call harmless: the destructor calls this again after an explicit Release,
        // and there is no child to stop if setup failed.
        if (m_pid <= 0) return;
        char c = 1;
        if (write(m_release, &c, 1) != 1) kill(m_pid, SIGKILL);
        close(m_release);
        int status = 0;
        // Waiting for the child to exit means its lock is gone when Release returns, so the
        // caller's next write can succeed at once.
        waitpid(m_pid, &status, 0);
        m_pid = 0;
    }

private:
    pid_t m_pid = 0;
    int m_release = -1;
    bool m_holding = false;
};

struct LockCase {
    const char* name;
    const char* journal;  // of the store file before the other process takes it
    // Run in order by the other process; the last statement must leave the lock held.
    std::vector<std::string> sql;
    bool readable;  // whether the values can still be read while it holds the lock
};

TEST_F(PrefStoreTest, AStoreLockedByAnotherProcessIsKeptAndChangesWaitInMemory) {
    const LockCase cases[] = {
        {"rollback journal, BEGIN EXCLUSIVE", "DELETE", {"BEGIN EXCLUSIVE"}, false},
        {"WAL in exclusive locking mode",
         "WAL",
         {"PRAGMA locking_mode=EXCLUSIVE", "INSERT OR REPLACE INTO prefs VALUES ('other', 1, NULL)"},
         false},
        {"rollback journal, a write transaction open", "DELETE", {"BEGIN IMMEDIATE"}, true},
    };
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, because the journal mode is stored in the
        // database and files beside it could carry over.
        fs::remove_all(dir);
        fs::create_directories(dir);
        Seed();
        {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(db, (std::string("PRAGMA journal_mode=") + c.journal).c_str(), nullptr, nullptr, nullptr),
                      SQLITE_OK);
            sqlite3_close(db);
        }
        LockHolder other(file, c.sql);
        ASSERT_TRUE(other.Holding());
        const std::string before = Bytes();
        PrefStore::SetBusyTimeoutMs(100);
        PrefStore::Open(file);
        EXPECT_EQ(SetAside(), 0) << "a healthy store is never set aside";
        EXPECT_EQ(Bytes(), before);
        EXPECT_EQ(Count("locked by another program"), 1);
        EXPECT_FALSE(PrefStore::SavesToFile());
        // LevelPassed3 is 1 in the file. A lock that also shuts out readers leaves only the
        // default, 0.
        EXPECT_EQ(PrefStore::GetInt("LevelPassed3", 0), c.readable ? 1 : 0);
        PrefStore::SetInt("LevelPassed5", 1);
        EXPECT_EQ(PrefStore::GetInt("LevelPassed5", 0), 1);
        EXPECT_EQ(Count("locked by another program"), 1) << "one warning, not one per write";

        other.Release();
        PrefStore::SetInt("LevelPassed6", 1);
        EXPECT_TRUE(PrefStore::SavesToFile()) << "the next write after the lock is gone reaches the file";
        PrefStore::Close();
        PrefStore::Open(file);
        EXPECT_EQ(PrefStore::GetInt("LevelPassed3", 0), 1);
        // This value was set while the lock was held, so it got to the file along with the write
        // of LevelPassed6.
        EXPECT_EQ(PrefStore::GetInt("LevelPassed5", 0), 1);
        EXPECT_EQ(PrefStore::GetInt("LevelPassed6", 0), 1);
        EXPECT_EQ(PrefStore::GetString("FirstRun"), "false");
        PrefStore::Close();
        Log::ClearCaptured();
    }
}

// Runs body in a child process; as an unprivileged user when the test runs as root, since root
// may write any file whatever its mode. The child reports its failures through its exit status.
void InChildProcess(bool unprivileged, const std::function<void()>& body) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (unprivileged && geteuid() == 0) {
            const uid_t nobody = 65534;
            // The order matters: groups and group id go first, since the process loses the right
            // to change them once it gives up the root user id.
            if (setgroups(0, nullptr) != 0 || setresgid(nobody, nobody, nobody) != 0 || setresuid(nobody, nobody, nobody) != 0)
                _exit(77);
        }
        body();
        // _exit ends the child here, so it does not go on to run the remaining tests or the
        // fixture's clean-up.
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "the child died";
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot become an unprivileged user";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's checks failed (see above)";
}

TEST_F(PrefStoreTest, AReadOnlyStoreIsReadAndLeftAlone) {
    Seed();
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    // Renaming a file needs write permission on its folder, not on the file. The store could
    // therefore be moved aside, and the checks below show that it is not.
    ASSERT_EQ(chmod(dir.c_str(), 0777), 0);  // the folder stays writable
    const std::string before = Bytes();
    InChildProcess(true, [&] {
        // Guards the whole test: if this process could write the file, the checks below would not
        // be testing a read-only store.
        ASSERT_NE(access(file.c_str(), W_OK), 0) << "the file must really be read-only for this process";
        PrefStore::Open(file);
        EXPECT_EQ(SetAside(), 0);
        EXPECT_EQ(Count("is read-only"), 1);
        EXPECT_FALSE(Logged("moved to"));
        EXPECT_FALSE(PrefStore::SavesToFile());
        EXPECT_EQ(PrefStore::GetInt("LevelPassed3", 0), 1);
        EXPECT_EQ(PrefStore::GetString("FirstRun"), "false");
        PrefStore::SetInt("LevelPassed7", 1);
        EXPECT_EQ(PrefStore::GetInt("LevelPassed7", 0), 1) << "kept in memory for the run";
        PrefStore::Close();
    });
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(SetAside(), 0);
}

// A full disk, made real with a file size limit: no write of any file gets past byte 0.
TEST_F(PrefStoreTest, AFullDiskLeavesTheStoreUntouchedAndWritesLandOnceThereIsRoom) {
    Seed();
    const std::string before = Bytes();
    // The size limit and the ignored signal apply to the whole process, so they are set in a child
    // and end with it.
    InChildProcess(false, [&] {
        // By default a write beyond the size limit kills the process with SIGXFSZ. Ignored, the
        // write fails with an error that the store can handle.
        signal(SIGXFSZ, SIG_IGN);
        rlimit lim{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &lim), 0);
        const rlim_t room = lim.rlim_cur;
        auto diskFull = [&](bool full) {
            // Only the soft limit moves. The hard limit stays as it was, which is what allows the
            // soft one to be raised again without privileges.
            lim.rlim_cur = full ? 0 : room;
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lim), 0);
        };
        diskFull(true);
        // The second start shows that the first left nothing behind that changes the outcome.
        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE("start " + std::to_string(start));
            PrefStore::Open(file);
            EXPECT_EQ(SetAside(), 0) << "no file set aside, not even an empty one";
            EXPECT_EQ(Bytes(), before);
            EXPECT_EQ(Count("cannot be written"), 1);
            EXPECT_FALSE(PrefStore::SavesToFile());
            EXPECT_EQ(PrefStore::GetInt("LevelPassed3", 0), 1) << "the values on the disk are still read";
            PrefStore::SetInt("LevelPassed8", 1);
            EXPECT_EQ(PrefStore::GetInt("LevelPassed8", 0), 1);
            // Closed while the disk is still full, so LevelPassed8 is lost with the memory that
            // held it; the last checks expect 0 for it.
            PrefStore::Close();
            EXPECT_EQ(Bytes(), before);
            Log::ClearCaptured();
        }
        // Room comes back during a run: the changes kept in memory follow the next write.
        PrefStore::Open(file);
        // Set with the limit still at 0, so it exists in memory only until the write of
        // LevelPassed10 takes it along to the file.
        PrefStore::SetInt("LevelPassed9", 1);
        diskFull(false);
        PrefStore::SetInt("LevelPassed10", 1);
        EXPECT_TRUE(PrefStore::SavesToFile());
        // And it fills again: a write fails, is kept in memory and saved at Close once there is room.
        diskFull(true);
        PrefStore::SetInt("LevelPassed11", 1);
        EXPECT_FALSE(PrefStore::SavesToFile());
        EXPECT_EQ(PrefStore::GetInt("LevelPassed11", 0), 1);
        diskFull(false);
        PrefStore::Close();
    });
    // The parent never had the limit, so it reads what really reached the file: 3 from the seed, 9
    // and 10 from the write after room came back, and 11 from Close.
    PrefStore::Open(file);
    EXPECT_TRUE(PrefStore::SavesToFile());
    for (int level : {3, 9, 10, 11}) EXPECT_EQ(PrefStore::GetInt("LevelPassed" + std::to_string(level), 0), 1) << level;
    EXPECT_EQ(PrefStore::GetInt("LevelPassed8", 0), 0) << "never had room to land";
    EXPECT_EQ(SetAside(), 0);
}

}  // namespace
}  // namespace wr
