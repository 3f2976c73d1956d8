/*
 * Reads whole files into memory and writes outputs in two steps: the bytes go to a temporary file
 * beside the target, then a rename puts it in place. WriteFileAtomic calls MakeParent, TempSibling
 * and Commit in that order. Failures come back as false with a message in `error`.
 */
#include "common/Files.h"

#include <fmt/format.h>

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace wr::tools {

bool ReadFile(const fs::path& path, std::string& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = fmt::format("{}: cannot open", path.string());
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        error = fmt::format("{}: read error", path.string());
        return false;
    }
    // Assigned only on success, so a failed read leaves the caller's string as it was.
    out = std::move(buffer).str();
    return true;
}

// Staying in the target's folder keeps the later rename within one folder. For process 42,
// out/a.json becomes out/.a.json.tmp42.
fs::path TempSibling(const fs::path& path) {
    // The pid keeps two parallel runs that share an output folder from writing the same file.
    return path.parent_path() / fmt::format(".{}.tmp{}", path.filename().string(), getpid());
}

bool MakeParent(const fs::path& path, std::string& error) {
    std::error_code ec;
    fs::path parent = path.parent_path();
    // A bare file name has no folder part, so there is nothing to create.
    if (parent.empty()) return true;
    fs::create_directories(parent, ec);
    if (ec) {
        error = fmt::format("{}: cannot create folder: {}", parent.string(), ec.message());
        return false;
    }
    return true;
}

bool Commit(const fs::path& temp, const fs::path& path, std::string& error) {
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        error = fmt::format("{}: cannot replace: {}", path.string(), ec.message());
        // The message is built first because remove overwrites ec.
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

bool WriteFileAtomic(const fs::path& path, std::string_view data, std::string& error) {
    if (!MakeParent(path, error)) return false;
    fs::path temp = TempSibling(path);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        // Closing flushes the buffer, so a write that fails only then still shows in the stream
        // state tested next.
        out.close();
        if (!out) {
            error = fmt::format("{}: cannot write", temp.string());
            std::error_code ec;
            fs::remove(temp, ec);
            return false;
        }
    }
    return Commit(temp, path, error);
}

}  // namespace wr::tools
