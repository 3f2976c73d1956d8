// wr-bundle: writes and lists bundles (zip files whose entry names are resource paths).
//   wr-bundle pack OUT.bundle --root DIR FILE...   FILE paths are relative to DIR
//   wr-bundle list X.bundle                        one line per entry: size, then name
#include "common/Files.h"

#include <fmt/format.h>
#include <zip.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace wr::tools;

namespace {

// Every entry gets the same time stamp, so the same inputs give the same bytes.
constexpr time_t kEntryTime = 1577836800;  // 2020-01-01

int Usage() {
    fmt::print(stderr,
               "usage: wr-bundle pack OUT.bundle --root DIR FILE...\n"
               "       wr-bundle list X.bundle\n");
    return 2;
}

// The text belongs to the archive, so it must be fetched before zip_discard; the returned string
// is a copy.
std::string ZipError(zip_t* zip) { return zip_error_strerror(zip_get_error(zip)); }

// A failed zip_open gives a code but no archive to ask, so a temporary error object supplies the
// text. It is copied before zip_error_fini releases it.
std::string OpenError(int code) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    std::string text = zip_error_strerror(&e);
    zip_error_fini(&e);
    return text;
}

// A resource path: relative, forward slashes, no empty, "." or ".." parts.
bool IsEntryName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    if (name.find('\\') != std::string::npos) return false;
    size_t start = 0;
    // Checks the name part by part. For "a/b" the parts are 0 to 1 and 2 to 3, then start is 4,
    // past the size of 3, and the loop ends. In "a//b" the middle part is empty and the name is
    // refused.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

// Pictures and sounds are compressed already; deflating them again only costs load time.
bool Stored(const std::string& name) {
    // The match is on the exact extension; an entry such as a .json file is deflated.
    std::string ext = fs::path(name).extension().string();
    return ext == ".png" || ext == ".ogg" || ext == ".jpg";
}

int Pack(const fs::path& out, const fs::path& root, const std::vector<std::string>& files) {
    if (files.empty()) {
        fmt::print(stderr, "wr-bundle: {}: no files to pack\n", out.string());
        return 1;
    }
    std::set<std::string> seen;
    int bad = 0;
    // The whole list is checked before anything is written, with one message per bad entry. A
    // repeated name is reported as a repeat without looking at the disk again.
    for (const std::string& f : files) {
        std::error_code ec;
        if (!IsEntryName(f)) {
            fmt::print(stderr, "wr-bundle: \"{}\": not a relative resource path\n", f);
            ++bad;
        } else if (!seen.insert(f).second) {
            fmt::print(stderr, "wr-bundle: \"{}\": listed twice\n", f);
            ++bad;
        } else if (!fs::is_regular_file(root / f, ec)) {
            fmt::print(stderr, "wr-bundle: {}: no such file\n", (root / f).string());
            ++bad;
        }
    }
    if (bad > 0) return 1;

    std::string error;
    if (!MakeParent(out, error)) {
        fmt::print(stderr, "wr-bundle: {}\n", error);
        return 1;
    }
    // The archive is built under a temporary name and handed to Commit only once it is complete,
    // so a failed build leaves an earlier bundle at out untouched.
    fs::path temp = TempSibling(out);
    std::error_code ec;
    fs::remove(temp, ec);
    int code = 0;
    zip_t* zip = zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (zip == nullptr) {
        fmt::print(stderr, "wr-bundle: {}: {}\n", temp.string(), OpenError(code));
        return 1;
    }
    for (const std::string& f : files) {
        const std::string path = (root / f).string();
        // The 0 and -1 mean from the start to the end of the file. The source files must stay in
        // place until zip_close.
        zip_source_t* source = zip_source_file(zip, path.c_str(), 0, -1);
        zip_int64_t index = source == nullptr ? -1 : zip_file_add(zip, f.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            fmt::print(stderr, "wr-bundle: {}: {}\n", path, ZipError(zip));
            // zip_file_add takes over the source only when it succeeds, so after a failure it is
            // still ours to free.
            if (source != nullptr) zip_source_free(source);
            zip_discard(zip);
            return 1;
        }
        auto i = static_cast<zip_uint64_t>(index);
        // Level 9 asks deflate for its smallest output and has no effect on stored entries.
        zip_set_file_compression(zip, i, Stored(f) ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9);
        zip_file_set_mtime(zip, i, kEntryTime, 0);
    }
    // The files are read here, when the archive is written.
    if (zip_close(zip) != 0) {
        fmt::print(stderr, "wr-bundle: {}: {}\n", out.string(), ZipError(zip));
        // A failed zip_close leaves the archive open, so it still has to be discarded.
        zip_discard(zip);
        fs::remove(temp, ec);
        return 1;
    }
    if (!Commit(temp, out, error)) {
        fmt::print(stderr, "wr-bundle: {}\n", error);
        return 1;
    }
    return 0;
}

int List(const fs::path& bundle) {
    int code = 0;
    // ZIP_CHECKCONS adds stricter consistency checks, so a damaged archive can fail at opening
    // instead of giving a partial list.
    zip_t* zip = zip_open(bundle.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (zip == nullptr) {
        fmt::print(stderr, "wr-bundle: {}: {}\n", bundle.string(), OpenError(code));
        return 1;
    }
    zip_int64_t count = zip_get_num_entries(zip, 0);
    // Entries are printed in archive order, which for a bundle made by Pack is the order of its
    // file arguments.
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st) != 0) {
            fmt::print(stderr, "wr-bundle: {}: entry {}: {}\n", bundle.string(), i, ZipError(zip));
            zip_discard(zip);
            return 1;
        }
        // The size is the uncompressed one, right-aligned to ten columns so that the names line
        // up.
        fmt::print("{:>10}  {}\n", st.size, st.name);
    }
    // Nothing was changed, so discarding is enough to release the archive.
    zip_discard(zip);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "list") return List(args[1]);
    // The files start at index 4, after pack, the output, --root and its folder. Four arguments
    // are enough here, so an empty file list reaches Pack, which reports it and returns 1 instead
    // of the usage code 2.
    if (args.size() >= 4 && args[0] == "pack" && args[2] == "--root") {
        std::vector<std::string> files(args.begin() + 4, args.end());
        return Pack(args[1], args[3], files);
    }
    return Usage();
}
