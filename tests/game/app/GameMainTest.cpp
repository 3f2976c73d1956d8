// The game's executable run the way a tester runs it: bad command lines, bad paths and broken
// resources end with a message and a status that says so, never with a silent success.

#include "engine/app/Engine.h"
#include "tests/support/Harness.h"
#include "tests/support/Process.h"
#include "tests/support/TempResources.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace wr::test {
namespace {

// One command line with the exit status and the texts it must produce. The texts may come in any
// order and on different lines, and an empty list checks the status alone.
struct CliCase {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    std::vector<std::string> said;  // each on some line of the output
};

TEST(GameMain, BadCommandLinesEndWithAMessageAndAStatus) {
    const std::string dir = MakeTempDir("wr-cli");
    { std::ofstream(dir + "/file.txt") << "not a folder"; }
    // The statuses fall into three groups: 2 for arguments that are refused, such as an unknown
    // field or a size outside 64 to 16384; 1 for a well-formed request that can't be met, such as
    // a missing scene or an unusable screenshot path; 0 for a run that goes through, which
    // includes an unknown language that is only reported.
    const CliCase cases[] = {
        {"screenshot into a folder", {"--frames", "5", "--screenshot", dir}, 1, {"cannot write the screenshot", "is a folder"}},
        {"screenshot under a file", {"--frames", "5", "--screenshot", dir + "/file.txt/x.png"}, 1, {"is not a folder"}},
        {"screenshot into a missing folder",
         {"--frames", "5", "--screenshot", dir + "/missing/dir/x.png"},
         1,
         {"does not exist"}},
        {"a scene that does not exist", {"--frames", "5", "--scene", "nowhere"}, 1, {"\"nowhere\" not found", "splash", "title"}},
        {"a field that does not exist", {"--frames", "5", "--set", "NoSuchField=1"}, 2, {"NoSuchField", "nearest"}},
        {"a misspelt field", {"--frames", "5", "--set", "MgrData.isCachaAd=false"}, 2, {"isCachaAD"}},
        {"an object that does not exist", {"--frames", "5", "--set", "MgrNothing.x=1"}, 2, {"MgrData, MgrLanguage"}},
        {"a field that exists", {"--frames", "5", "--set", "MgrData.isCachaAD=false"}, 0, {}},
        {"an unknown language", {"--frames", "5", "--system-language", "xx"}, 0, {"unknown system language \"xx\"", "zh_CN"}},
        {"a size out of range", {"--size", "10x10"}, 2, {"64", "16384"}},
        {"an empty data folder", {"--frames", "5", "--data-dir", ""}, 2, {"--data-dir needs a value"}},
    };
    for (const CliCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult r = RunGame(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
        // The full output is printed on failure, since the game ran as a process of its own and
        // its messages are otherwise lost.
        for (const std::string& text : c.said) EXPECT_GE(r.CountLines(text), 1) << "no \"" << text << "\" in:\n" << r.output;
    }
    // Checked after the whole table: the screenshot into missing/dir must be refused without
    // creating the folders on the way.
    EXPECT_FALSE(fs::exists(dir + "/missing")) << "no folder made for a screenshot";
    fs::remove_all(dir);
}

TEST(GameMain, ABrokenAppAssetStopsTheGameWithOneError) {
    // A way to damage the App asset, given the file's path, and whether the game must run as
    // another user for the damage to count.
    struct Breakage {
        const char* name;
        std::function<void(const std::string&)> apply;
        bool unprivileged;
    };
    const Breakage cases[] = {
        {"missing", [](const std::string& f) { fs::remove(f); }, false},
        {"empty", [](const std::string& f) { std::ofstream(f, std::ios::trunc); }, false},
        {"not JSON", [](const std::string& f) { std::ofstream(f, std::ios::trunc) << "{\"name\": \"App\", "; }, false},
        // Root reads any file; the game runs as an unprivileged user to meet a file it may not read.
        {"unreadable", [](const std::string& f) { chmod(f.c_str(), 0); }, true},
    };
    for (const Breakage& c : cases) {
        SCOPED_TRACE(c.name);
        TempResources res;
        // Opens the folder to other users, so in the unprivileged run the asset itself is the only
        // thing that can't be read.
        chmod(res.dir.c_str(), 0755);
        c.apply(res.dir + "/App.prefab.json");
        // The frame limit ends the run even if the game starts in spite of the damage, so a
        // failure shows as a wrong status and not as a hang.
        const ProcessResult r = RunGame({"--frames", "120", "--resources", res.dir}, c.unprivileged);
        // Status 77 means the switch of user failed. Skipping leaves the test at once, which costs
        // nothing here because the unprivileged case is the last in the table.
        if (r.exitCode == 77) GTEST_SKIP() << "cannot run as an unprivileged user";
        EXPECT_EQ(r.exitCode, 1) << r.output;
        // Exactly one line: the error must not be repeated by later steps or by each frame.
        EXPECT_EQ(r.CountLines("App asset"), 1) << r.output;
        EXPECT_EQ(r.CountLines("Release Model"), 0) << "the game did not start";
    }
}

/// A copy of the built streaming folder with the title's scene bundle cut in half.
struct DamagedTitleBundle {
    // The folder is made in the initialiser, so dir is set before the body copies into it. The
    // built streaming folder itself is never changed.
    DamagedTitleBundle() : dir(MakeTempDir("wr-stream")) {
        fs::copy(WR_STREAMING_DIR, dir, fs::copy_options::recursive);
        const std::string bundle = dir + "/title.bundle";
        std::ifstream in(bundle, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        // The whole file is in memory by now; the reader is closed before the same path is opened
        // with trunc, which empties it.
        in.close();
        // Keeps the first half, rounded down: 1001 bytes become 500. The file still exists and can
        // be read, so the failure comes from its contents.
        std::ofstream(bundle, std::ios::binary | std::ios::trunc) << ss.str().substr(0, ss.str().size() / 2);
    }
    // Removes the copy however the test ends, an early return included.
    ~DamagedTitleBundle() { fs::remove_all(dir); }
    std::string dir;
};

TEST(GameMain, ADamagedSceneBundleFallsBackToTheBuildOrStaysWithoutALoop) {
    DamagedTitleBundle streaming;
    // Shared by both halves of the test. Setting _AssetType to Bundle makes the game look in the
    // streaming folder for its scenes, --verbose keeps the log on so that the lines can be
    // counted, and 40 seconds leave time for the logo, the title and any repeated attempt.
    const std::vector<std::string> run = {"--seconds",         "40",          "--trace",    "--verbose", "--set",
                                          "_AssetType=Bundle", "--streaming", streaming.dir};
    {
        SCOPED_TRACE("the build has the title scene");
        const ProcessResult r = RunGame(run);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(r.CountLines("scene logo loaded"), 1) << r.output;
        // The title still loads once although its bundle is cut, because the scene is also in the
        // build's resources.
        EXPECT_EQ(r.CountLines("scene title loaded"), 1) << r.output;
        EXPECT_EQ(r.CountLines("title.bundle"), 1) << "the damage is logged once";
    }
    {
        SCOPED_TRACE("the build has no title scene");
        const std::string resources = MakeTempDir("wr-res");
        fs::copy(WR_RESOURCES_DIR, resources, fs::copy_options::recursive);
        // With the bundle damaged and this file gone, neither source can supply the title.
        fs::remove(resources + "/Scenes/title.scene.json");
        // Copied so that the shared arguments stay as they are and only the resources folder is
        // added.
        std::vector<std::string> args = run;
        args.insert(args.end(), {"--resources", resources});
        const ProcessResult r = RunGame(args);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(r.CountLines("scene title loaded"), 0);
        // Two loads are the start and one return after the title failed. A game that kept trying
        // would go round again within the 40 seconds and exceed that.
        EXPECT_LE(r.CountLines("scene logo loaded"), 2) << "the logo comes back once, and stays:\n" << r.output;
        // Naming the bundle once shows that the log isn't filled by repeated attempts either.
        EXPECT_EQ(r.CountLines("title.bundle"), 1) << r.output;
        fs::remove_all(resources);
    }
}

TEST(GameMain, RelativeFoldersAreReadFromTheWorkingFolder) {
    // Scene bundles are opened through file:// addresses, which must be absolute.
    const std::string streaming = fs::relative(WR_STREAMING_DIR).string();
    const std::string resources = fs::relative(WR_RESOURCES_DIR).string();
    // fs::relative may return an empty path when there is no relative form; without this check the
    // run below could pass without testing a relative folder.
    ASSERT_FALSE(streaming.empty() || streaming.starts_with("/"));
    const ProcessResult r = RunGame({"--seconds", "6", "--verbose", "--trace", "--set", "_AssetType=Bundle", "--set",
                                     "MgrData.isCachaAD=false", "--streaming", streaming, "--resources", resources});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.CountLines("scene logo loaded"), 1) << r.output;
    // The two counts are added so that one check covers both; a folder resolved wrongly would show
    // up as one or the other.
    EXPECT_EQ(r.CountLines("error:") + r.CountLines("warning:"), 0) << r.output;
}

TEST(GameMain, VerboseKeepsTheLogOnInTheReleaseModel) {
    const ProcessResult quiet = RunGame({"--frames", "5"});
    const ProcessResult verbose = RunGame({"--frames", "5", "--verbose"});
    // Printed in both kinds of run, because the log is switched off only after this line. The
    // count is case-sensitive, so it doesn't mix with the upper-case RELEASE looked for next.
    EXPECT_EQ(quiet.CountLines("Release Model !"), 1);
    EXPECT_EQ(quiet.CountLines("RELEASE"), 0) << "the log is off after the Release line";
    EXPECT_EQ(verbose.CountLines("RELEASE"), 1) << verbose.output;
}

/// The flags a text names: "--name" in the first column of each line that matches `line`.
std::set<std::string> Flags(const std::string& text, const std::regex& line) {
    // A set drops repeated flags and keeps them sorted, which the set differences in the help test
    // need.
    std::set<std::string> out;
    std::istringstream in(text);
    // Stops at the first character that is neither a small letter nor a dash, so "--frames N"
    // gives "--frames" and a column with two flags gives both.
    const std::regex flag("--[a-z][a-z-]*");
    for (std::string l; std::getline(in, l);) {
        std::smatch m;
        if (!std::regex_search(l, m, line)) continue;
        // Copied into a string of its own because the iterator below keeps pointing into the text
        // while it runs.
        const std::string first = m[1];
        for (auto it = std::sregex_iterator(first.begin(), first.end(), flag); it != std::sregex_iterator(); ++it)
            out.insert(it->str());
    }
    return out;
}

// A file that can't be read gives an empty text. The comparison then reports its flags as missing,
// so the failure isn't silent.
std::string ReadSource(const std::string& path) {
    std::ifstream in(std::string(WR_SOURCE_DIR) + "/" + path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

/// The man page's OPTIONS section as plain text: roff's "\-" read as "-".
std::string ManOptions(std::string roff) {
    // Turns "\-\-frames" into "--frames". Each pass removes one backslash and adds none, so the
    // search from the start comes to an end.
    for (size_t at; (at = roff.find("\\-")) != std::string::npos;) roff.replace(at, 2, "-");
    // The line breaks on both sides make it match the heading alone and not a mention of the word
    // within a line.
    const size_t begin = roff.find("\n.SH OPTIONS\n");
    if (begin == std::string::npos) return {};
    // Starts one character later so as not to find the OPTIONS heading again. If no section
    // follows, the text is taken to its end.
    const size_t end = roff.find("\n.SH ", begin + 1);
    return roff.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// Joins flags for a failure message, each after a space, and writes "(none)" for an empty set so
// that the message doesn't just break off.
std::string Listed(const std::set<std::string>& flags) {
    std::string out;
    for (const auto& f : flags) out += " " + f;
    return out.empty() ? " (none)" : out;
}

TEST(GameMain, HelpListsEveryFlagItTakesAndTheReadmeAndManPageMatch) {
    const ProcessResult help = RunProcess({WR_GAME_EXE, "--help"});
    EXPECT_EQ(help.exitCode, 0);
    // Exactly two spaces before the flag mark an entry; a flag mentioned inside a description or
    // on a further indented line isn't counted.
    const std::set<std::string> listed = Flags(help.output, std::regex("^  (--[a-z-]+)"));
    // Two known flags guard against a changed help layout: if the pattern matched nothing, the
    // parser loop below would check nothing and still pass.
    EXPECT_TRUE(listed.contains("--autoplay"));
    EXPECT_TRUE(listed.contains("--verbose"));
    // Each listed flag is one the parser takes (with a value where the help shows one).
    std::istringstream lines(help.output);
    for (std::string l; std::getline(lines, l);) {
        std::smatch m;
        // Group 1 is the flag and group 2 its placeholder, if one follows after a single space: "
        // --size WxH" gives "--size" and "WxH". A description set off by more spaces isn't taken
        // for one.
        if (!std::regex_search(l, m, std::regex("^  (--[a-z-]+)(?: ([A-Za-z=]+))?"))) continue;
        std::vector<std::string> words = {"wrenchroll", m[1]};
        // Empty when the group didn't match, which marks a flag without a value. Otherwise the
        // word chooses a sample value that the parser can accept, and anything but the two special
        // forms gets "1".
        const std::string placeholder = m[2];
        if (placeholder == "WxH")
            words.push_back("640x480");
        else if (placeholder == "Field=Value")
            words.push_back("_AppID=1");
        else if (!placeholder.empty())
            words.push_back("1");
        // Filled only once words is complete, because the pointers lead into its strings and a
        // later push_back could move them. The first word stands for the program name, as in a
        // real argv.
        std::vector<char*> argv;
        for (auto& w : words) argv.push_back(w.data());
        EngineOptions o;
        std::string error;
        EXPECT_TRUE(ParseOptions(static_cast<int>(argv.size()), argv.data(), o, error)) << m[1] << ": " << error;
    }
    struct Doc {
        const char* file;
        std::string text;
        std::regex line;  // the lines that name flags, the flags in group 1
    };
    const Doc docs[] = {
        {"README.md", ReadSource("README.md"), std::regex("^\\| (`--[^|]*)\\|")},
        // An option's tag line follows .TP: ".B --headless", ".BI --frames \" N\"".
        {"docs/wrenchroll.6", ManOptions(ReadSource("docs/wrenchroll.6")), std::regex("^\\.B[IR]? (--.*)")},
    };
    for (const Doc& doc : docs) {
        SCOPED_TRACE(doc.file);
        std::set<std::string> named = Flags(doc.text, doc.line);
        named.erase("--help");  // documented there, not a line of its own output
        std::set<std::string> missing, extra;
        // Two one-way differences, so the message can say on which side a flag is lacking: one
        // shown by --help but not documented lands in missing, one documented but not shown lands
        // in extra.
        std::ranges::set_difference(listed, named, std::inserter(missing, missing.end()));
        std::ranges::set_difference(named, listed, std::inserter(extra, extra.end()));
        EXPECT_TRUE(missing.empty() && extra.empty()) << doc.file << " and --help differ; not in " << doc.file << ":"
                                                      << Listed(missing) << "; not in --help:" << Listed(extra);
    }
}

}  // namespace
}  // namespace wr::test
