/*
 * Checks a level against its terrain and turns it into a tree of JSON scene objects. CheckLevel
 * only gathers messages; LevelScene builds without checking, so it expects a source that has
 * passed. LevelScene asks the terrain for the point at a given distance along it and writes
 * positions in level units, under a root object that scales them to world units. The small helpers
 * at the top build the JSON shapes that repeat.
 */
#include "level/LevelScene.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace wr::tools {

namespace {

using Json = nlohmann::ordered_json;

// Side lengths in level units. One number serves as both the column width and the height of each
// crate, so CheckLevel and LevelScene must use the same constants to agree on where a row ends.
constexpr double kCrateSize = 90, kSmallCrateSize = 64;
constexpr double kSpeedBoardWidth = 220;
// The steepest ground still accepted as flat under crates, speed boards and the finish.
constexpr double kFlatSlope = 0.05;
/// How high the top of a speed board stands above the road: a hair, so a wheel on it touches it
/// and no low nose catches its edge.
constexpr double kBoardTop = 1;

// Rounds to two decimals, so 12.3456 becomes 12.35. This keeps long floating point tails out of
// the scene file.
double R(double v) { return std::round(v * 100) / 100; }
Json P(double x, double y, double z = 0) { return Json::array({R(x), R(y), R(z)}); }
Json Ref(const std::string& path) { return Json{{"ref", path}}; }

// The pivot is a fraction of the picture: 0.5, 0 is its bottom middle and 0.5, 0.5 its centre. It
// passes through R as well, so 17/60 is written as 0.28.
Json Renderer(const std::string& atlas, const std::string& sprite, int order, double pivotX, double pivotY) {
    return Json{{"type", "SpriteRenderer"}, {"atlas", atlas},        {"spriteName", sprite},
                {"pixelsPerUnit", 1},       {"sortingOrder", order}, {"pivot", Json::array({R(pivotX), R(pivotY)})}};
}

// Holds only the keys the background layers share. Callers add anchor, factor and the rest with
// update, which overwrites a key that is already there.
Json Layer(const LevelSource& l, const std::string& sprite, int order) {
    return Json{{"type", "ParallaxLayer"},
                {"atlas", l.art},
                {"spriteName", sprite},
                {"sortingLayerName", "Background"},
                {"sortingOrder", order}};
}

// A "star" counts as one whatever its count field says, and a "stars" row counts as its count. One
// star and a row of 5 give 6.
int CountStars(const LevelSource& l) {
    int n = 0;
    for (const PropSource& p : l.props) n += p.kind == "star" ? 1 : p.kind == "stars" ? p.count : 0;
    return n;
}

}  // namespace

// Runs through all the checks and does not stop at the first problem. The result covers this call
// only: messages already in errors stay there and do not make it false.
bool CheckLevel(const LevelSource& l, const Terrain& t, std::vector<std::string>& errors) {
    const size_t before = errors.size();
    auto add = [&](const std::string& what) { errors.push_back(fmt::format("{}: {}", l.file.string(), what)); };
    if (l.start < LevelLayout::kLeadIn) add(fmt::format("\"start\" must be at least {} along the terrain", LevelLayout::kLeadIn));
    if (l.finish <= l.start) add("\"finish\" must come after \"start\"");
    if (l.finish > t.Length() - LevelLayout::kRunOut)
        add(fmt::format("\"finish\" must leave {} of terrain after it (the terrain is {:.0f} long)", LevelLayout::kRunOut,
                        t.Length()));
    if (t.SteepestBetween(l.finish - 200, l.finish + 200) > kFlatSlope) add("the finish must stand on flat ground");
    int crates = 0, stacked = 0, rockets = 0, boards = 0;
    for (size_t i = 0; i < l.props.size(); ++i) {
        const PropSource& p = l.props[i];
        const std::string where = fmt::format("props[{}] ({} at {:.0f}): ", i, p.kind, p.at);
        // How far the prop reaches to the right of `at`. Three columns of normal crates take 3 *
        // 90 = 270, or 192 when small; 5 stars spaced 150 apart take 150 * 4 = 600. A single star
        // or a rocket counts as a point.
        const double width = p.kind == "crates" ? static_cast<double>(p.stack.size()) * (p.small ? kSmallCrateSize : kCrateSize)
                             : p.kind == "speedboard" ? kSpeedBoardWidth
                             : p.kind == "stars"      ? p.spacing * (p.count - 1)
                                                      : 0;
        // The whole prop must keep 300 from both ends. With start 700 and finish 5000, a speed
        // board, 220 wide, may have its left end from 1000 to 4480.
        if (p.at < l.start + 300 || p.at + width > l.finish - 300) add(where + "must stand between the start and the finish");
        // The flat stretch must reach 20 past the prop on both sides, so a slope may not begin
        // right at its edge.
        if ((p.kind == "crates" || p.kind == "speedboard") && t.SteepestBetween(p.at - 20, p.at + width + 20) > kFlatSlope)
            add(where + "must stand on flat ground");
        if ((p.kind == "star" || p.kind == "stars") && p.height < 120) add(where + "floats at least 120 above the ground");
        if (p.kind == "rocket" && (p.height < 50 || p.height > 160)) add(where + "floats 50 to 160 above the ground");
        if (p.kind == "crates") {
            for (int n : p.stack) crates += n;
            // Counts props with at least one column higher than one crate, not the columns
            // themselves. A stack of [2, 1, 3] adds 6 crates but only 1 to stacked.
            stacked += std::count_if(p.stack.begin(), p.stack.end(), [](int n) { return n > 1; }) > 0 ? 1 : 0;
        }
        rockets += p.kind == "rocket";
        boards += p.kind == "speedboard";
    }
    const int stars = CountStars(l);
    // Springboards belong to the terrain, where a ledge piece asks for one, so they are counted
    // here and not in the loop over props.
    const int springs = static_cast<int>(t.SpringboardFeet().size());
    if (stars < 8) add(fmt::format("a level holds at least 8 stars ({} here)", stars));
    if (crates < 6 || stacked < 1)
        add(fmt::format("a level holds at least 6 crates, some stacked ({} here, {} stacks)", crates, stacked));
    if (rockets < 2) add(fmt::format("a level holds at least 2 rockets ({} here)", rockets));
    if (boards < 2) add(fmt::format("a level holds at least 2 speed boards ({} here)", boards));
    if (springs < 2) add(fmt::format("a level holds at least 2 springboards ({} here)", springs));
    for (double foot : t.SpringboardFeet())
        if (foot < l.start + 300 || foot > l.finish - 300)
            add(fmt::format("the springboard at {:.0f} must stand between the start and the finish", foot));
    return errors.size() == before;
}

// Takes start, finish and the `at` of props and decorations as distances along the terrain, not as
// x coordinates; t.At gives the point for each. Nothing is reported from here.
Json LevelScene(const LevelSource& l, const Terrain& t) {
    const double scale = LevelLayout::kWorldPerUnit;
    const GroundPoint start = t.At(l.start);
    const GroundPoint finish = t.At(l.finish);
    const double endX = t.Points().back().x;
    // Half the width of the view in level units. The camera limits below stay 20 further in than
    // this: with the terrain's last point at x 8000, the camera's x runs from 532 to 7468.
    const double halfView = 512;
    // The root carries the scale, so the positions of everything below it can stay in level units.
    Json level = {{"name", "Level"}, {"scale", Json::array({scale, scale, 1})}};
    // The Ref paths are spelled from the names of objects pushed further down: Start, CarPlane,
    // and Camera inside Rig. Renaming one of those means changing its paths here, in both
    // components.
    level["components"] = Json::array({Json{{"type", "MS_Exp"},
                                            {"_ExpType", l.expType},
                                            {"CarPos", Ref("Level/Start")},
                                            {"CarPlane", Ref("Level/CarPlane")},
                                            {"MyCamera", Ref("Level/Rig/Camera")}},
                                       Json{{"type", "EPScene"},
                                            {"CarPos", Ref("Level/Start")},
                                            {"CarPlane", Ref("Level/CarPlane")},
                                            {"MyCamera", Ref("Level/Rig/Camera")}}});
    Json children = Json::array();

    // The camera: a child of a rig raised above the level, so following the vehicle's place keeps
    // the ground low in the view.
    const Json minXY = Json::array({R(halfView + 20), R(t.Lowest() - 200)});
    const Json maxXY = Json::array({R(endX - halfView - 20), R(t.Highest() + 600)});
    // The orthographic size is half the view's height and is multiplied by the scale here, giving
    // 384 / 240 = 1.6 world units. The culling mask has every bit set except the UI layer's, while
    // the event mask has only the vehicle layer's. The position is relative to the rig, which adds
    // kCameraAbove to the height.
    Json camera = {{"name", "Camera"},
                   {"tag", "MainCamera"},
                   {"position", P(std::max(start.at.x, halfView + 20), start.at.y, -10)},
                   {"components", Json::array({Json{{"type", "Camera"},
                                                    {"orthographicSize", LevelLayout::kViewHeight / 2 * scale},
                                                    {"backgroundColor", l.skyColor},
                                                    {"cullingMask", ~(1 << LevelLayout::kUiLayer)}},
                                               Json{{"type", "UICamera"}, {"eventReceiverMask", 1 << LevelLayout::kVehicleLayer}},
                                               Json{{"type", "CameraFollow"}, {"minXAndY", minXY}, {"maxXAndY", maxXY}}})}};
    children.push_back({{"name", "Rig"}, {"position", P(0, LevelLayout::kCameraAbove)}, {"children", Json::array({camera})}});

    // Background, back to front. The skyline layers sink as the camera climbs above the start.
    const double baseY = start.at.y + LevelLayout::kCameraAbove;
    Json sky = Layer(l, l.sky, 0);
    // Opaque and full screen: drawn without blending.
    sky.update({{"anchor", "Fill"}, {"scale", 2}, {"factor", 0.05}, {"material", Json{{"blend", "Opaque"}}}});
    children.push_back({{"name", "Sky"}, {"components", Json::array({sky})}});
    // Clouds are optional. Two layers show the same sprite with different heights, factors,
    // periods and drifts, so the two rows do not move in step.
    if (!l.cloud.empty()) {
        Json cloud = Layer(l, l.cloud, 1);
        cloud.update({{"anchor", "Top"}, {"offsetY", 70}, {"factor", 0.08}, {"period", 1150}, {"drift", -9}});
        Json cloud2 = Layer(l, l.cloud, 1);
        cloud2.update({{"anchor", "Top"},
                       {"offsetY", 190},
                       {"factor", 0.12},
                       {"period", 1700},
                       {"x", 640},
                       {"drift", -6},
                       {"color", "#ffffffcc"}});
        children.push_back({{"name", "Clouds"}, {"components", Json::array({cloud, cloud2})}});
    }
    // The mid layer has larger factors than the far one, and its higher sorting order puts it in
    // front.
    Json far = Layer(l, l.far, 2);
    far.update({{"factor", 0.2}, {"factorY", 0.15}, {"baseY", R(baseY)}});
    Json mid = Layer(l, l.mid, 3);
    mid.update({{"factor", 0.5}, {"factorY", 0.3}, {"baseY", R(baseY)}});
    children.push_back({{"name", "Far"}, {"components", Json::array({far})}});
    children.push_back({{"name", "Mid"}, {"components", Json::array({mid})}});
    if (!l.ceiling.empty()) {
        Json ceiling = Layer(l, l.ceiling, 4);
        ceiling.update({{"anchor", "Top"}, {"factor", 0.5}});
        children.push_back({{"name", "Ceiling"}, {"components", Json::array({ceiling})}});
    }

    // Decorations stand in the ground's top strip, behind it (or in front); hanging ones hang
    // from the top of the view.
    Json decos = Json::array();
    for (size_t i = 0; i < l.decorations.size(); ++i) {
        const DecoSource& d = l.decorations[i];
        const GroundPoint g = t.At(d.at);
        // The index keeps names apart when one sprite is used several times.
        Json o = {{"name", fmt::format("Deco{}_{}", i, d.sprite)}};
        // A hanging decoration takes only its x from the terrain. The Top anchor sets its height,
        // so sink, lift and scale play no part in this branch.
        if (d.hang) {
            o["components"] = Json::array({Json{{"type", "ParallaxLayer"},
                                                {"atlas", l.art},
                                                {"spriteName", d.sprite},
                                                {"anchor", "Top"},
                                                {"tile", false},
                                                {"factor", 1},
                                                {"x", R(g.at.x)},
                                                {"sortingOrder", -15}}});
        } else {
            // These orders lie around the ground mesh's -10: -20 puts the picture behind the
            // ground, -4 in front of it. A child gets one more than its parent, -19 or -3, and so
            // is drawn over it.
            Json r = Renderer(l.art, d.sprite, d.front ? -4 : -20, 0.5, 0);
            if (d.flip) r["flipX"] = true;
            // On a slope the picture sinks until neither of its bottom corners floats.
            const double half = d.width * d.scale / 2;
            const double low = std::min(t.At(d.at - half).at.y, t.At(d.at + half).at.y);
            // Takes the lowest of the middle and both corners. With ground at 90, 100 and 112 and
            // a sink of 10, the picture's bottom goes to y 80 before lift is added.
            o["position"] = P(g.at.x, std::min(g.at.y, low) - d.sink + d.lift);
            o["scale"] = Json::array({d.scale, d.scale, 1});
            o["components"] = Json::array({r});
            if (!d.child.empty()) {
                // Centred on a point of the picture, counted from its bottom middle.
                o["children"] = Json::array(
                    {Json{{"name", d.child},
                          {"position", P(d.childAt.x, d.childAt.y)},
                          {"components",
                           Json::array({Renderer(l.art, d.child, d.front ? -3 : -19, 0.5, 0.5),
                                        Json{{"type", "DriveAnimation"}, {"kind", "spin"}, {"degPerSec", d.childDegPerSec}}})}}});
            }
        }
        decos.push_back(o);
    }
    children.push_back({{"name", "Decorations"}, {"children", decos}});

    // The terrain's line is written once, as the collider's points. The GroundMesh on the same
    // object names only the sprites and has no points of its own.
    Json points = Json::array();
    for (const Vec& p : t.Points()) points.push_back(Json::array({R(p.x), R(p.y)}));
    children.push_back({{"name", "Ground"},
                        {"components", Json::array({Json{{"type", "EdgeCollider2D"}, {"points", points}, {"friction", 1}},
                                                    Json{{"type", "GroundMesh"},
                                                         {"atlas", l.art},
                                                         {"fillSprite", l.fill},
                                                         {"topSprite", l.top},
                                                         {"sortingOrder", -10}}})}});

    // The start: the vehicle drops onto the ground from a little above; the flag stands behind it.
    children.push_back({{"name", "Start"}, {"position", P(start.at.x, start.at.y + 8)}});
    // CheckLevel wants start to be at least 700, so the flag, 260 before it, still stands on
    // terrain.
    const GroundPoint flag = t.At(l.start - 260);
    children.push_back({{"name", "StartMark"},
                        {"position", P(flag.at.x, flag.at.y - 6)},
                        {"components", Json::array({Renderer("level_props", "start_mark", -5, 17.0 / 60, 2.0 / 120)})}});
    // An object with only a name and a layer, there for the CarPlane references above to point at.
    children.push_back({{"name", "CarPlane"}, {"layer", LevelLayout::kVehicleLayer}});

    Json props = Json::array();
    // One counter for every kind of prop, springboards included, so the names never repeat: Star0,
    // Star1, Crate2.
    int n = 0;
    // Leaves out the rotation when it is 0. The counter goes up inside, so an argument computed
    // from n sees the number this prop is about to get.
    auto place = [&](const std::string& name, const std::string& tmpl, double x, double y, double rot = 0) {
        Json o = {{"name", fmt::format("{}{}", name, n++)}, {"template", tmpl}, {"position", P(x, y)}};
        if (rot != 0) o["rotation"] = R(rot);
        props.push_back(o);
    };
    for (const PropSource& p : l.props) {
        if (p.kind == "star" || p.kind == "stars") {
            const int count = p.kind == "star" ? 1 : p.count;
            for (int i = 0; i < count; ++i) {
                const double s = p.at + p.spacing * i;
                // A parabola that is 0 at both ends of the row and 1 in the middle. Five stars get
                // 0, 0.75, 1, 0.75 and 0, so an arc of 80 raises them by 0, 60, 80, 60 and 0. A
                // single star skips the formula, which would divide by zero.
                const double middle = count > 1 ? 1 - std::pow(2.0 * i / (count - 1) - 1, 2) : 0;
                // Each star follows the ground below its own place. The turn passed to place lies
                // between -8 and 8: the first prop gets -8, the next -5.
                const GroundPoint g = t.At(s);
                // A small turn each, so the sparkles of neighbouring stars burst differently.
                place("Star", "Drive/Star", g.at.x, g.at.y + p.height + p.arc * middle, ((n * 37) % 17) - 8);
            }
        } else if (p.kind == "crates") {
            const double size = p.small ? kSmallCrateSize : kCrateSize;
            for (size_t c = 0; c < p.stack.size(); ++c) {
                // `at` is the left edge of the row, so the half step finds a column's centre: at +
                // 45, then at + 135 for normal crates. Each column takes the ground height at its
                // own centre.
                const GroundPoint g = t.At(p.at + size * (static_cast<double>(c) + 0.5));
                // Builds the column from the bottom up. Normal crates have their centres 45.5 and
                // 135.5 above the ground: neighbours are exactly one size apart, and the whole
                // stack starts 0.5 clear of the road.
                for (int k = 0; k < p.stack[c]; ++k)
                    place("Crate", p.small ? "Drive/CrateSmall" : "Drive/Crate", g.at.x, g.at.y + size * (k + 0.5) + 0.5);
            }
        } else if (p.kind == "rocket") {
            const GroundPoint g = t.At(p.at);
            place("Rocket", "Drive/Rocket", g.at.x, g.at.y + p.height);
        } else if (p.kind == "speedboard") {
            // `at` is the board's left end, as in CheckLevel, so half the width is added to reach
            // the middle.
            const GroundPoint g = t.At(p.at + kSpeedBoardWidth / 2);
            place("SpeedBoard", "Drive/SpeedBoard", g.at.x, g.at.y + kBoardTop);
        }
    }
    // Springboards are placed from the terrain's list but go through the same place call, so they
    // land among the props and share the numbering.
    for (double foot : t.SpringboardFeet()) {
        const GroundPoint g = t.At(foot + 2);
        place("SpringBoard", "Drive/SpringBoard", g.at.x, g.at.y);
    }
    children.push_back({{"name", "Props"}, {"children", props}});

    // The finish: an arch over the road, a flag beside it, the confetti over the road.
    Json finishObj = {{"name", "Finish"},
                      {"template", "Drive/Finish"},
                      {"position", P(finish.at.x, finish.at.y)},
                      {"components", Json::array({Json{{"type", "Target"}, {"_LevelName", l.scene}}})}};
    children.push_back(finishObj);
    // Assigning copies the array, so this has to come after the last push_back; a child added
    // later would not reach the level.
    level["children"] = children;

    // The UI: the way back to the vehicle row in the top left corner, and the back key that asks first.
    Json uiRoot = {{"name", "UI Root"}, {"template", "Drive/LevelUI"}};
    Json gestures = {{"name", "GestureInput"}, {"components", Json::array({Json{{"type", "GestureController"}}})}};
    return Json{{"objects", Json::array({level, uiRoot, gestures})}};
}

}  // namespace wr::tools
