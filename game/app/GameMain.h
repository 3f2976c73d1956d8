#pragma once
// Starting the game on an initialised engine: the first scene of the build.

#include "engine/app/Engine.h"

#include <string>

namespace wr {

/// The first scene of the build.
inline constexpr const char* kFirstScene = "splash";

/// The game's name for the window, the per-user data folder and web requests.
GameIdentity WrenchRollIdentity();

/// Queues the first scene (or the one named); it loads at the end of the first frame.
bool StartGame(const std::string& sceneOverride = {});

}  // namespace wr
