#pragma once
// A subsystem plugged into the frame loop (input, physics, tweens, rendering, audio, network).
// Each registers one static instance; the loop calls its hooks in Order(), lowest first.

#include <SDL.h>

#include <vector>

namespace wr {

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual const char* Name() const = 0;
    virtual int Order() const { return 0; }

    virtual void Init() {}      ///< after SDL is up, before the first scene
    virtual void Shutdown() {}  ///< before SDL goes down
    virtual void Reset() {}     ///< back to a fresh state (between tests)
    virtual void OnEvent(const SDL_Event&) {}
    virtual void BeginFrame() {}           ///< after events, before any update: input dispatch, network polls
    virtual void FixedStep() {}            ///< after FixedUpdate of each physics step
    virtual void AfterRoutines() {}        ///< after Update and routines: tweens
    virtual void LateFrame() {}            ///< after LateUpdate: visibility, transforms of bodies
    virtual void Render(SDL_Renderer*) {}  ///< draw the scene (only on frames that are drawn)
    virtual void EndFrame() {}             ///< after deferred destroys and scene activation
};

/// Registers a system instance for the life of the process.
void RegisterEngineSystem(EngineSystem* system);
/// Every registered system, lowest Order() first.
const std::vector<EngineSystem*>& EngineSystems();

}  // namespace wr

#define WR_ENGINE_SYSTEM(T)                                            \
    namespace {                                                        \
    struct T##Registrar {                                              \
        T##Registrar() { ::wr::RegisterEngineSystem(&T::Instance()); } \
    } s_##T##Registrar;                                                \
    }
