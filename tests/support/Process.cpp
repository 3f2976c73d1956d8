/*
 * Starts a child process with its output sent into a pipe, collects everything until the pipe
 * closes, then reaps the child and records how it ended. RunGame builds on this by filling in the
 * game's default arguments and a temporary data folder.
 */
#include "tests/support/Process.h"

#include "tests/support/Harness.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace wr::test {

int ProcessResult::CountLines(const std::string& text) const {
    std::istringstream in(output);
    int n = 0;
    // A line holding the text twice still counts once.
    for (std::string line; std::getline(in, line);) n += line.find(text) != std::string::npos;
    return n;
}

ProcessResult RunProcess(const std::vector<std::string>& argv, bool unprivileged) {
    ProcessResult r;
    int out[2];
    if (argv.empty() || pipe(out) != 0) return r;
    const pid_t pid = fork();
    if (pid < 0) return r;
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(out[0]);
        close(out[1]);
        if (unprivileged && geteuid() == 0) {
            const uid_t nobody = 65534;
            // The order matters: groups and group id go first, because after giving up the root
            // user id the process may no longer change them.
            if (setgroups(0, nullptr) != 0 || setresgid(nobody, nobody, nobody) != 0 || setresuid(nobody, nobody, nobody) != 0)
                _exit(77);
            // A checkout in a private folder (mktemp -d makes one) is out of that user's reach.
            if (access(argv[0].c_str(), X_OK) != 0) _exit(77);
        }
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        // Reached only when execv fails. It does not search PATH, so argv[0] has to be a path to
        // the program.
        _exit(127);
    }
    // The parent's write end must be closed, or the read loop below would never see the end of the
    // output.
    close(out[1]);
    char buf[4096];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) r.output.append(buf, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    // Waiting comes after reading: a child that fills the pipe would block forever if nobody
    // emptied it first.
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
    return r;
}

ProcessResult RunGame(std::vector<std::string> args, bool unprivileged) {
    // Matches whole arguments only, so a flag and its value have to be passed as two entries.
    auto has = [&](const char* flag) { return std::find(args.begin(), args.end(), flag) != args.end(); };
    std::vector<std::string> argv = {WR_GAME_EXE, "--headless"};
    if (!has("--resources")) argv.insert(argv.end(), {"--resources", WR_RESOURCES_DIR});
    if (!has("--streaming")) argv.insert(argv.end(), {"--streaming", WR_STREAMING_DIR});
    std::string data;
    if (!has("--data-dir")) {
        data = MakeTempDir("wr-run");
        std::filesystem::permissions(data, std::filesystem::perms::all);  // for "nobody" too
        argv.insert(argv.end(), {"--data-dir", data});
    }
    argv.insert(argv.end(), args.begin(), args.end());
    ProcessResult r = RunProcess(argv, unprivileged);
    std::error_code ec;
    // data is set only when the folder was made here, so a folder named by the caller is kept. The
    // error code keeps a failed removal from throwing.
    if (!data.empty()) std::filesystem::remove_all(data, ec);
    return r;
}

}  // namespace wr::test
