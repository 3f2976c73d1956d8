// wr-scenetool as the build runs it: a real build of a small asset folder through cmake/Assets.cmake,
// and the tool's check and written form on real files against the built Resources.
#include "tests/support/Harness.h"
#include "tests/support/Process.h"
#include "tests/support/ToolRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
// Written in the order given, as a person writes a file.
using json = nlohmann::ordered_json;
using wr::test::RunTool;
using wr::test::ToolResult;

namespace {

// Exercises wr-scenetool in two ways: inside a real CMake and Ninja build of a throwaway project,
// and directly through its check and format commands. Every test works in its own temporary folder
// from the fixture, writes json documents there with WriteText, runs the tool and compares exit
// code, messages and files. WriteProject must come before Build, which configures and then builds
// that folder. Documents keep their key order and files are read and written as raw bytes, because
// some results are compared as exact text.
void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A file that can't be opened reads as an empty string, so a missing output shows up as a failed
// comparison rather than an exception.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class SceneToolTest : public ::testing::Test {
protected:
    void SetUp() override { m_dir = wr::test::MakeTempDir("wr-scenetool"); }
    // Runs even when an ASSERT leaves the test early, so the folder doesn't pile up after
    // failures.
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path Dir() const { return m_dir; }

private:
    fs::path m_dir;
};

// A project that builds an asset folder with the game's own asset rules and the built tools, and
// one more rule that generates a template and checks it, as the vehicle rules do.
void WriteProject(const fs::path& dir) {
    // Names between @ signs are filled in below, while ${...} is left for CMake itself to expand.
    // The project enables no language, so configuring needs no compiler. Results go under the
    // build folder, which is where the tests look for them. The generated template is copied into
    // the stage first and checked there, so its messages carry the stage path.
    std::string text = R"(cmake_minimum_required(VERSION 3.25)
project(scenecheck NONE)
foreach(tool wr-atlas wr-bundle wr-check-json wr-vehicle wr-scenetool)
  add_executable(${tool} IMPORTED)
  set_target_properties(${tool} PROPERTIES IMPORTED_LOCATION @TOOLS@/${tool})
endforeach()
set(WR_ASSETS_SOURCE_DIR @DIR@/assets)
set(WR_RESOURCES_DIR ${CMAKE_BINARY_DIR}/Resources)
set(WR_STREAMING_DIR ${CMAKE_BINARY_DIR}/StreamingAssets)
set(WR_ASSETS_WITHOUT_SOUNDS ON)
include(@SOURCE@/cmake/Assets.cmake)
set(stage ${CMAKE_BINARY_DIR}/stage)
add_custom_command(OUTPUT ${stage}/Vehicles/cart.prefab.json
  COMMAND ${CMAKE_COMMAND} -E copy @DIR@/generated/cart.prefab.json ${stage}/Vehicles/cart.prefab.json
  COMMAND ${WR_SCENE_CHECK} --resources ${stage} ${stage}/Vehicles/cart.prefab.json
  DEPENDS @DIR@/generated/cart.prefab.json ${WR_SCENE_CHECK_DEPENDS}
  VERBATIM)
add_custom_target(generated ALL DEPENDS ${stage}/Vehicles/cart.prefab.json)
)";
    // Replaces every occurrence of a key; @DIR@, for example, appears three times. The search
    // starts again from the front after each replacement, so a value that contained its own key
    // would never let the loop end.
    auto put = [&](const std::string& key, const std::string& value) {
        for (size_t at; (at = text.find(key)) != std::string::npos;) text.replace(at, key.size(), value);
    };
    put("@TOOLS@", WR_TOOLS_DIR);
    put("@SOURCE@", WR_SOURCE_DIR);
    put("@DIR@", dir.string());
    WriteText(dir / "CMakeLists.txt", text);
}

// Returns the configure result if that step fails, otherwise the result of the build, so the
// caller has the output of the step that decided the outcome.
ToolResult Build(const fs::path& dir) {
    auto run = [](const std::vector<std::string>& argv) {
        const wr::test::ProcessResult r = wr::test::RunProcess(argv);
        return ToolResult{r.exitCode, r.output};
    };
    // The generator is fixed because the build step passes options in Ninja's own form.
    ToolResult configure = run({WR_CMAKE_COMMAND, "-S", dir.string(), "-B", (dir / "build").string(), "-G", "Ninja"});
    if (configure.code != 0) return configure;
    // What follows the bare -- goes to Ninja, where -k 0 means keep going after any number of
    // failures. Without it the build could stop at the first broken file, and the test that
    // expects two errors in one output would miss one.
    return run({WR_CMAKE_COMMAND, "--build", (dir / "build").string(), "--", "-k", "0"});
}

TEST_F(SceneToolTest, AMisspelledFieldFailsTheBuildWithItsFileAndObjectPath) {
    WriteProject(Dir());
    // The zero position and usedByPhysics are there to be dropped: the built scene below keeps
    // just the size.
    const json button = {{"name", "Button"},
                         {"position", {0, 0, 0}},
                         {"components", {{{"type", "BoxCollider2D"}, {"size", {2, 3}}, {"usedByPhysics", true}}}}};
    WriteText(Dir() / "assets/scenes/menu.scene.json", json{{"objects", {{{"name", "Root"}, {"children", {button}}}}}}.dump());
    WriteText(Dir() / "assets/Resources/Prefabs/Wheel.prefab.json",
              json{{"name", "Wheel"}, {"components", {{{"type", "CircleCollider2D"}, {"radius", 0.5}}}}}.dump());
    WriteText(Dir() / "generated/cart.prefab.json",
              json{{"name", "Cart"}, {"children", {{{"name", "Front"}, {"template", "Prefabs/Wheel"}}}}}.dump());

    ToolResult good = Build(Dir());
    // Proves the project builds before anything is broken, so the later failure comes from the
    // edits alone.
    ASSERT_EQ(good.code, 0) << good.output;
    // What the game loads: the same objects without the values it would take anyway.
    EXPECT_EQ(
        ReadText(Dir() / "build/Resources/Scenes/menu.scene.json"),
        R"({"objects":[{"name":"Root","children":[{"name":"Button","components":[{"type":"BoxCollider2D","size":[2,3]}]}]}]})");
    EXPECT_TRUE(fs::exists(Dir() / "build/Resources/Prefabs/Wheel.prefab.json"));

    // One misspelled field in the scene, one override of a child the generated template lacks.
    std::string scene = ReadText(Dir() / "assets/scenes/menu.scene.json");
    // The quotes belong to the match, which makes it six characters; the replacement has the same
    // length.
    scene.replace(scene.find("\"size\""), 6, "\"sise\"");
    WriteText(Dir() / "assets/scenes/menu.scene.json", scene);
    // Wheel has no children, so an override for "Rim" has nothing to apply to.
    WriteText(Dir() / "generated/cart.prefab.json",
              json{{"name", "Cart"},
                   {"children", {{{"name", "Front"}, {"template", "Prefabs/Wheel"}, {"overrides", {{"Rim", {{"scale", 2}}}}}}}}}
                  .dump());
    ToolResult bad = Build(Dir());
    EXPECT_NE(bad.code, 0);
    EXPECT_NE(bad.output.find("menu.scene.json: Root/Button: unknown field BoxCollider2D.sise"), std::string::npos) << bad.output;
    EXPECT_NE(bad.output.find("stage/Vehicles/cart.prefab.json: Cart/Front: overrides: \"Rim\" matches no object"),
              std::string::npos)
        << bad.output;
    // The good build had already written this file, so its absence shows that a failing build also
    // takes away the earlier result.
    EXPECT_FALSE(fs::exists(Dir() / "build/Resources/Scenes/menu.scene.json")) << "nothing is left for the game to load";
}

// Every kind of reference and value the check knows, one scene each, against the built Resources.
TEST_F(SceneToolTest, CheckNamesTheFileObjectPathAndFieldOfEveryKindOfProblem) {
    // The one template the cases can use from this folder. Its child is "Glow", so the override
    // for "Glo" misses by a letter although the template itself is found.
    WriteText(Dir() / "res/Prefabs/Star.prefab.json", json{{"name", "Star"}, {"children", {{{"name", "Glow"}}}}}.dump());
    struct Case {
        json object;  // named "Thing" under "Root"
        const char* problem;
    };
    // Apart from its one mistake a case has to be valid. The sprite case, for instance, needs an
    // atlas "common" that exists, and it can come only from the built Resources, since the local
    // folder holds nothing but Star.
    const Case cases[] = {
        {{{"components", {{{"type", "NoSuchThing"}}}}}, "unknown component type \"NoSuchThing\""},
        {{{"components", {{{"type", "UISprite"}, {"widht", 3}}}}}, "unknown field UISprite.widht"},
        {{{"components", {{{"type", "UISprite"}, {"width", "wide"}}}}}, "UISprite.width: expected a number"},
        {{{"components", {{{"type", "UISprite"}, {"spriteType", "Tilted"}}}}}, "UISprite.spriteType: unknown value \"Tilted\""},
        {{{"components", {{{"type", "TitleView"}, {"Play", "Root/Nobody"}}}}}, "reference \"Root/Nobody\" does not resolve"},
        {{{"components",
           {{{"type", "UIEventListener"}, {"onClick", {{{"component", "UISprite"}, {"method", "MakePixelPerfect"}}}}}}}},
         "has no component UISprite"},
        {{{"components", {{{"type", "UISprite"}, {"atlas", "common"}, {"spriteName", "no_such_sprite"}}}}},
         "UISprite.spriteName: atlas \"common\" has no sprite \"no_such_sprite\""},
        {{{"components", {{{"type", "UISprite"}, {"atlas", "no_such_atlas"}}}}}, "UISprite.atlas: atlas \"no_such_atlas\""},
        {{{"components", {{{"type", "Animator"}, {"states", {{{"name", "Hop"}, {"clip", "Nowhere/Hop"}}}}}}}},
         "\"Hop\" plays \"Nowhere/Hop\""},
        {{{"components", {{{"type", "AudioSource"}, {"clip", "Audios/no_such_clip"}}}}}, "no sound clip \"Audios/no_such_clip\""},
        {{{"components", {{{"type", "App"}, {"_DebugConsole", "Debug/NoConsole"}}}}},
         "App._DebugConsole: template \"Debug/NoConsole\" not found"},
        {{{"template", "Prefabs/Nothing"}}, "template \"Prefabs/Nothing\" not found"},
        {{{"compnents", json::array()}}, "unknown key \"compnents\""},
        {{{"template", "Prefabs/Star"}, {"overrides", {{"Glo", {{"active", false}}}}}}, "overrides: \"Glo\" matches no object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        // A copy, because the table is const and the name still has to be added.
        json thing = c.object;
        thing["name"] = "Thing";
        const fs::path file = Dir() / "case.scene.json";
        WriteText(file, json{{"objects", {{{"name", "Root"}, {"children", {thing}}}}}}.dump());
        // Two resource roots are given: the local one supplies Star, the built one the rest.
        ToolResult r = RunTool(
            "wr-scenetool", {"check", "--resources", (Dir() / "res").string(), "--resources", WR_RESOURCES_DIR, file.string()});
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.output.find(file.string() + ": Root/Thing"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.problem), std::string::npos) << r.output;
    }
}

TEST_F(SceneToolTest, FormatDropsDefaultsButKeepsWhatOverridesATemplate) {
    const fs::path file = Dir() / "x.scene.json";
    // Root has no template, so values equal to a default can go: width 100 is dropped and height
    // 64 stays. Star has one, so even a zero position may change what the template says and must
    // stay. The same holds for components that adjust the template's own, but not for one with
    // "add": true, which is new and loses its depth of 0. Under Glow, scale 1 and depth 0 stay,
    // while "add": false says nothing and goes.
    const json doc = {
        {"objects",
         {{{"name", "Root"},
           {"position", {0, 0, 0}},
           {"rotation", 0},
           {"scale", 1},
           {"active", true},
           {"components",
            {{{"type", "UISprite"}, {"width", 100}, {"height", 64}, {"depth", 0}, {"enabled", true}, {"color", "#ffffff"}}}},
           {"children",
            {{{"name", "Star"},
              {"template", "Prefabs/Star"},
              {"position", {0, 0, 0}},
              {"components", {{{"type", "UISprite"}, {"width", 100}}, {{"type", "UISprite"}, {"add", true}, {"depth", 0}}}},
              {"overrides", {{"Glow", {{"scale", 1}, {"components", {{{"type", "UISprite"}, {"depth", 0}, {"add", false}}}}}}}},
              {"children", json::array()}}}}}}}};
    WriteText(file, doc.dump());
    ToolResult check = RunTool("wr-scenetool", {"format", "--check", file.string()});
    EXPECT_EQ(check.code, 1);
    EXPECT_NE(check.output.find("values equal to their default"), std::string::npos) << check.output;

    // Given no --check, the command rewrites the file in place, and the next comparison reads that
    // same path.
    ASSERT_EQ(RunTool("wr-scenetool", {"format", file.string()}).code, 0);
    // Compared to the byte, including the one-space indent, the short values kept on one line and
    // the final newline.
    EXPECT_EQ(ReadText(file), R"({
 "objects": [
  {
   "name": "Root",
   "components": [{"type": "UISprite", "height": 64}],
   "children": [
    {
     "name": "Star",
     "template": "Prefabs/Star",
     "position": [0, 0, 0],
     "components": [{"type": "UISprite", "width": 100}, {"type": "UISprite", "add": true}],
     "overrides": {
      "Glow": {
       "scale": 1,
       "components": [{"type": "UISprite", "depth": 0}]
      }
     }
    }
   ]
  }
 ]
}
)");
    EXPECT_EQ(RunTool("wr-scenetool", {"format", "--check", file.string()}).code, 0) << "the written form is stable";
}

}  // namespace
