// The soak: whole rounds of the child-like player (--autoplay) in one process, headless, as fast
// as the machine goes, from the splash on, every vehicle chosen at random. It prints the round
// lines, one line per return to the selection row with what is alive then (scene objects,
// pictures, sound sources, routines), the resident memory and the heap in use, and at the end the
// figures:
//   error and warning lines of the log, unfinished rounds, resident memory after round 10 and
//   after the last round, and whether the live counts came back to the same figure at every
//   return to the row.
//
//   soak [--rounds N] [--seed S] [--size WxH] [--check]
//
// --check: exit 1 when the log had an error line, a round did not finish or a live count differs
// between returns to the row (the sanitizer run of .ci/run uses it). Memory is reported, never
// checked: it is a figure for the notes.
#include "engine/app/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Texture.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/app/GameMain.h"
#include "game/debug/Autoplay.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace wr;

namespace {

struct Options {
    int rounds = 200;
    uint32_t seed = 1;
    int width = 1024, height = 768;
    bool check = false;
};

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (a == "--check") {
            o.check = true;
        } else if (a == "--rounds" && v) {
            o.rounds = std::max(1, std::atoi(v));
            ++i;
        } else if (a == "--seed" && v) {
            o.seed = static_cast<uint32_t>(std::strtoul(v, nullptr, 10));
            ++i;
        } else if (a == "--size" && v && std::sscanf(v, "%dx%d", &o.width, &o.height) == 2) {
            ++i;
        } else {
            return false;
        }
    }
    return true;
}

/// Bytes the allocator hands out now: grows with a leak, not with fragmentation.
double HeapMb() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }

double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

/// What is alive at a return to the row.
struct Live {
    size_t objects = 0;
    int textures = 0, sounds = 0, voices = 0;
    size_t routines = 0;
    bool operator==(const Live&) const = default;
};

Live CountLive() {
    return {World::Get().ObjectCount(), Texture::LiveCount(), AudioSystem::Instance().SourceCount(),
            AudioSystem::Instance().VoiceCount(), RoutineScheduler::Instance().Count()};
}

// A round that has not ended after this much game time is stuck for good (the child gives up on a
// level after five minutes, so this only trips when the round hangs outside a level).
constexpr float kStuckSec = 900;

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!Parse(argc, argv, opt)) {
        std::fprintf(stderr, "usage: soak [--rounds N] [--seed S] [--size WxH] [--check]\n");
        return 2;
    }
    std::string dir = (std::filesystem::temp_directory_path() / "wr-soak-XXXXXX").string();
    if (!mkdtemp(dir.data())) return 2;

    int errors = 0, warnings = 0;
    std::vector<std::string> firstErrors;
    Log::SetStderr(false);
    Log::AddSink([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) {
            if (++errors <= 5) firstErrors.emplace_back(text);
        } else if (level == LogLevel::Warning) {
            ++warnings;
        }
    });

    EngineOptions o;
    o.identity = WrenchRollIdentity();
    o.headless = true;
    o.verbose = true;
    o.offline = true;  // the figures are the game's own, not the network's
    o.width = opt.width;
    o.height = opt.height;
    o.seed = opt.seed;
    o.dataDir = dir;
    o.resourcesDir = WR_RESOURCES_DIR;
    o.streamingDir = WR_STREAMING_DIR;
    Engine& engine = Engine::Get();
    if (!engine.Init(o) || !StartGame()) return 2;
    AudioSystem::Instance().KeepEvents(false);  // as the game itself runs

    Autoplay bot(opt.seed, -1, opt.rounds);
    std::vector<Live> returns;
    double rssAt10 = 0, rssLast = 0, heapAt10 = 0, heapLast = 0;
    std::string scene;
    int framesInScene = 0;
    float roundStart = 0;
    int roundsSeen = 0;
    bool stuck = false;
    engine.onEndFrame = [&] {
        bot.Step();
        const std::string now = SceneManager::ActiveSceneName();
        framesInScene = now == scene ? framesInScene + 1 : 0;
        scene = now;
        const int rounds = bot.Rounds().Rounds();
        // Unscaled: a question left open stops the game clock, and that is stuck too.
        if (rounds != roundsSeen) {
            roundsSeen = rounds;
            roundStart = Time::GetUnscaledTime();
        }
        if (Time::GetUnscaledTime() - roundStart > kStuckSec && !stuck) {
            stuck = true;
            std::printf("soak: round %d has not ended after %.0f s of game time, in the scene %s\n", rounds + 1, kStuckSec,
                        now.c_str());
            Platform::Quit();
        }
        // Counted once the row has run a whole frame of its own, at every return from a level.
        if (now != "select" || framesInScene != 1 || rounds == 0) return;
        const Live live = CountLive();
        const double rss = ResidentMb(), heap = HeapMb();
        returns.push_back(live);
        if (rounds == 10) rssAt10 = rss, heapAt10 = heap;
        rssLast = rss;
        heapLast = heap;
        std::printf(
            "row after round %d: objects %zu textures %d sounds %d (playing %d) routines %zu resident %.1f MB heap %.2f MB\n",
            rounds, live.objects, live.textures, live.sounds, live.voices, live.routines, rss, heap);
        std::fflush(stdout);
    };

    const auto t0 = std::chrono::steady_clock::now();
    engine.Run();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double game = Time::GetTime();
    const int played = bot.Rounds().Rounds();
    const int unfinished = bot.Rounds().Unfinished() + (played < opt.rounds ? opt.rounds - played : 0);
    engine.onEndFrame = nullptr;
    engine.Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);

    auto range = [&](auto field) {
        if (returns.empty()) return std::string("-");
        auto [lo, hi] = std::minmax_element(returns.begin(), returns.end(),
                                            [&](const Live& a, const Live& b) { return field(a) < field(b); });
        return std::to_string(field(*lo)) + (field(*lo) == field(*hi) ? "" : ".." + std::to_string(field(*hi)));
    };
    const bool sameLive = std::all_of(returns.begin(), returns.end(), [&](const Live& l) { return l == returns.front(); });
    std::printf("\nsoak: %d rounds (of %d) in %.1f s, %.0f s of game time (%.0fx real time), seed %u, %dx%d\n", played,
                opt.rounds, wall, game, wall > 0 ? game / wall : 0.0, opt.seed, opt.width, opt.height);
    std::printf("error lines: %d, warning lines: %d\n", errors, warnings);
    for (const std::string& e : firstErrors) std::printf("  error: %s\n", e.c_str());
    std::printf("unfinished rounds: %d\n", unfinished);
    if (rssAt10 > 0)
        std::printf("resident memory: after round 10 %.1f MB, after round %d %.1f MB (%+.1f %%)\n", rssAt10, played, rssLast,
                    (rssLast / rssAt10 - 1) * 100);
    else
        std::printf("resident memory: after round %d %.1f MB\n", played, rssLast);
    if (heapAt10 > 0)
        std::printf("heap in use: after round 10 %.2f MB, after round %d %.2f MB (%+.1f %%)\n", heapAt10, played, heapLast,
                    (heapLast / heapAt10 - 1) * 100);
    std::printf("live at the %zu returns to the row: objects %s, textures %s, sounds %s, routines %s (%s)\n", returns.size(),
                range([](const Live& l) { return static_cast<long>(l.objects); }).c_str(),
                range([](const Live& l) { return static_cast<long>(l.textures); }).c_str(),
                range([](const Live& l) { return static_cast<long>(l.sounds); }).c_str(),
                range([](const Live& l) { return static_cast<long>(l.routines); }).c_str(),
                sameLive ? "the same every time" : "they differ");
    if (!opt.check) return 0;
    return errors == 0 && unfinished == 0 && sameLive && !stuck ? 0 : 1;
}
