// Wrench & Roll: the game's entry point.

#include "engine/app/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "game/app/GameMain.h"

#include <cstdio>

int main(int argc, char** argv) {
    wr::EngineOptions opts;
    opts.identity = wr::WrenchRollIdentity();
    // The build says where an install puts the data, relative to the installed executable.
    opts.identity.installedDataDir = WR_INSTALLED_DATA_DIR;
    std::string error;
    if (!wr::ParseOptions(argc, argv, opts, error)) {
        if (error != "help") std::fprintf(stderr, "wrenchroll: %s\n\n", error.c_str());
        std::fputs(wr::OptionsHelp(), error == "help" ? stdout : stderr);
        return error == "help" ? 0 : 2;
    }
    auto& engine = wr::Engine::Get();
    if (!engine.Init(opts)) return 1;
    // Only tests read the sound record; the trace lines do not need it.
    wr::AudioSystem::Instance().KeepEvents(false);
    if (!wr::CheckOverrides(opts.sets, error)) {
        std::fprintf(stderr, "wrenchroll: %s\n", error.c_str());
        engine.Shutdown();
        return 2;
    }
    if (!wr::StartGame(opts.scene)) {
        engine.Shutdown();
        return 1;
    }
    const int rc = engine.Run();
    engine.Shutdown();
    return rc;
}
