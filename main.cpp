// Wrench & Roll: the game's entry point.

#include "engine/app/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "game/app/GameMain.h"

#include <cstdio>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Pictures (ours and the graphics driver's copies) come and go a screen at a time, a few MB
    // each. A fixed threshold keeps every such block in its own mapping, given back when freed;
    // glibc's default raises the threshold after the first frees, and later screens' pictures
    // then land in the heap, whose holes the next screen does not always fill.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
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
