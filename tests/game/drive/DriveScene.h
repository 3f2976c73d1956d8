#pragma once
// Small driving levels built in code for the tests: a level root in level units (1/240 world
// units each) with its MS_Exp, the camera with its follow, the vehicle's plane and start mark, a
// terrain edge chain, and whatever a test adds. A fixture vehicle with known sizes and masses can
// stand in for the real driven vehicle: it is written as the bundle "run_<name>" of a streaming
// folder of the test's own.

#include "engine/physics/Physics2D.h"
#include "engine/scene/SceneManager.h"
#include "game/app/App.h"
#include "game/data/MgrData.h"
#include "game/drive/EPCar.h"
#include "game/drive/MS_Exp.h"
#include "tests/support/Harness.h"
#include "tests/support/SceneFixtures.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace wr::test {

/// World units per level unit.
inline constexpr float kLevelScale = 1.0f / 240.0f;

inline nlohmann::json V(float x, float y) { return nlohmann::json::array({x, y, 0}); }

/// A two-wheeled vehicle: a 280 x 80 body of mass `mass` on two wheels of that mass, each a
/// circle of local radius `radius` on an object scaled `wheelScale` (so it is radius x wheelScale
/// level units round). `drop` leaves out one part ("wheels", "Body", "Rigidbody2D").
inline nlohmann::json FixtureVehicle(float radius = 40, float wheelScale = 1, float mass = 1000, const std::string& drop = "") {
    using nlohmann::json;
    auto tagged = [](json o) {
        o["tag"] = "Player";
        o["layer"] = 8;
        return o;
    };
    const float axle = radius * wheelScale;
    json wheels = json::array(), joints = json::array(), children = json::array();
    for (auto [name, x] : {std::pair<const char*, float>{"WheelBack", -100}, {"WheelFront", 100}}) {
        if (drop == "wheels") break;
        children.push_back(
            tagged({{"name", name},
                    {"position", V(x, axle)},
                    {"scale", json::array({wheelScale, wheelScale, 1})},
                    {"components", json::array({json{{"type", "Rigidbody2D"}, {"mass", mass}},
                                                json{{"type", "CircleCollider2D"}, {"radius", radius}, {"friction", 1}}})}}));
        wheels.push_back({{"ref", name}});
        joints.push_back({{"type", "WheelJoint2D"},
                          {"connectedBody", {{"ref", name}}},
                          {"anchor", json::array({x, axle})},
                          {"suspension", {{"frequency", 5}, {"dampingRatio", 0.7}, {"angle", 90}}}});
    }
    if (drop != "Body")
        children.push_back(
            tagged({{"name", "Body"},
                    {"position", V(0, axle + 60)},
                    {"components", json::array({json{{"type", "BoxCollider2D"}, {"size", json::array({280, 80})}}})}}));
    children.push_back({{"name", "GCenter"}, {"position", V(0, axle)}});
    children.push_back(tagged({{"name", "Smoke"},
                               {"position", V(-140, axle + 60)},
                               {"components", json::array({json{{"type", "ParticleSystem"},
                                                                {"atlas", "level_props"},
                                                                {"spriteName", "smoke_particle"},
                                                                {"emissionRate", 0},
                                                                {"simulationSpace", "World"}}})}}));
    children.push_back(
        tagged({{"name", "Drum"},
                {"position", V(0, axle + 100)},
                {"components", json::array({json{{"type", "Animator"}}, json{{"type", "DriveAnimation"}, {"kind", "spin"}}})}}));
    children.push_back(tagged(
        {{"name", "Flame"},
         {"position", V(-140, axle + 40)},
         {"components",
          json::array({json{{"type", "UISprite"},
                            {"atlas", "level_props"},
                            {"spriteName", "flame_0"},
                            {"width", 160},
                            {"height", 80},
                            {"pivot", "Right"}},
                       json{{"type", "Animator"}, {"states", json::array({json{{"name", "Burn"}, {"clip", "Drive/Flame"}}})}},
                       json{{"type", "HEffectItem"}}})}}));
    json components = json::array();
    if (drop != "Rigidbody2D") components.push_back({{"type", "Rigidbody2D"}, {"mass", mass}});
    components.push_back({{"type", "EPCar"},
                          {"_Wheels", wheels},
                          {"_GCenter", {{"ref", "GCenter"}}},
                          {"_Body", {{"ref", drop == "Body" ? "GCenter" : "Body"}}},
                          {"_Smoke", {{"ref", "Smoke"}}},
                          {"_BAnims", json::array({json{{"ref", "Drum"}}})}});
    if (drop == "Body") components.back()["_Body"] = nullptr;
    if (drop != "Rigidbody2D")
        for (auto& j : joints) components.push_back(j);
    return tagged({{"name", "run_fixture"}, {"components", components}, {"children", children}});
}

struct DriveSceneSpec {
    std::string expType = "City";
    std::vector<Vec2> terrain{{-3000, 0}, {30000, 0}};  ///< level units
    Vec2 start{0, 10};
    Vec2 minXY{-100000, -100000}, maxXY{100000, 100000};
    nlohmann::json props = nlohmann::json::array();
    bool carPlane = true;
    bool home = false;  ///< a UI root with the way back (the level's Home button)
    /// Runs once the scene is built, before its manager starts.
    std::function<void(MS_Exp&)> prepare;
};

nlohmann::json DriveSceneJson(const DriveSceneSpec& s);

/// A harness on a driving scene with one vehicle (the real one from the build's bundles, or the
/// fixture as the bundle of CarNames[vehicle]); the constructor returns once the level is shown
/// and the vehicle has started.
class DriveRun {
public:
    DriveRun(int vehicle, DriveSceneSpec spec = {}, const nlohmann::json* fixture = nullptr, HarnessConfig cfg = {});
    ~DriveRun();
    MS_Exp* Level() const { return MS_Exp::Current(); }
    EPCar* Car() const { return Level() ? Level()->_EPCar.Get() : nullptr; }
    /// Screen position of a point in level units.
    static Vec2 ScreenOfLevel(Vec2 levelUnits);
    /// Screen position right (dx > 0) or left of the vehicle, at mid height.
    Vec2 BesideCar(float dxPixels) const;
    /// The vehicle rolling right at `speed` world units per second, wheels spinning along.
    void Launch(float speed) const;

    std::unique_ptr<Harness> h;
    std::unique_ptr<SceneFixtures> scenes;

private:
    std::string m_streaming;
};

}  // namespace wr::test
