#pragma once
// Starting the game on an initialised engine: the first scene of the build.

#include "engine/app/Engine.h"

#include <string>
#include <utility>
#include <vector>

namespace wr {

/// The first scene of the build.
inline constexpr const char* kFirstScene = "splash";

/// The game's name for the window, the per-user data folder and web requests.
GameIdentity WrenchRollIdentity();

/// Checks the run's --set overrides against the App asset and its component types; false with
/// the message (naming the nearest fields) when one would not take effect.
bool CheckOverrides(const std::vector<std::pair<std::string, std::string>>& sets, std::string& error);

/// Queues the first scene (or the one named); it loads at the end of the first frame. False
/// (logged) when the App asset is missing or broken, or the scene does not exist.
bool StartGame(const std::string& sceneOverride = {});

}  // namespace wr
