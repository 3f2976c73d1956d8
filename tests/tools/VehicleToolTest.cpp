// The vehicle tool as the build runs it, on the test fixture vehicle and broken copies of it: each
// broken source stops the tool with a message that names the vehicle and the part.
#include "tests/support/ToolRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using nlohmann::json;
using wr::test::RunTool;
using wr::test::ToolResult;

namespace {

// Runs the real wr-vehicle tool on private copies of a fixture vehicle. VehicleCopy owns the
// temporary folder, offers the json and the art as text to read and write back, and launches the
// tool on whatever is on disk at that moment, so edits have to come before Run. One test reads the
// built files back and compares them with the source; the other applies one break per copy and
// expects a message and no output.
const fs::path kFixture = fs::path(WR_SOURCE_DIR) / "tests/fixtures/vehicles/tractor";
const std::string kApp = std::string(WR_SOURCE_DIR) + "/assets/Resources/App.prefab.json";

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Creates no folders, so the target folder must exist; the constructor of VehicleCopy sees to
// that.
void WriteText(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

/// A copy of the fixture vehicle in a fresh temporary folder named like the vehicle.
class VehicleCopy {
public:
    VehicleCopy() {
        // The process id separates test processes that run at once, and the counter separates
        // copies made within one process.
        m_root = fs::temp_directory_path() / ("wr-vehicle-test-" + std::to_string(::getpid()) + "-" + std::to_string(s_next++));
        // A process id can come round again, so a folder left by an earlier run is cleared first.
        fs::remove_all(m_root);
        fs::create_directories(Dir());
        // Without the recursive option this copies the files directly inside the fixture and skips
        // any subfolders.
        fs::copy(kFixture, Dir());
    }
    // Uses the form that reports through an error code, since an exception leaving a destructor
    // would end the whole test program.
    ~VehicleCopy() {
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
    fs::path Dir() const { return m_root / "tractor"; }
    // Lies beside the source folder and is not created by the constructor, so its mere existence
    // shows that the tool wrote something.
    fs::path Out() const { return m_root / "out"; }
    json Json() const { return json::parse(ReadText(Dir() / "vehicle.json")); }
    // Can be const because it changes the file on disk and no member; the break functions rely on
    // that, as they receive a const reference.
    void SetJson(const json& j) const { WriteText(Dir() / "vehicle.json", j.dump(1)); }
    std::string Svg() const { return ReadText(Dir() / "tractor.svg"); }
    void SetSvg(const std::string& s) const { WriteText(Dir() / "tractor.svg", s); }
    ToolResult Run(bool check = false) const {
        std::vector<std::string> args{Dir().string(), Out().string(), "--app", kApp};
        if (check) args.push_back("--check");
        return RunTool("wr-vehicle", args);
    }

private:
    // Belongs to this one object. A copied VehicleCopy would name the same folder and the first to
    // be destroyed would delete it for both, so pass it by reference.
    fs::path m_root;
    static inline int s_next = 0;
};

/// Replaces the body of one top-level group of the art.
std::string ReplaceGroup(std::string svg, const std::string& id, const std::string& body) {
    // The tag has to match exactly, with id as its single attribute. The body ends at the first
    // closing tag after it, so a group with another group inside would be cut short.
    const std::string open = "<g id=\"" + id + "\">";
    const size_t at = svg.find(open);
    const size_t end = svg.find("</g>", at);
    // Art without the group comes back unchanged; a case relying on the edit then fails because
    // its message never appears.
    if (at == std::string::npos || end == std::string::npos) return svg;
    // For "exhaust" the opening tag is 16 characters, so with the tag at 100 and the closing tag
    // at 150, the 34 characters from 116 on are replaced and both tags stay.
    return svg.replace(at + open.size(), end - at - open.size(), body);
}

}  // namespace

TEST(VehicleTool, BuildsTheFixtureIntoWorkshopAndDrivenAssetsThatNameEveryPart) {
    VehicleCopy v;
    const ToolResult r = v.Run();
    ASSERT_EQ(r.code, 0) << r.output;
    for (const char* f :
         {"Atlases/tractor.png", "Atlases/tractor.atlas.json", "Vehicles/tractor.prefab.json", "Atlases/run_tractor.png",
          "Atlases/run_tractor.atlas.json", "Vehicles/run_tractor.prefab.json", "Thumbs/tractor.png"})
        EXPECT_TRUE(fs::exists(v.Out() / f)) << f;

    const json atlas = json::parse(ReadText(v.Out() / "Atlases/tractor.atlas.json"));
    const json workshop = json::parse(ReadText(v.Out() / "Vehicles/tractor.prefab.json"));
    const std::string text = workshop.dump();
    // The spawner names a picture for every id, in id order, and every picture is in the atlas.
    const json source = v.Json();
    // These stay null if the walk meets no matching component; the size check after it then sees 0
    // and fails.
    json partNames, paths, arrayNumber;
    int outlines = 0;
    // A std::function, because the lambda has to call itself for the children.
    std::function<void(const json&)> walk = [&](const json& o) {
        for (const json& c : o.value("components", json::array())) {
            if (c["type"] == "CarPartManage") partNames = c["PartName"];
            if (c["type"] == "Car") {
                paths = c["paths"];
                arrayNumber = c["arrayNumber"];
            }
            if (c["type"] == "PartShadow") ++outlines;
        }
        for (const json& child : o.value("children", json::array())) walk(child);
    };
    walk(workshop);
    // Ends the test on a mismatch, since the loop below indexes the names by the number of parts
    // in the source.
    ASSERT_EQ(partNames.size(), source["parts"].size());
    EXPECT_EQ(outlines, static_cast<int>(source["parts"].size()));
    EXPECT_EQ(arrayNumber, source["arrayNumber"]);
    for (size_t i = 0; i < source["parts"].size(); ++i) {
        EXPECT_EQ(paths[i], source["parts"][i]["depth"]) << i;
        EXPECT_TRUE(atlas["sprites"].contains(partNames[i].get<std::string>())) << partNames[i];
    }
    // The thumbnail has the size of the card's window for every vehicle.
    SDL_Surface* thumb = IMG_Load((v.Out() / "Thumbs/tractor.png").c_str());
    // Must hold before the size is read through the pointer.
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(thumb->w, 180);
    EXPECT_EQ(thumb->h, 110);
    SDL_FreeSurface(thumb);
}

TEST(VehicleTool, EachInconsistencyStopsTheBuildNamingTheVehicleAndThePart) {
    struct Case {
        const char* what;
        std::function<void(const VehicleCopy&)> breakIt;
        const char* message;
    };
    // Turns an edit of the json into an edit of a vehicle folder: read, change, write back. The
    // inner lambda holds f by value because it is called long after this function has returned.
    auto editJson = [](std::function<void(json&)> f) {
        return [f](const VehicleCopy& v) {
            json j = v.Json();
            f(j);
            v.SetJson(j);
        };
    };
    // Each message pins down one rule. In the convexity case the outline turns one way at (100,0),
    // with cross product 100 * 20 - 0 * -50 = 2000, and the other way at (50,20), with -50 * 80 -
    // 20 * 50 = -5000.
    const Case cases[] = {
        {"ids out of order", editJson([](json& j) { std::swap(j["parts"][0]["id"], j["parts"][1]["id"]); }),
         "tractor: part 0 \"chassis\": id 1 is out of order"},
        {"an id in the wrong step", editJson([](json& j) { j["parts"][3]["step"] = 0; }),
         "tractor: part 3 \"wheel_rear\": is in step 0, but arrayNumber puts id 3 in step 1"},
        {"arrayNumber short of the parts", editJson([](json& j) {
             // 3 + 2 + 1 = 6, one less than the seven parts.
             j["arrayNumber"] = {3, 2, 1};
         }),
         "tractor: arrayNumber adds up to 6, but there are 7 parts"},
        {"a part without a group", editJson([](json& j) { j["parts"][5]["group"] = "pipe"; }),
         "tractor: part 5 \"pipe\": no group \"pipe\" in tractor.svg, so it would have no picture and no outline"},
        {"a part whose group draws nothing", [](const VehicleCopy& v) { v.SetSvg(ReplaceGroup(v.Svg(), "exhaust", "")); },
         "tractor: part 5 \"exhaust\": the group draws nothing"},
        {"a flag that the outline contradicts", editJson([](json& j) {
             j["parts"][4]["outline"] = {{"IsWheel", false}};
         }),
         "tractor: part 4 \"wheel_front\": IsWheel is true on the part but false on its outline"},
        {"wheels in two steps", editJson([](json& j) {
             // Both edits are needed. With 3, 1, 3 the ids 0 to 2 fall in step 0, id 3 in step 1
             // and ids 4 to 6 in step 2, so part 4 must say step 2 to agree. What remains wrong is
             // that the wheels, parts 3 and 4, are in different steps.
             j["arrayNumber"] = {3, 1, 3};
             j["parts"][4]["step"] = 2;
         }),
         "tractor: part 4 \"wheel_front\": a wheel must share its step with the other wheels"},
        {"a driven wheel that is no wheel", editJson([](json& j) { j["drive"]["wheels"][1]["group"] = "cab"; }),
         "tractor: drive: wheel \"cab\" is not a wheel part"},
        {"a collider that is not convex",
         editJson([](json& j) { j["drive"]["body"][0] = json::parse("[[0,0],[100,0],[50,20],[100,100],[0,100]]"); }),
         "tractor: drive: body polygon 0 is not convex"},
        {"an index that CarNames disagrees with", editJson([](json& j) { j["index"] = 3; }),
         "tractor: \"index\" is 3, but CarNames has \"tractor\" at 0"},
        {"a part too small to grab",
         [](const VehicleCopy& v) {
             v.SetSvg(ReplaceGroup(v.Svg(), "exhaust", "<rect x=\"404\" y=\"86\" width=\"20\" height=\"60\" fill=\"#888\"/>"));
         },
         "tractor: part 5 \"exhaust\": its picture is 20 by 60"},
        {"a wheel that looks the same after a quarter turn",
         [](const VehicleCopy& v) {
             // A plain disc of one colour has no mark that a turn could move.
             v.SetSvg(ReplaceGroup(v.Svg(), "wheel_front", "<circle cx=\"452\" cy=\"314\" r=\"56\" fill=\"#3b4a6b\"/>"));
         },
         "tractor: part 4 \"wheel_front\": the wheel looks the same after a quarter turn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy for each case, so one break never carries over into the next.
        VehicleCopy v;
        c.breakIt(v);
        const ToolResult r = v.Run(true);
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_FALSE(fs::exists(v.Out())) << "a broken vehicle writes nothing";
    }
}
