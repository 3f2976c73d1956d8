#pragma once
// Running other programs from the asset tools: no shell, arguments passed as they are.
#include <string>
#include <vector>

namespace wr::tools {

/// How a child program ended.
struct ExitStatus {
    bool started = false;  ///< false when the program could not be started at all
    int code = -1;         ///< exit code when it exited normally
    int signal = 0;        ///< the signal that killed it, 0 if none
    std::string error;     ///< why it could not be started

    bool Ok() const { return started && signal == 0 && code == 0; }
    /// One short phrase for an error message: "exit 1", "killed by signal 9", "not found".
    std::string Describe() const;
};

/// Runs every command (argv[0] looked up on PATH), at most `jobs` at a time, and waits for
/// all of them. The children share our stdout and stderr, so their messages reach the build log.
/// Returns one status per command, in the order given.
std::vector<ExitStatus> RunAll(const std::vector<std::vector<std::string>>& commands, int jobs);

/// Runs one command and waits for it.
ExitStatus Run(const std::vector<std::string>& argv);

}  // namespace wr::tools
