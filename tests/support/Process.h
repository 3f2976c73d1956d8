#pragma once
// Runs a real program (the game's own executable, mostly) and keeps what it printed.

#include <string>
#include <vector>

namespace wr::test {

struct ProcessResult {
    int exitCode = -1;   ///< -1 when it did not exit on its own (killed by a signal)
    int signal = 0;      ///< the signal that ended it, or 0
    std::string output;  ///< stdout and stderr, interleaved
    /// How many lines of the output contain the text.
    int CountLines(const std::string& text) const;
};

/// Runs argv[0] with the arguments. unprivileged: as the user "nobody" when this process is root
/// (so file modes apply); skipped (exitCode 77) when that is not possible.
ProcessResult RunProcess(const std::vector<std::string>& argv, bool unprivileged = false);

/// The game's executable with the arguments, headless, on the built resources unless the
/// arguments name others.
ProcessResult RunGame(std::vector<std::string> args, bool unprivileged = false);

}  // namespace wr::test
