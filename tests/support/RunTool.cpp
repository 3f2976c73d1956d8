/*
 * Runs programs through RunProcess and folds the exit code and signal into one number, as a shell
 * does.
 */
#include "tests/support/RunTool.h"

#include "tests/support/Process.h"

namespace wr::test {

ToolResult RunProgram(const std::vector<std::string>& argv) {
    const ProcessResult r = RunProcess(argv);
    // Signal 9 gives 137. A program that could not be started has neither code nor signal and
    // gives 128.
    return {r.exitCode >= 0 ? r.exitCode : 128 + r.signal, r.output};
}

ToolResult RunTool(const std::string& tool, const std::vector<std::string>& args) {
    std::vector<std::string> argv{std::string(WR_TOOLS_DIR) + "/" + tool};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv);
}

}  // namespace wr::test
