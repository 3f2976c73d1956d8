// wr-scenetool: checks scene and template files against the game's type registry and writes the form
// the game loads. Run by the asset rules of the build (cmake/Assets.cmake).
//
//   wr-scenetool check  [--resources DIR]... FILE...   fails on any problem, one line each
//   wr-scenetool build  [--resources DIR]... SRC OUT   checks SRC, then writes it without defaults to OUT
//   wr-scenetool format [--check] FILE...              rewrites sources in their committed form
//
// --resources names the folders where templates, atlases and clips are found, first match wins:
// the source Resources/ of assets, the built one, a staging folder of generated assets.

#include "common/Files.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "scene/SceneCheck.h"
#include "scene/SceneFormat.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

int Usage() {
    std::fputs(
        "usage: wr-scenetool check [--resources DIR]... FILE...\n"
        "       wr-scenetool build [--resources DIR]... SRC OUT\n"
        "       wr-scenetool format [--check] FILE...\n",
        stderr);
    return 2;
}

std::optional<std::string> Read(const std::string& path, std::vector<std::string>& problems) {
    std::string text, error;
    if (wr::tools::ReadFile(path, text, error)) return text;
    problems.push_back(error);
    return std::nullopt;
}

bool Write(const std::string& path, const std::string& text, std::vector<std::string>& problems) {
    std::string error;
    if (wr::tools::WriteFileAtomic(path, text, error)) return true;
    problems.push_back(error);
    return false;
}

bool Report(const std::vector<std::string>& problems) {
    for (const auto& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
    return problems.empty();
}

// Game code is linked in but never started: leave without running the destructors of its globals.
[[noreturn]] void Exit(int rc) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(rc);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string cmd = argv[1];
    std::vector<std::string> dirs, files;
    bool checkOnly = false;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--resources" && i + 1 < argc)
            dirs.emplace_back(argv[++i]);
        else if (a == "--check")
            checkOnly = true;
        else if (a.starts_with("--"))
            return Usage();
        else
            files.push_back(a);
    }
    wr::Log::SetStderr(false);
    if (!dirs.empty()) wr::Resources::SetRoot(dirs.front());
    const wr::scenetool::SearchPath search(dirs);

    std::vector<std::string> problems;
    if (cmd == "check") {
        for (const auto& f : files)
            if (auto text = Read(f, problems))
                for (auto& p : wr::scenetool::CheckFile(f, *text, search)) problems.push_back(p);
        Exit(Report(problems) ? 0 : 1);
    }
    if (cmd == "build") {
        if (files.size() != 2) return Usage();
        const std::string& src = files[0];
        const std::string& out = files[1];
        auto text = Read(src, problems);  // first: SRC may be OUT, for a generated file
        std::error_code ec;
        std::filesystem::remove(out, ec);  // a file that fails leaves nothing the game could load
        if (text) problems = wr::scenetool::CheckFile(src, *text, search);
        if (problems.empty()) {
            auto doc = nlohmann::ordered_json::parse(*text);
            wr::scenetool::DropDefaults(doc);
            Write(out, doc.dump(), problems);
        }
        Exit(Report(problems) ? 0 : 1);
    }
    if (cmd == "format") {
        for (const auto& f : files) {
            auto text = Read(f, problems);
            if (!text) continue;
            nlohmann::ordered_json doc;
            try {
                doc = nlohmann::ordered_json::parse(*text);
            } catch (const std::exception& e) {
                problems.push_back(f + ": not valid JSON: " + e.what());
                continue;
            }
            const int dropped = wr::scenetool::DropDefaults(doc);
            const std::string pretty = wr::scenetool::PrettyPrint(doc);
            if (pretty == *text) continue;
            if (checkOnly)
                problems.push_back(f + ": not in its written form (" + std::to_string(dropped) +
                                   " values equal to their default); run wr-scenetool format on it");
            else
                Write(f, pretty, problems);
        }
        Exit(Report(problems) ? 0 : 1);
    }
    return Usage();
}
