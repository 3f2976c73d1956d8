/*
 * Turns the picture-only asset of a driven vehicle into one with physics and effects, editing the
 * JSON tree in place. AddDrivePhysics finds the nodes by name, gives them exact places in level
 * units through Place, and adds bodies, colliders and animations to them. References to the wheels
 * and animated nodes are gathered on the way, and go to the root's EPCar at the end together with
 * the wheel joints. Pointers from FindChild lead into the children array, so new children are
 * appended after the last use of such a pointer.
 */
#include "vehicle/DrivenForm.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

namespace wr::tools {

namespace {

using Json = nlohmann::ordered_json;

// Halves round away from zero: 0.0625 is written as 0.063.
double Round3(double v) { return std::round(v * 1000) / 1000; }
Json Vec(double x, double y) { return Json::array({Round3(x), Round3(y), 0}); }
Json Scale(double s) { return Json::array({s, s, 1}); }
Json Ref(const std::string& path) { return Json{{"ref", path}}; }

/// Places in the vehicle's own level units: origin at the middle of its ground line, y up.
class Place {
public:
    explicit Place(const VehicleSource& v) : m_v(v) {}
    // In a drawing 800 wide, x 600 lies 200 right of the middle and lands at 100 level units.
    double X(double svgX) const { return (svgX - m_v.width * 0.5) * DriveScale::kZoom; }
    // SVG y grows downwards, hence the subtraction. The ground line runs 8 SVG units above the
    // drawing's bottom edge: at height 400, y 392 gives 0 and y 192 gives 100.
    double Y(double svgY) const { return (m_v.height - 8 - svgY) * DriveScale::kZoom; }
    Json At(double svgX, double svgY) const { return Vec(X(svgX), Y(svgY)); }

private:
    // Held by reference, so the source must outlive the Place.
    const VehicleSource& m_v;
};

// The first child of that name wins. Null lets the caller pass over a node that the picture step
// did not make.
Json* FindChild(Json& parent, const std::string& name) {
    for (Json& c : parent["children"])
        if (c.value("name", "") == name) return &c;
    return nullptr;
}

/// The picture step's sprite renderer of a node.
Json* Picture(Json& node) {
    for (Json& c : node["components"])
        if (c.value("type", "") == "SpriteRenderer") return &c;
    return nullptr;
}

void Tag(Json& node) {
    node["tag"] = "Player";
    node["layer"] = DriveScale::kLayer;
}

// The wheel's own suspension wins as a whole, then the vehicle's, then the defaults of the type;
// single fields are not mixed between them. The angle of 90 sets the spring upright.
Json SuspensionOf(const VehicleSource& v, const DriveWheel& w) {
    const Suspension s = w.suspension ? *w.suspension : v.drive.suspension ? *v.drive.suspension : Suspension{};
    return Json{{"frequency", s.frequencyHz}, {"dampingRatio", s.dampingRatio}, {"angle", 90}};
}

// Null tells AddDrivePhysics that the group is no part, so an animation of that name may belong to
// an extra.
const PartSource* PartOfGroup(const VehicleSource& v, const std::string& group) {
    for (const PartSource& p : v.parts)
        if (p.group == group) return &p;
    return nullptr;
}

Json Smoke() {
    return Json{{"type", "ParticleSystem"},
                {"atlas", DriveScale::kPropsAtlas},
                {"spriteName", "smoke_particle"},
                {"sortingOrder", 5},
                {"startLifetime", 0.8},
                {"startSpeed", 0.25},
                {"startSize", 0},
                {"startSizeRandom", 0.25},
                {"startRotationRange", 180},
                {"angularVelocityDeg", 40},
                {"emissionRate", 0},
                {"shapeAngleDeg", 12},
                {"endSizeScale", 1.5},
                {"fadeOut", true},
                {"maxParticles", 60},
                {"simulationSpace", "World"}};
}

Json Flame() {
    // The flame points backwards; its base tucks under the body, behind it. Like every prop it
    // is drawn at its natural size in level units.
    return Json{
        {"name", "Flame"},
        {"components",
         Json::array({Json{{"type", "UISprite"},
                           {"atlas", DriveScale::kPropsAtlas},
                           {"spriteName", "flame_0"},
                           {"width", 160},
                           {"height", 80},
                           {"pivot", "Right"},
                           {"depth", 1}},
                      Json{{"type", "Animator"}, {"states", Json::array({Json{{"name", "Burn"}, {"clip", "Drive/Flame"}}})}},
                      Json{{"type", "HEffectItem"}}})}};
}

// Writes the fields that belong to the kind. A kind other than spin, swing or flash gets its type
// and kind alone.
Json AnimationComponent(const DriveAnimation& a) {
    Json c = {{"type", "DriveAnimation"}, {"kind", a.kind}};
    if (a.kind == "spin") c["degPerSec"] = a.degPerSec;
    if (a.kind == "swing") {
        c["fromDeg"] = a.fromDeg;
        c["toDeg"] = a.toDeg;
        c["seconds"] = a.seconds;
    }
    if (a.kind == "flash") {
        c["seconds"] = a.seconds;
        c["phase"] = a.phase;
    }
    return c;
}

/// Moves a node's picture onto a child "Picture", so that the node itself can turn about `pivot`
/// (SVG units) or blink.
void Animate(Json& node, const Place& at, const Placed& picture, Point pivot, const DriveAnimation& a) {
    // The offset stays in SVG units because the node's own scale zooms it. A picture centred at
    // (120, 80) with its pivot at (100, 100) sits at (20, 20), right of and above the pivot.
    Json pictureNode = {{"name", "Picture"}, {"position", Vec(picture.cx() - pivot.x, pivot.y - picture.cy())}};
    Json components = Json::array();
    // The renderer has to be copied out before the node's components are replaced below.
    for (Json& c : node["components"])
        if (c.value("type", "") == "SpriteRenderer") {
            // One pixel per unit, since the parent's scale does the sizing: 200 pixels cover 100
            // level units.
            c["pixelsPerUnit"] = 1;
            components.push_back(c);
        }
    pictureNode["components"] = components;
    Tag(pictureNode);
    node["position"] = at.At(pivot.x, pivot.y);
    node["scale"] = Scale(DriveScale::kZoom);
    node["components"] = Json::array({Json{{"type", "Animator"}}, AnimationComponent(a)});
    node["children"] = Json::array({pictureNode});
    Tag(node);
}

}  // namespace

void AddDrivePhysics(const VehicleSource& v, const VehiclePictures& pics, Json& driven) {
    const Place at(v);
    const DriveSource& d = v.drive;
    const double bodyMass = d.mass.value_or(DriveScale::kBodyMass);
    // The share applies to the mass in use, not to the default: a source mass of 1500 gives wheels
    // of 1500 as well.
    const double wheelMass = bodyMass * DriveScale::kWheelMassShare;
    const double tyreFriction = d.friction.value_or(DriveScale::kTyreFriction);
    Json animators = Json::array();

    if (Json* body = FindChild(driven, "Body")) {
        const Placed& p = pics.driveBody;
        (*body)["position"] = at.At(p.cx(), p.cy());
        (*body)["scale"] = Scale(DriveScale::kZoom);
        if (Json* r = Picture(*body)) {
            (*r)["pixelsPerUnit"] = 1;
            (*r)["sortingOrder"] = DriveScale::kBodyOrder;
        }
        // Collider points count from the picture's centre with y turned up, and stay in SVG units
        // because the body's scale zooms them along with the picture. With the centre at (400,
        // 200), the point (450, 260) becomes (50, -60).
        for (const std::vector<Point>& polygon : d.body) {
            Json points = Json::array();
            for (const Point& q : polygon) points.push_back(Json::array({Round3(q.x - p.cx()), Round3(p.cy() - q.y)}));
            (*body)["components"].push_back(
                Json{{"type", "PolygonCollider2D"}, {"points", points}, {"friction", DriveScale::kBodyFriction}});
        }
        Tag(*body);
    }

    Json wheels = Json::array(), joints = Json::array();
    for (size_t i = 0; i < d.wheels.size(); ++i) {
        const std::string name = fmt::format("Wheel{}", i);
        const PartSource* part = PartOfGroup(v, d.wheels[i].group);
        Json* node = FindChild(driven, name);
        // A skipped wheel leaves the other names alone, as the name follows the index in the
        // source. Wheels and joints are appended together further down, so the two lists stay in
        // step.
        if (!part || !node) continue;
        // A part's id is its index into the pictures.
        const Placed& p = pics.parts[static_cast<size_t>(part->id)];
        // A wheel's scale is kWheelUnit instead of kZoom, so pixels must be converted: 0.5 / 0.75
        // is about 0.667. A picture 90 pixels wide then has a radius of 30 wheel units, which is
        // 22.5 level units, half of the 45 that the picture covers at kZoom.
        const double unitsPerPixel = DriveScale::kZoom / DriveScale::kWheelUnit;
        (*node)["position"] = at.At(p.cx(), p.cy());
        (*node)["scale"] = Scale(DriveScale::kWheelUnit);
        if (Json* r = Picture(*node)) (*r)["pixelsPerUnit"] = 1 / unitsPerPixel;
        (*node)["components"].push_back(Json{{"type", "Rigidbody2D"}, {"mass", wheelMass}, {"collisionDetection", "Continuous"}});
        (*node)["components"].push_back(
            Json{{"type", "CircleCollider2D"}, {"radius", Round3(p.w() * 0.5 * unitsPerPixel)}, {"friction", tyreFriction}});
        Tag(*node);
        wheels.push_back(Ref(name));
        // The joint sits on the unscaled root, so its anchor is the wheel's centre in level units.
        joints.push_back(Json{{"type", "WheelJoint2D"},
                              {"connectedBody", Ref(name)},
                              {"anchor", Json::array({Round3(at.X(p.cx())), Round3(at.Y(p.cy()))})},
                              {"suspension", SuspensionOf(v, d.wheels[i])}});
    }

    for (const DriveAnimation& a : d.animations) {
        // Parts are looked up before extras, so a group name found among the parts is not searched
        // for in the extras.
        if (const PartSource* part = PartOfGroup(v, a.group)) {
            if (Json* node = FindChild(driven, "Anim_" + a.group)) {
                Animate(*node, at, pics.parts[static_cast<size_t>(part->id)], a.pivot, a);
                animators.push_back(Ref("Anim_" + a.group));
            }
            continue;
        }
        for (size_t i = 0; i < d.extras.size(); ++i) {
            if (d.extras[i].group != a.group) continue;
            Json* node = FindChild(driven, "Extra_" + a.group);
            if (!node) continue;
            // A light blinks where it is drawn.
            const Placed& p = pics.extras[i];
            // With the pivot at the picture's centre, the child picture ends up at offset (0, 0).
            Animate(*node, at, p, Point{p.cx(), p.cy()}, a);
            animators.push_back(Ref("Extra_" + a.group));
        }
    }
    // Pictures that do not move are drawn at art scale too.
    for (Json& c : driven["children"]) {
        const std::string name = c.value("name", "");
        // Animate gave the blinking extras a child picture, their place and their scale, so the
        // children key marks them as done.
        if (name.rfind("Extra_", 0) != 0 || c.contains("children")) continue;
        for (size_t i = 0; i < d.extras.size(); ++i)
            if ("Extra_" + d.extras[i].group == name) c["position"] = at.At(pics.extras[i].cx(), pics.extras[i].cy());
        c["scale"] = Scale(DriveScale::kZoom);
        if (Json* r = Picture(c)) (*r)["pixelsPerUnit"] = 1;
        Tag(c);
    }

    Json gcenter = {{"name", "GCenter"}, {"position", at.At(d.centerOfMass.x, d.centerOfMass.y)}};
    Json smoke = {{"name", "Smoke"}, {"position", at.At(d.smoke.x, d.smoke.y)}, {"components", Json::array({Smoke()})}};
    Json flame = Flame();
    // The flame picture's base point sits 8 units inside its right edge.
    flame["position"] = Vec(at.X(d.flame.x) + 8, at.Y(d.flame.y));
    for (Json* extra : {&gcenter, &smoke, &flame}) {
        Tag(*extra);
        driven["children"].push_back(*extra);
    }

    Json components = Json::array({Json{{"type", "Rigidbody2D"},
                                        {"mass", bodyMass},
                                        {"angularDrag", DriveScale::kBodyAngularDrag},
                                        {"collisionDetection", "Continuous"}},
                                   Json{{"type", "EPCar"},
                                        {"_Wheels", wheels},
                                        {"_GCenter", Ref("GCenter")},
                                        {"_Body", Ref("Body")},
                                        {"_Smoke", Ref("Smoke")},
                                        {"_BAnims", animators}}});
    // The joints follow the root's own rigid body, the one they tie the wheels to.
    for (Json& j : joints) components.push_back(j);
    driven["components"] = components;
    Tag(driven);
}

}  // namespace wr::tools
