#pragma once
// Shared by the benchmark programs: a fresh temporary folder, an engine on it, and a main that
// takes the programs' own flags out of the arguments.

#include "engine/app/Engine.h"
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace wr::bench {

inline std::string TempDir(const char* prefix = "wr-bench") {
    std::string t = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    return mkdtemp(t.data()) ? t : "/tmp";
}

/// The engine on a fresh data folder with the built resources, for the life of the object:
/// headless, or in a window when asked.
struct HeadlessEngine {
    std::string dir = TempDir();
    explicit HeadlessEngine(bool headless = true) {
        Log::SetStderr(false);
        EngineOptions o;
        o.headless = headless;
        o.dataDir = dir;
        o.resourcesDir = WR_RESOURCES_DIR;
        Engine::Get().Init(o);
    }
    ~HeadlessEngine() {
        Engine::Get().Shutdown();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    HeadlessEngine(const HeadlessEngine&) = delete;
    HeadlessEngine& operator=(const HeadlessEngine&) = delete;
};

/// Runs the registered benchmarks; each named flag found in the arguments is set and taken out.
inline int RunBenchmarks(int argc, char** argv, std::initializer_list<std::pair<const char*, bool*>> flags) {
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        bool taken = false;
        for (const auto& [name, value] : flags)
            if (std::strcmp(argv[i], name) == 0) taken = *value = true;
        if (!taken) args.push_back(argv[i]);
    }
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace wr::bench
