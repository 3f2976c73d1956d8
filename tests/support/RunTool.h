#pragma once
// Runs a program as the build runs it, for the tools tests: a real process, its output captured.

#include <string>
#include <vector>

namespace wr::test {

struct ToolResult {
    int code = -1;
    std::string output;  // stdout and stderr together
};

/// Runs a program, by path or as a tool of the build's tools folder, and waits for it.
ToolResult RunProgram(const std::vector<std::string>& argv);
/// Runs the build's tool of that name (tools/<tool>).
ToolResult RunTool(const std::string& tool, const std::vector<std::string>& args);

}  // namespace wr::test
