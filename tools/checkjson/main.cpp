// wr-check-json: refuses a JSON file that does not parse, naming the file, line and column.
//   wr-check-json FILE...          check every file
//   wr-check-json --copy IN OUT    check IN, then copy it byte for byte to OUT
#include "common/Files.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace wr::tools;

namespace {

bool Check(const fs::path& file, std::string& text) {
    std::string error;
    if (!ReadFile(file, text, error)) {
        fmt::print(stderr, "wr-check-json: {}\n", error);
        return false;
    }
    try {
        nlohmann::json doc = nlohmann::json::parse(text);
        (void)doc;
    } catch (const nlohmann::json::parse_error& e) {
        // The parser's message carries the line and column.
        fmt::print(stderr, "wr-check-json: {}: invalid JSON: {}\n", file.string(), e.what());
        return false;
    }
    return true;
}

int Usage() {
    fmt::print(stderr, "usage: wr-check-json FILE...\n       wr-check-json --copy IN OUT\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage();

    if (args[0] == "--copy") {
        if (args.size() != 3) return Usage();
        std::string text;
        if (!Check(args[1], text)) return 1;
        std::string error;
        if (!WriteFileAtomic(args[2], text, error)) {
            fmt::print(stderr, "wr-check-json: {}\n", error);
            return 1;
        }
        return 0;
    }

    int failed = 0;
    for (const std::string& file : args) {
        std::string text;
        if (!Check(file, text)) ++failed;
    }
    return failed == 0 ? 0 : 1;
}
