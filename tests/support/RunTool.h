#pragma once
// Runs the asset tools as the build runs them, for the tools tests: a real process, its output kept.

#include <string>
#include <vector>

namespace wr::test {

struct ToolResult {
    int code = -1;
    std::string output;  // stdout and stderr together
};

/// Runs a program by its path and waits for it; the code is 128 + the signal when one ended it.
ToolResult RunProgram(const std::vector<std::string>& argv);
/// Runs the build's tool of that name (tools/<tool>).
ToolResult RunTool(const std::string& tool, const std::vector<std::string>& args);

}  // namespace wr::test
