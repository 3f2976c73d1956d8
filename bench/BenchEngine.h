#pragma once
// Shared by the benchmark programs: a fresh temporary folder and a headless engine on it.

#include "engine/app/Engine.h"
#include "engine/core/Log.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace wr::bench {

inline std::string TempDir(const char* prefix = "wr-bench") {
    std::string t = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    return mkdtemp(t.data()) ? t : "/tmp";
}

/// The engine headless on a fresh data folder with the built resources, for the life of the object.
struct HeadlessEngine {
    std::string dir = TempDir();
    HeadlessEngine() {
        Log::SetStderr(false);
        EngineOptions o;
        o.headless = true;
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

}  // namespace wr::bench
