/*
 * Wraps the system's file calls, with replacing a file whole as the central job. Each write goes
 * to a temporary whose name carries a mark, and the same mark later lets the clean-up find
 * leftovers by name alone. The small helpers turn errno into text and pass it out through an
 * optional error string. Nothing is kept between calls except a counter that keeps temporary names
 * apart.
 */
#include "engine/platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace wr::Files {

namespace {

constexpr std::string_view kTempMark = ".part-";

void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

// Reads errno, so call it straight after the failing call, before a close or unlink can overwrite
// the value.
std::string ErrnoText(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

// write may take fewer bytes than asked: with 10 bytes and 4 taken, the view shrinks to the last 6
// and the loop goes on. A signal (EINTR) just repeats the call.
bool WriteAllFd(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool IsFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool IsDirectory(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool CreateDirectories(const std::string& path, std::string* error) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (fs::is_directory(path)) return true;
    SetError(error, "cannot create " + path + ": " + ec.message());
    return false;
}

bool WriteAtomic(const std::string& path, std::string_view bytes, std::string* error, bool flushToDisk) {
    static std::atomic<unsigned> counter{0};
    const fs::path target(path);
    const fs::path folder = target.parent_path();
    // Hidden and marked, in the same folder, so the rename never crosses a file system.
    const std::string tempName = "." + target.filename().string() + std::string(kTempMark) + std::to_string(::getpid()) + "-" +
                                 std::to_string(counter.fetch_add(1));
    const std::string temp = (folder / tempName).string();

    // For "saves/a.json", process 321 and counter 0 the name is "saves/.a.json.part-321-0". O_EXCL
    // makes an existing file of that name an error instead of overwriting it.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(error, ErrnoText("cannot create", temp));
        return false;
    }
    bool ok = WriteAllFd(fd, bytes);
    if (!ok) SetError(error, ErrnoText("cannot write", temp));
    // The data must be on the disk before the name points at it.
    if (ok && flushToDisk && ::fsync(fd) != 0) {
        SetError(error, ErrnoText("cannot flush", temp));
        ok = false;
    }
    // Closes the descriptor even after a failed write; testing ok second keeps the first error
    // message.
    if (::close(fd) != 0 && ok) {
        SetError(error, ErrnoText("cannot close", temp));
        ok = false;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        SetError(error, ErrnoText("cannot replace", path));
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    if (!flushToDisk) return true;
    // The rename itself lasts once the folder is flushed too.
    const std::string dir = folder.empty() ? std::string(".") : folder.string();
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

// The search starts at index 1, so ".part-7" is no temporary, while ".a.part-7" is.
bool IsTemporaryName(std::string_view fileName) {
    return fileName.size() > 1 && fileName.front() == '.' && fileName.find(kTempMark, 1) != std::string_view::npos;
}

// Goes by name, not by process id, so it would also take a temporary still being written; run it
// while no WriteAtomic works in that folder. A folder that cannot be opened gives 0.
int RemoveTemporaries(const std::string& folder) {
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!IsTemporaryName(name) || !it->is_regular_file(ec)) continue;
        std::error_code rm;
        if (fs::remove(it->path(), rm)) ++removed;
    }
    return removed;
}

bool Remove(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
    return !fs::exists(path, ec);
}

// out keeps its old content when the file cannot be opened; an empty file gives true and an empty
// string.
bool ReadAll(const std::string& path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return !f.bad();
}

}  // namespace wr::Files
