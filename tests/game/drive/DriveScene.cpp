/*
 * Turns a spec into the JSON of a driving scene and runs a harness on it until the vehicle can be
 * driven. The constructor registers that JSON as "drive_test", loads it and waits for the level's
 * manager to be ready; the helpers then work from the vehicle's live position and bodies. Order
 * matters at both ends. The vehicle choice and the streaming folder go into the config before the
 * harness exists, but the fixture bundle is written after it, because its name comes from the
 * running app's data. The destructor ends the scene fixtures and the harness before it deletes the
 * folder.
 */
#include "tests/game/drive/DriveScene.h"

#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "tests/support/InputDriver.h"

namespace wr::test {

using nlohmann::json;

json DriveSceneJson(const DriveSceneSpec& s) {
    json points = json::array();
    for (Vec2 p : s.terrain) points.push_back(json::array({p.x, p.y}));
    // The main camera draws every layer but 5, which the UI camera draws when there is one. It
    // takes touches on layer 8, the layer of CarPlane and of the fixture vehicle's body and
    // wheels.
    json camera = {{"name", "Camera"},
                   {"tag", "MainCamera"},
                   {"position", json::array({s.start.x, s.start.y, -10})},
                   {"components", json::array({json{{"type", "Camera"}, {"orthographicSize", 1.6}, {"cullingMask", ~(1 << 5)}},
                                               json{{"type", "UICamera"}, {"eventReceiverMask", 1 << 8}},
                                               json{{"type", "CameraFollow"},
                                                    {"minXAndY", json::array({s.minXY.x, s.minXY.y})},
                                                    {"maxXAndY", json::array({s.maxXY.x, s.maxXY.y})}}})}};
    json children =
        json::array({json{{"name", "Rig"}, {"children", json::array({camera})}},
                     json{{"name", "Start"}, {"position", V(s.start.x, s.start.y)}},
                     json{{"name", "Ground"},
                          {"components", json::array({json{{"type", "EdgeCollider2D"}, {"points", points}, {"friction", 1}}})}}});
    if (s.carPlane) children.push_back({{"name", "CarPlane"}, {"layer", 8}});
    for (const json& p : s.props) children.push_back(p);
    // The scale on the root lets everything below it stay in level units: the default terrain from
    // -3000 to 30000 spans -12.5 to 125 world units.
    json level = {{"name", "Level"},
                  {"scale", json::array({kLevelScale, kLevelScale, 1})},
                  {"components", json::array({json{{"type", "MS_Exp"},
                                                   {"_ExpType", s.expType},
                                                   {"CarPos", {{"ref", "Level/Start"}}},
                                                   {"CarPlane", {{"ref", "Level/CarPlane"}}},
                                                   {"MyCamera", {{"ref", "Level/Rig/Camera"}}}}})},
                  {"children", children}};
    json objects =
        json::array({level, json{{"name", "Gestures"}, {"components", json::array({json{{"type", "GestureController"}}})}}});
    if (s.home) {
        // The layer is set on each UI object by itself, since the UI camera's drawing and touch
        // masks both hold layer 5 alone.
        auto ui = [](json o) {
            o["layer"] = 5;
            return o;
        };
        objects.push_back(
            ui({{"name", "UI Root"},
                {"components", json::array({json{{"type", "UIRoot"}}})},
                {"children",
                 json::array(
                     {ui({{"name", "Camera"},
                          {"components",
                           json::array({json{{"type", "Camera"}, {"depth", 10}, {"clearFlags", "Depth"}, {"cullingMask", 1 << 5}},
                                        json{{"type", "UICamera"}, {"eventReceiverMask", 1 << 5}}})}}),
                      ui({{"name", "Home"},
                          {"position", V(440, -310)},  // clear of the debug console in the top left
                          {"components", json::array({json{{"type", "Home"}, {"_NextLevel", "select"}},
                                                      json{{"type", "BoxCollider2D"},
                                                           {"usedByPhysics", false},
                                                           {"size", json::array({120, 120})}}})}})})}}));
    }
    return json{{"objects", objects}};
}

DriveRun::DriveRun(int vehicle, DriveSceneSpec spec, const json* fixture, HarnessConfig cfg) {
    cfg.sets.push_back({"MgrData.CurrentCar", std::to_string(vehicle)});
    if (fixture) {
        m_streaming = MakeTempDir("wr-drive-stream");
        cfg.streamingDir = m_streaming;
    }
    h = std::make_unique<Harness>(cfg);
    if (fixture) {
        // With a fixture, an index outside CarNames throws here. Bundle, zip entry and prefab must
        // all carry this one name.
        const std::string name = "run_" + App::Data()->CarNames.at(static_cast<size_t>(vehicle));
        json prefab = *fixture;
        prefab["name"] = name;
        WriteZip(m_streaming + "/" + name + ".bundle", {{"Vehicles/" + name + ".prefab.json", prefab.dump()}});
    }
    scenes = std::make_unique<SceneFixtures>(std::map<std::string, json>{{"drive_test", DriveSceneJson(spec)}});
    SceneManager::LoadScene("drive_test");
    // The hook has to change the manager before it starts, so it is skipped if none turns up
    // within 2 s or if it has already started.
    if (spec.prepare) {
        h->RunUntil([] { return World::Get().FindObjectOfType<MS_Exp>() != nullptr; }, 2);
        if (MS_Exp* m = World::Get().FindObjectOfType<MS_Exp>(); m && !m->HasStarted()) spec.prepare(*m);
    }
    h->RunUntil(
        [] {
            MS_Exp* m = MS_Exp::Current();
            return m && m->IsReady();
        },
        5);
    h->RunFrames(2);  // the vehicle's Start, and one physics step to settle its joints
}

// remove_all gets an error code so that a folder that can't be deleted doesn't throw out of a
// destructor.
DriveRun::~DriveRun() {
    scenes.reset();
    h.reset();
    if (!m_streaming.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(m_streaming, ec);
    }
}

Vec2 DriveRun::ScreenOfLevel(Vec2 p) { return InputDriver::ScreenOf({p.x * kLevelScale, p.y * kLevelScale}); }

Vec2 DriveRun::BesideCar(float dxPixels) const {
    const Vec3 at = Car()->GetTransform().GetPosition();
    const Vec2 s = InputDriver::ScreenOf({at.x, at.y});
    return {s.x + dxPixels, 384};
}

// Body and wheels get the same velocity so the joints have nothing to even out. Rolling right is
// clockwise, hence the minus: at speed 2 a wheel of 40 level units (1/6 world unit) turns at -12
// rad/s, about -688 degrees per second.
void DriveRun::Launch(float speed) const {
    EPCar* car = Car();
    car->_Rigidbody->SetVelocity({speed, 0});
    for (const Ref<Rigidbody2D>& w : car->_Wheels) {
        w->SetVelocity({speed, 0});
        const float r = w->GetComponent<CircleCollider2D>()->radius * w->GetTransform().GetLossyScale().x;  // world units
        w->SetAngularVelocity(-speed / r * kRad2Deg);
    }
}

}  // namespace wr::test
