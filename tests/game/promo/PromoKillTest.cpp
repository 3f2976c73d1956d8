// The game itself, killed again and again while its sync writes pictures into the cache: every
// cached file is always one whole picture, never a part of one.

#include "engine/render/PictureProbe.h"
#include "game/promo/AdMessage.h"
#include "tests/game/promo/PromoFixtures.h"
#include "tests/support/Fixtures.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>

extern char** environ;

namespace wr {
namespace {

namespace fs = std::filesystem;

pid_t StartGame(const std::string& dataDir, const test::PromoServer& server) {
    // The built folders named outright: a sanitizer build keeps no resources beside its executable.
    std::vector<std::string> args = {WR_GAME_EXE,      "--headless",  "--realtime",    "--seconds", "30",
                                     "--data-dir",     dataDir,       "--scene",       "Loading",   "--resources",
                                     WR_RESOURCES_DIR, "--streaming", WR_STREAMING_DIR};
    for (const auto& [k, v] : server.Sets()) {
        args.push_back("--set");
        args.push_back(k + "=" + v);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, WR_GAME_EXE, &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

/// Kills the game as the n-th picture write of the AD folder begins (its temporary appears),
/// or after the time limit. Returns whether the kill came inside a write.
bool KillDuringWrite(pid_t pid, const std::string& folder, int n, double limitSec) {
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    const int watch = fd >= 0 ? inotify_add_watch(fd, folder.c_str(), IN_CREATE) : -1;
    bool hit = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSec);
    int seen = 0;
    while (!hit && watch >= 0 && std::chrono::steady_clock::now() < until) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) continue;
        alignas(inotify_event) char buf[4096];
        const ssize_t len = read(fd, buf, sizeof buf);
        for (ssize_t at = 0; at < len && !hit;) {
            const auto* ev = reinterpret_cast<const inotify_event*>(buf + at);
            if (ev->len > 0 && ev->name[0] == '.' && ++seen >= n) {
                kill(pid, SIGKILL);
                hit = true;
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
        }
    }
    if (fd >= 0) close(fd);
    if (!hit) kill(pid, SIGKILL);
    return hit;
}

TEST(PromoSync, AGameKilledWhileItWritesPicturesLeavesWholePicturesOnly) {
    // Big posters, so that a write takes a while.
    const std::string root = test::CopySample();
    for (const char* app : {"bath", "train", "rocket", "dino", "garden", "sub"})
        test::WriteFile(root + "/ad2/Texture/poster_" + std::string(app) + ".jpg", test::MakeNoiseJpeg(1400, 1000, app[0]));
    test::PromoServerOptions options;
    options.root = root;
    test::PromoServer server(options);
    ASSERT_TRUE(server.running());
    const std::string data = test::MakeTempDir("wr-promo-kill");

    std::mt19937 rng(20261230);
    // Kills counted by what they left: pictures at all, and a write cut off (its temporary).
    int killedWithPictures = 0, killedMidWrite = 0;
    for (int round = 0; round < 12; ++round) {
        // A raised version every round: each pass writes every picture over the last one.
        test::EditJson(root + "/ad2/AdConfig.json", [&](nlohmann::json& j) {
            for (auto& r : j["ADItemMessages"]) r["Version"] = round + 2;
        });
        ASSERT_TRUE(fs::create_directories(data + "/AD/Texture") || fs::is_directory(data + "/AD/Texture"));
        const pid_t pid = StartGame(data, server);
        ASSERT_GT(pid, 0);
        // At the start of one of the 18 picture writes of the pass, chosen at random.
        KillDuringWrite(pid, data + "/AD/Texture", std::uniform_int_distribution<int>(1, 18)(rng), 10);
        int status = 0;
        waitpid(pid, &status, 0);

        std::error_code ec;
        int pictures = 0;
        bool temporary = false;
        const std::pair<const char*, const char*> folders[] = {{"/AD/Texture", "/ad2/Texture/"},
                                                               {"/AIAD/Texture", "/adtop/Texture/"}};
        for (const auto& [folder, servedFrom] : folders)
            for (fs::directory_iterator it(data + folder, ec), end; !ec && it != end; it.increment(ec)) {
                const std::string name = it->path().filename().string();
                if (name.front() == '.') {  // a temporary, swept by the next pass
                    temporary = true;
                    continue;
                }
                const std::string bytes = test::ReadFile(it->path().string());
                const std::string served = test::ReadFile(root + servedFrom + name);
                EXPECT_EQ(bytes.size(), served.size()) << "round " << round << ": " << name;
                EXPECT_TRUE(bytes == served) << "round " << round << ": " << name << " is not the whole picture";
                ++pictures;
            }
        if (pictures > 0) ++killedWithPictures;
        if (temporary) ++killedMidWrite;
        std::string err;
        AdMessage ad;
        AiAdMessage top;
        if (fs::exists(data + "/AD/AdConfig.json")) {
            EXPECT_TRUE(AdMessage::Read(test::ReadFile(data + "/AD/AdConfig.json"), ad, err)) << "round " << round << ": " << err;
        }
        if (fs::exists(data + "/AIAD/AdTopConfig.json")) {
            EXPECT_TRUE(AiAdMessage::Read(test::ReadFile(data + "/AIAD/AdTopConfig.json"), top, err))
                << "round " << round << ": " << err;
        }
    }
    EXPECT_GT(killedWithPictures, 0) << "some kills came after the first pictures";
    EXPECT_GT(killedMidWrite, 0) << "some kills left a write half done";
    RecordProperty("killed_mid_write", killedMidWrite);
    fs::remove_all(data);
    fs::remove_all(root);
}

}  // namespace
}  // namespace wr
