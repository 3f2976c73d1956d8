// The level tool as the build runs it: a small level source becomes a scene whose terrain, start,
// props and finish stand where the source puts them; a source that breaks a rule stops the build
// with a message naming the file and what is wrong.
#include "tests/support/ToolRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Runs the real wr-level tool on one valid level and on broken variants of it. GoodLevel returns a
// new json value, a test may edit it, and Compile writes it to a temporary folder, runs the tool
// there and hands back exit code, output and the parsed scene. Find and CountTemplate then walk
// that scene as a tree of objects with children. The broken variants change one part of the good
// level each, so their messages mean something only while the good level itself compiles.
const std::string kAtlases = std::string(WR_SOURCE_DIR) + "/assets/atlases";

/// A level that keeps every rule: flat ground, the least of every prop, two springboards.
json GoodLevel() {
    // The refusal cases edit this by index, so the order matters: terrain[6] is the second
    // springboard ledge, props[1] the second row of stars, props[5] the second rocket. The totals
    // sit right at limits those cases test: 4 + 4 = 8 stars, two rockets, two springboards.
    return json::parse(R"({
      "scene": "e_test", "expType": "Road", "art": "level_road", "sky": "road_sky", "far": "road_far",
      "mid": "road_mid", "fill": "road_fill", "top": "road_top",
      "terrain": [{"flat": 3000}, {"ledge": 200, "springboard": true}, {"flat": 1400}, {"points": [[600, 20], [1600, 0]]}, {"ramp": 1000, "rise": 100},
                  {"flat": 2000}, {"ledge": 150, "springboard": true}, {"flat": 5000}],
      "start": 900, "finish": 11500,
      "props": [
        {"stars": 1500, "count": 4, "spacing": 150, "height": 200},
        {"stars": 7200, "count": 4, "spacing": 150},
        {"crates": 2200, "stack": [2, 1]},
        {"crates": 8000, "stack": [1, 1, 1]},
        {"rocket": 4000, "height": 90}, {"rocket": 8000},
        {"speedboard": 4400}, {"speedboard": 10500}
      ],
      "decorations": [{"deco": "road_tree", "at": 500}, {"hang": "road_cloud", "at": 3000}]
    })");
}

struct Compiled {
    wr::test::ToolResult result;
    // Stays null when the tool fails, so check the exit code before indexing into it.
    json scene;
};

Compiled Compile(const json& level) {
    // The process id keeps test processes that run side by side out of each other's folder. Calls
    // within one process share the name, which works because the folder is removed before the call
    // returns.
    const fs::path dir = fs::temp_directory_path() / ("wr-level-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The unnamed stream closes at the end of this statement, so the whole source is on disk
    // before the tool starts.
    std::ofstream(dir / "e_test.level.json") << level.dump(1);
    Compiled r;
    r.result = wr::test::RunTool(
        "wr-level", {(dir / "e_test.level.json").string(), (dir / "e_test.scene.json").string(), "--atlases", kAtlases});
    if (r.result.code == 0) {
        std::ifstream in(dir / "e_test.scene.json");
        std::ostringstream s;
        s << in.rdbuf();
        r.scene = json::parse(s.str());
    }
    fs::remove_all(dir);
    return r;
}

// Searches depth first, an object before its children, so the first match in document order wins;
// null when there is none. The pointer is valid only while the scene it was found in lives.
const json* Find(const json& o, const std::string& name) {
    if (o.value("name", "") == name) return &o;
    if (!o.contains("children")) return nullptr;
    for (const json& c : o["children"])  // by reference: the result points into the scene
        if (const json* f = Find(c, name)) return f;
    return nullptr;
}

// Counts the object itself as well as everything below it. Missing children become an empty array,
// which ends the recursion; the copies made by value() do no harm, since only a number comes back.
int CountTemplate(const json& o, const std::string& tmpl) {
    int n = o.value("template", "") == tmpl ? 1 : 0;
    for (const json& c : o.value("children", json::array())) n += CountTemplate(c, tmpl);
    return n;
}

TEST(LevelTool, WritesTheSceneFromTheSource) {
    const Compiled r = Compile(GoodLevel());
    // Leaves the test on failure, because the lines below would index a null scene.
    ASSERT_EQ(r.result.code, 0) << r.result.output;
    const json& level = r.scene["objects"][0];
    EXPECT_EQ(level["name"], "Level");
    EXPECT_NEAR(level["scale"][0].get<double>(), 1.0 / 240, 1e-12);
    EXPECT_EQ(level["components"][0]["type"], "MS_Exp");
    EXPECT_EQ(level["components"][0]["_ExpType"], "Road");
    // One chain: walls at both ends, x never going back, and the picture made from the same points.
    const json* ground = Find(level, "Ground");
    ASSERT_NE(ground, nullptr);
    const json& points = ground->at("components")[0]["points"];
    EXPECT_EQ(ground->at("components")[1]["type"], "GroundMesh");
    EXPECT_GT(points.front()[1].get<double>(), 1000) << "a wall at the start";
    EXPECT_GT(points.back()[1].get<double>(), 1000) << "a wall at the end";
    // Equal x is allowed, since a vertical edge puts two points at the same x.
    for (size_t i = 1; i < points.size(); ++i) EXPECT_GE(points[i][0].get<double>(), points[i - 1][0].get<double>()) << i;
    // The start on the ground at 900, the finish at 11500.
    const json* start = Find(level, "Start");
    EXPECT_NEAR(start->at("position")[0].get<double>(), 900, 1);
    const json* finish = Find(level, "Finish");
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(finish->at("template"), "Drive/Finish");
    EXPECT_EQ(finish->at("components")[0]["type"], "Target");
    EXPECT_EQ(finish->at("components")[0]["_LevelName"], "e_test");
    // Every prop, as many as the source asks for.
    EXPECT_EQ(CountTemplate(level, "Drive/Star"), 8);
    EXPECT_EQ(CountTemplate(level, "Drive/Crate"), 6);
    EXPECT_EQ(CountTemplate(level, "Drive/Rocket"), 2);
    EXPECT_EQ(CountTemplate(level, "Drive/SpeedBoard"), 2);
    // These come from the two terrain ledges marked as springboards, not from the props list.
    EXPECT_EQ(CountTemplate(level, "Drive/SpringBoard"), 2);
    // The camera's bounds keep the walls out of view.
    const json& follow = Find(level, "Camera")->at("components")[2];
    EXPECT_EQ(follow["type"], "CameraFollow");
    EXPECT_GT(follow["minXAndY"][0].get<double>(), 512);
    // The way back.
    EXPECT_EQ(r.scene["objects"][1]["template"], "Drive/LevelUI");
}

struct BadCase {
    const char* what;
    // Gets a fresh good level and changes it in place.
    std::function<void(json&)> edit;
    const char* says;
};

class LevelToolRefuses : public ::testing::TestWithParam<BadCase> {};

TEST_P(LevelToolRefuses, ABrokenSource) {
    json level = GoodLevel();
    GetParam().edit(level);
    const Compiled r = Compile(level);
    // Exactly 1, so a crash or some other exit code does not pass as a refusal.
    EXPECT_EQ(r.result.code, 1) << GetParam().what;
    EXPECT_NE(r.result.output.find("e_test.level.json"), std::string::npos) << r.result.output;
    EXPECT_NE(r.result.output.find(GetParam().says), std::string::npos) << r.result.output;
}

// Each edit is the smallest that breaks its rule: a count of 3 in props[1] leaves 4 + 3 = 7 stars,
// one short of 8.
INSTANTIATE_TEST_SUITE_P(
    Rules, LevelToolRefuses,
    ::testing::Values(
        BadCase{"too few stars", [](json& l) { l["props"][1]["count"] = 3; }, "at least 8 stars (7 here)"},
        BadCase{"no stack",
                [](json& l) {
                    // With this, both crate entries have columns one high, [1, 1] and [1, 1, 1],
                    // so nothing is stacked.
                    l["props"][2]["stack"] = json::array({1, 1});
                },
                "some stacked"},
        BadCase{"one rocket", [](json& l) { l["props"].erase(5); }, "at least 2 rockets"},
        BadCase{"one springboard", [](json& l) { l["terrain"][6].erase("springboard"); }, "at least 2 springboards"},
        BadCase{"crates on a slope", [](json& l) { l["props"][3]["crates"] = 6550; }, "must stand on flat ground"},
        BadCase{"a prop before the start", [](json& l) { l["props"][4]["rocket"] = 1000; }, "between the start and the finish"},
        BadCase{"the finish at the end", [](json& l) { l["finish"] = 16000; }, "of terrain after it"},
        BadCase{"an unknown piece",
                [](json& l) {
                    l["terrain"][0] = json{{"cliff", 300}};
                },
                "needs one of flat"},
        BadCase{"an unknown key", [](json& l) { l["gravity"] = 3; }, "unknown key \"gravity\""},
        BadCase{"a sprite not drawn", [](json& l) { l["decorations"][0]["deco"] = "road_castle"; },
                "\"road_castle\" is not a sprite"},
        BadCase{"a kind of level that is none", [](json& l) { l["expType"] = "Moon"; }, "\"expType\" must be"}),
    [](const auto& i) {
        // GoogleTest accepts only letters, digits and underscores here, so "too few stars" becomes
        // "too_few_stars". Names must also differ from one another after this replacement.
        std::string n;
        for (char c : std::string(i.param.what)) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return n;
    });

}  // namespace
