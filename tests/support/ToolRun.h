#pragma once
// Runs one of the built asset tools as the build runs it: a real process, its output collected.

#include <string>
#include <vector>

namespace wr::test {

struct ToolResult {
    int code = -1;
    std::string output;  // stdout and stderr together
};

/// Runs build/tools/<tool> with the arguments and waits for it.
ToolResult RunTool(const std::string& tool, const std::vector<std::string>& args);

}  // namespace wr::test
