/*
 * Starts child programs and collects how each one ended. RunAll maps each running pid to its
 * command's index, fills free slots through Start, then blocks in waitpid and has Record store the
 * result. Run is the case of a single command.
 */
#include "common/Spawn.h"

#include <fmt/format.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <map>

extern char** environ;

namespace wr::tools {

std::string ExitStatus::Describe() const {
    // The error text comes first because a child that was lost while running has both started and
    // error set.
    if (!error.empty()) return error;
    if (!started) return "could not start";
    if (signal != 0) return fmt::format("killed by signal {}", signal);
    return fmt::format("exit {}", code);
}

namespace {

// Returns the child's pid, or -1 with `status` filled in.
pid_t Start(const std::vector<std::string>& argv, ExitStatus& status) {
    if (argv.empty()) {
        status.error = "empty command";
        return -1;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers borrow from argv's strings, which must outlive the spawn call. The list has to
    // end with a null pointer.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    pid_t pid = -1;
    // posix_spawnp returns the error number, so rc and not errno goes to strerror.
    int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
        status.error =
            rc == ENOENT ? fmt::format("{} not found on PATH", argv[0]) : fmt::format("{}: {}", argv[0], std::strerror(rc));
        return -1;
    }
    status.started = true;
    return pid;
}

void Record(int waitStatus, ExitStatus& status) {
    if (WIFEXITED(waitStatus)) {
        status.code = WEXITSTATUS(waitStatus);
    } else if (WIFSIGNALED(waitStatus)) {
        status.signal = WTERMSIG(waitStatus);
    }
}

}  // namespace

std::vector<ExitStatus> RunAll(const std::vector<std::vector<std::string>>& commands, int jobs) {
    std::vector<ExitStatus> statuses(commands.size());
    std::map<pid_t, size_t> running;
    size_t next = 0;
    if (jobs < 1) jobs = 1;

    while (next < commands.size() || !running.empty()) {
        while (next < commands.size() && static_cast<int>(running.size()) < jobs) {
            pid_t pid = Start(commands[next], statuses[next]);
            // A command that did not start takes no slot. Start has already filled in its status,
            // and next moves on either way.
            if (pid > 0) running[pid] = next;
            ++next;
        }
        // Nothing runs when the last starts all failed; waitpid would then have no child to wait
        // for.
        if (running.empty()) continue;

        // Wait only for our own children, one at a time, so a slow one does not hold a free slot.
        int waitStatus = 0;
        pid_t done = waitpid(-1, &waitStatus, 0);
        if (done < 0) {
            if (errno == EINTR) continue;
            for (auto& [pid, index] : running) statuses[index].error = "lost track of the child";
            break;
        }
        auto it = running.find(done);
        // waitpid(-1) can also return a child that was not started here; it has no entry in the
        // table and is skipped.
        if (it == running.end()) continue;
        Record(waitStatus, statuses[it->second]);
        running.erase(it);
    }
    return statuses;
}

ExitStatus Run(const std::vector<std::string>& argv) { return RunAll({argv}, 1).front(); }

}  // namespace wr::tools
