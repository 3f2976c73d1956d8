// The driven form the vehicle tool writes from the fixture vehicle: the body's rigid body and its
// collider polygons, the wheels on sprung joints with their radii in wheel units, the markers and
// effects, all on the vehicle layer and tagged "Player"; mass and suspension from the source.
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

// The fixture is in the source tree, so Build works on a copy and edits are made there.
const fs::path kFixture = fs::path(WR_SOURCE_DIR) / "tests/fixtures/vehicles/tractor";
const std::string kApp = std::string(WR_SOURCE_DIR) + "/assets/Resources/App.prefab.json";

// A missing file reads as empty text, which json::parse rejects by throwing, so the test fails at
// once.
json Read(const fs::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return json::parse(s.str());
}

// Looks at direct children and returns the first match, or null. The object must have a "children"
// array, and the pointer leads into it, so the parsed document has to outlive the result.
const json* Child(const json& o, const std::string& name) {
    for (const json& c : o["children"])
        if (c["name"] == name) return &c;
    return nullptr;
}

// Returns the first component of the type. Where an object carries several, as with the joints and
// the polygons, the tests loop over the array themselves.
const json* Component(const json& o, const std::string& type) {
    for (const json& c : o["components"])
        if (c["type"] == type) return &c;
    return nullptr;
}

/// The fixture built into a temporary folder, with `drive` changed by the caller.
json Build(const std::function<void(json&)>& edit = {}) {
    // The process id keeps test programs running side by side apart. Builds within one process
    // share the folder, which is why it is cleared first.
    const fs::path root = fs::temp_directory_path() / ("wr-driven-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "tractor");
    // Copied without the recursive option, so files directly in the fixture folder come along but
    // subfolders do not.
    fs::copy(kFixture, root / "tractor");
    // An empty function tests as false, so a plain Build() leaves vehicle.json exactly as it was
    // copied.
    if (edit) {
        json v = Read(root / "tractor/vehicle.json");
        edit(v);
        std::ofstream(root / "tractor/vehicle.json") << v.dump(1);
    }
    const wr::test::ToolResult r =
        wr::test::RunTool("wr-vehicle", {(root / "tractor").string(), (root / "out").string(), "--app", kApp});
    EXPECT_EQ(r.code, 0) << r.output;
    // The result is read into memory before the folder goes. A failed run gives an empty object,
    // which the tests notice by the missing "components".
    json out = r.code == 0 ? Read(root / "out/Vehicles/run_tractor.prefab.json") : json::object();
    fs::remove_all(root);
    return out;
}

TEST(DrivenForm, TheBodyItsWheelsAndTheirJointsAreThePhysicsOfTheSource) {
    const json v = Build();
    ASSERT_TRUE(v.is_object() && v.contains("components"));
    EXPECT_EQ(v["tag"], "Player");
    EXPECT_EQ(v["layer"], 8);
    const json* body = Component(v, "Rigidbody2D");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ((*body)["mass"], 1100.0) << "the default mass";
    EXPECT_EQ((*body)["collisionDetection"], "Continuous");
    const json* car = Component(v, "EPCar");
    ASSERT_NE(car, nullptr);
    EXPECT_EQ((*car)["_Wheels"], json::parse(R"([{"ref": "Wheel0"}, {"ref": "Wheel1"}])"));
    EXPECT_EQ((*car)["_Body"]["ref"], "Body");
    EXPECT_EQ((*car)["_GCenter"]["ref"], "GCenter");
    EXPECT_EQ((*car)["_Smoke"]["ref"], "Smoke");
    int joints = 0;
    for (const json& c : v["components"])
        if (c["type"] == "WheelJoint2D") {
            // The joints must come in wheel order, so the running count tells which wheel to
            // expect.
            EXPECT_EQ(c["connectedBody"]["ref"], joints == 0 ? "Wheel0" : "Wheel1");
            EXPECT_EQ(c["suspension"]["frequency"], 4.0);
            EXPECT_EQ(c["suspension"]["dampingRatio"], 0.7);
            ++joints;
        }
    EXPECT_EQ(joints, 2);

    // The collider: the source's two polygons, around the body picture's middle, y up, art units.
    const json* bodyNode = Child(v, "Body");
    ASSERT_NE(bodyNode, nullptr);
    EXPECT_EQ((*bodyNode)["scale"], json::parse("[0.5, 0.5, 1]"));
    int polygons = 0;
    for (const json& c : (*bodyNode)["components"])
        if (c["type"] == "PolygonCollider2D") {
            EXPECT_EQ(c["points"].size(), 4u);
            ++polygons;
        }
    EXPECT_EQ(polygons, 2);
    EXPECT_EQ((*bodyNode)["tag"], "Player");

    // Each wheel: a body of the same mass with a circle of its picture's half width, in wheel units.
    for (const char* name : {"Wheel0", "Wheel1"}) {
        const json* w = Child(v, name);
        ASSERT_NE(w, nullptr) << name;
        EXPECT_EQ((*w)["scale"], json::parse("[0.75, 0.75, 1]"));
        EXPECT_EQ((*Component(*w, "Rigidbody2D"))["mass"], 1100.0);
        const double radius = (*Component(*w, "CircleCollider2D"))["radius"];
        const double picturePixelsPerUnit = (*Component(*w, "SpriteRenderer"))["pixelsPerUnit"];
        // The wheel's scale over this value is 0.75 / 1.5 = 0.5, the same factor as the body's
        // scale.
        EXPECT_NEAR(picturePixelsPerUnit, 1.5, 1e-9) << "the picture keeps its size at the zoom";
        EXPECT_GT(radius, 20) << name << ": a drive value of 60000 must not be capped at a quarter turn a step";
        EXPECT_EQ((*w)["tag"], "Player");
        EXPECT_EQ((*w)["layer"], 8);
    }
    for (const char* name : {"GCenter", "Smoke", "Flame"}) EXPECT_NE(Child(v, name), nullptr) << name;
    EXPECT_NE(Component(*Child(v, "Flame"), "HEffectItem"), nullptr);
    EXPECT_NE(Component(*Child(v, "Smoke"), "ParticleSystem"), nullptr);
}

// Changes the source through the edit hook and looks for the new values, so a tool that always
// wrote its defaults of 1100, 4 and 0.7 would fail here.
TEST(DrivenForm, TuningKeysAndBodyAnimationsComeFromTheSource) {
    const json v = Build([](json& src) {
        src["drive"]["mass"] = 1500;
        src["drive"]["suspension"] = {{"frequencyHz", 6}, {"dampingRatio", 0.5}};
        // Set on the second wheel alone: the first must fall back to the vehicle's 6, while this
        // one gets 3.
        src["drive"]["wheels"][1]["suspension"] = {{"frequencyHz", 3}, {"dampingRatio", 0.9}};
        src["drive"]["animations"] = json::parse(
            R"([{"group": "exhaust", "kind": "swing", "pivot": [417, 150], "fromDeg": 0, "toDeg": 20, "seconds": 0.5}])");
    });
    ASSERT_TRUE(v.contains("components"));
    EXPECT_EQ((*Component(v, "Rigidbody2D"))["mass"], 1500.0);
    // There is one mass in the source, and the wheels carry it as well as the body.
    EXPECT_EQ((*Component(*Child(v, "Wheel0"), "Rigidbody2D"))["mass"], 1500.0);
    // Collected in the order of the components, so swapped wheels fail as surely as wrong numbers.
    std::vector<double> frequencies;
    for (const json& c : v["components"])
        if (c["type"] == "WheelJoint2D") frequencies.push_back(c["suspension"]["frequency"]);
    EXPECT_EQ(frequencies, (std::vector<double>{6, 3})) << "the vehicle's, then the wheel's own";
    // The object is named after the animation's group, here "exhaust", and the car refers to it by
    // that same name below.
    const json* anim = Child(v, "Anim_exhaust");
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ((*Component(*anim, "DriveAnimation"))["kind"], "swing");
    EXPECT_NE(Component(*anim, "Animator"), nullptr);
    EXPECT_NE(Child(*anim, "Picture"), nullptr) << "the picture turns about the pivot";
    EXPECT_EQ((*Component(v, "EPCar"))["_BAnims"], json::parse(R"([{"ref": "Anim_exhaust"}])"));
}

}  // namespace
