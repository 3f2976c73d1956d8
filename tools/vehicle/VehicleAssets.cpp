/*
 * Writes the finished files of one vehicle: two atlases, a workshop asset, a driven asset and a
 * thumbnail. WorkshopAsset and DrivenAsset build the JSON trees from the source and the placed
 * pictures, and AddDrivePhysics then completes the driven one. Sprite names tie the trees to the
 * atlases, so a name must be formed alike in both. WriteVehicleAssets sets the order: copies for
 * the driven atlas, then the trees, then the pictures themselves move into the workshop atlas. It
 * stops at the first failure, and files written before that stay.
 */
#include "vehicle/VehicleAssets.h"

#include "vehicle/DrivenForm.h"

#include "atlas/SheetWriter.h"
#include "common/Files.h"

#include <SDL_image.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace wr::tools {

// Used for the atlas entry as well as for PartName in the workshop asset, which keeps the two
// equal.
std::string PartSprite(const PartSource& p) { return "part_" + p.group; }
std::string OutlineSprite(const PartSource& p) { return "outline_" + p.group; }

namespace {

/// Design units per world unit in the workshop's UI (768 units are 2 world units).
constexpr double kUnitsPerWorld = 384;

// Two decimals: 123.456 becomes 123.46.
double Round(double v) { return std::round(v * 100) / 100; }
Json Vec(double x, double y) { return Json::array({Round(x), Round(y), 0}); }

// A deep copy with pixels of its own. SDL takes a non-const pointer, hence the cast. Running out
// of memory gives null, which WriteVehicleAssets checks for the whole list.
SurfacePtr Copy(const SDL_Surface* s) { return SurfacePtr(SDL_DuplicateSurface(const_cast<SDL_Surface*>(s))); }

/// Packs named pictures into one atlas and writes it under outDir/Atlases.
bool WriteAtlasOf(const std::string& name, std::vector<std::pair<std::string, SurfacePtr>> sprites, const fs::path& outDir,
                  std::string& error) {
    AtlasSource source;
    source.name = name;
    // Sorting by name makes the atlas independent of the order in which the pictures were
    // gathered.
    std::sort(sprites.begin(), sprites.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<SurfacePtr> images;
    for (auto& [spriteName, image] : sprites) {
        // Entry n of source.sprites describes images[n], so both must be filled in the same pass.
        source.sprites.push_back({spriteName, {}, 1.0, {}});
        images.push_back(std::move(image));
    }
    Sheet sheet;
    return BuildSheet(images, sheet, error) && WriteAtlas(source, sheet, outDir / "Atlases", error);
}

// Works like the driven form's Place but without its zoom: one unit here is one SVG unit. In a
// drawing 800 wide, x 600 gives 200.
class Layout {
public:
    explicit Layout(const VehicleSource& v) : m_v(v) {}
    /// A point of the art in the vehicle's own units: origin at the middle of its ground line, y up.
    double X(double svgX) const { return svgX - m_v.width * 0.5; }
    // A point on the ground line gives 0, and points drawn higher give larger values because SVG y
    // grows downwards.
    double Y(double svgY) const { return (m_v.height - WorkshopLayout::kGroundInset) - svgY; }

private:
    const VehicleSource& m_v;
};

Json Sprite(const std::string& atlas, const std::string& sprite, int w, int h, int depth) {
    return Json{{"type", "UISprite"}, {"atlas", atlas}, {"spriteName", sprite}, {"width", w}, {"height", h}, {"depth", depth}};
}

// Builds the root with three children in fixed order: Pillars, Car, Conveyor. WriteVehicleAssets
// reaches the part names through these positions, so a change of order must be made there too.
Json WorkshopAsset(const VehicleSource& v, const VehiclePictures& pics) {
    const Layout at(v);
    const Placed& body = pics.body;
    // The outlines and stars are children of Body, so their places are taken relative to its
    // centre: with the body at x 100, a shadow at x 250 is written as 150.
    const double bodyX = at.X(body.cx()), bodyY = at.Y(body.cy());

    Json outlines = Json::array();
    for (const PartSource& p : v.parts) {
        // Shadows and part pictures are both indexed by part id.
        const Placed& s = pics.shadows[static_cast<size_t>(p.id)];
        Json shadow = {{"type", "PartShadow"},
                       {"PartId", p.id},
                       {"IsWheel", p.flags.IsWheel},
                       {"WheelRotation", p.flags.WheelRotation},
                       {"SimilarCover", p.flags.SimilarCover}};
        // Sparks come smaller on small parts.
        const double sparks = std::max(s.w(), s.h()) < 100 ? 0.7 : 1.0;
        // The weld node is a child of its outline and so sits at the outline's centre. The longer
        // side decides its size: a shadow of 80 by 99 gets 0.7, one of 80 by 100 gets 1.
        Json weld = {
            {"name", "Weld"},
            {"scale", Json::array({sparks, sparks, 1})},
            {"components", Json::array({Sprite(kEffectsAtlas, "name01", 140, 140, 0), Json{{"type", "WeldjointEffect"}}})}};
        // The node is named by id but its sprite by group. Depth 6 sets the outline apart from the
        // body at 5, the pillar bases at 3 and the pillars at 2.
        outlines.push_back({{"name", fmt::format("Outline{}", p.id)},
                            {"position", Vec(at.X(s.cx()) - bodyX, at.Y(s.cy()) - bodyY)},
                            {"components", Json::array({Sprite(v.name, OutlineSprite(p), s.w(), s.h(), 6), shadow})},
                            {"children", Json::array({weld})}});
    }
    // Stars join the same list after the outlines, so the first children of Body are the outlines
    // in the order of v.parts.
    for (const Point& star : v.flashStars) {
        // At scale 2 the random star sizes come out about 27, 54 or 90 units across.
        outlines.push_back(
            {{"name", "FlashStar"},
             {"position", Vec(at.X(star.x) - bodyX, at.Y(star.y) - bodyY)},
             {"scale", Json::array({2, 2, 1})},
             {"components", Json::array({Sprite(kEffectsAtlas, "flash_star", 90, 90, 400), Json{{"type", "FlashStar"}}})}});
    }

    // Both lists follow the order of v.parts, while PartName is later looked up by id, so the
    // parts are expected in id order.
    Json paths = Json::array(), partNames = Json::array();
    for (const PartSource& p : v.parts) {
        paths.push_back(p.depth);
        partNames.push_back(PartSprite(p));
    }
    Json car = {
        {"name", "Car"},
        {"position", Vec(v.birthPos.x, WorkshopLayout::kFloorY + v.birthPos.y)},
        {"components", Json::array({Json{{"type", "CarDown"},
                                         {"birthPos", Vec(v.birthPos.x, WorkshopLayout::kFloorY + v.birthPos.y)},
                                         {"downMoveValue", static_cast<int>(VehicleLimits::kHangHeight)}}})},
        {"children",
         Json::array({Json{{"name", "Body"},
                           {"position", Vec(bodyX, bodyY)},
                           {"components", Json::array({Sprite(v.name, kBodySprite, body.w(), body.h(), 5),
                                                       Json{{"type", "Car"}, {"paths", paths}, {"arrayNumber", v.arrayNumber}}})},
                           {"children", outlines}}})}};

    // The pillars stand between the outermost wheels, under the chassis.
    double left = -v.width * 0.3, right = v.width * 0.3;
    // The first wheel replaces both preset bounds, and later ones widen them. Without the flag the
    // presets of 0.3 of the width would count as wheels; they serve a vehicle that has no wheel
    // part.
    bool anyWheel = false;
    for (const PartSource& p : v.parts) {
        if (!p.flags.IsWheel) continue;
        const double x = at.X(pics.parts[static_cast<size_t>(p.id)].cx());
        left = anyWheel ? std::min(left, x) : x;
        right = anyWheel ? std::max(right, x) : x;
        anyWheel = true;
    }
    // The pillars stand at 30 and 70 percent of the span. Wheels at -200 and 250 give a span of
    // 450 and pillars at -65 and 115.
    const double span = right - left;
    Json pillars = Json::array();
    for (const auto& [name, x] : {std::pair<const char*, double>{"Left", left + span * 0.3}, {"Right", left + span * 0.7}}) {
        Json sprite = Sprite(kEffectsAtlas, "pillar", WorkshopLayout::kPillarWidth, WorkshopLayout::kPillarHeight, 2);
        sprite["pivot"] = "Top";
        sprite["spriteType"] = "Filled";
        sprite["fillDirection"] = "Vertical";
        sprite["invert"] = true;  // a smaller fill keeps the pad and cuts the shaft from the bottom
        // Pillars hang under the root and not under Car, so birthPos.x is added to bring them
        // below the vehicle. With the pivot at the top, the position is the pillar's upper edge.
        pillars.push_back({{"name", std::string("Pillar") + name},
                           {"position", Vec(v.birthPos.x + x, WorkshopLayout::kPillarTopY)},
                           {"components", Json::array({sprite, Json{{"type", "PillarDown"}}})}});
        // The base shares its pillar's x but has no PillarDown component.
        pillars.push_back({{"name", std::string("Slot") + name},
                           {"position", Vec(v.birthPos.x + x, WorkshopLayout::kPillarBaseY)},
                           {"components", Json::array({Sprite(kEffectsAtlas, "pillar_base", WorkshopLayout::kPillarBaseWidth,
                                                              WorkshopLayout::kPillarBaseHeight, 3)})}});
    }

    // The names in PartName are sprites of the atlas called v.name, the one that receives the part
    // pictures.
    Json spawner = {
        {"name", "Parts"},
        {"position", Vec(WorkshopLayout::kSpawnerX, 0)},
        {"components",
         Json::array(
             {Json{{"type", "CarPartManage"}, {"carPart", "Workshop/CarPart"}, {"atlas", v.name}, {"PartName", partNames}},
              Json{{"type", "jianju"}}})}};
    return {
        {"name", v.name},
        {"components", Json::array()},
        {"children",
         Json::array(
             {Json{{"name", "Pillars"}, {"children", pillars}}, car,
              Json{{"name", "Conveyor"}, {"position", Vec(0, WorkshopLayout::kBeltY)}, {"children", Json::array({spawner})}}})}};
}

/// The driven vehicle's pictures as world sprites; its physics comes from the driving work.
Json DrivenAsset(const VehicleSource& v, const VehiclePictures& pics, const std::string& atlas) {
    // The node names made here are what AddDrivePhysics searches for: Body, Wheel with its index,
    // Anim_ and Extra_ with the group. A renamed node would be passed over there.
    const Layout at(v);
    // Places are rounded to 0.01 world units, or 3.84 design units. That is coarse, but
    // AddDrivePhysics writes exact places in level units over them.
    auto placeAt = [&](const Placed& p) { return Vec(at.X(p.cx()) / kUnitsPerWorld, at.Y(p.cy()) / kUnitsPerWorld); };
    auto spriteOf = [&](const std::string& sprite, int order) {
        return Json{{"type", "SpriteRenderer"},
                    {"atlas", atlas},
                    {"spriteName", sprite},
                    {"pixelsPerUnit", kUnitsPerWorld},
                    {"sortingOrder", order}};
    };
    Json children = Json::array(
        {Json{{"name", "Body"}, {"position", placeAt(pics.driveBody)}, {"components", Json::array({spriteOf("body", 0)})}}});
    // The index in the name is that of the source's wheel list. A group that no part has makes no
    // node, and AddDrivePhysics skips that index.
    for (size_t i = 0; i < v.drive.wheels.size(); ++i) {
        for (const PartSource& p : v.parts) {
            if (p.group != v.drive.wheels[i].group) continue;
            children.push_back({{"name", fmt::format("Wheel{}", i)},
                                {"position", placeAt(pics.parts[static_cast<size_t>(p.id)])},
                                {"components", Json::array({spriteOf("wheel_" + p.group, p.depth)})}});
        }
    }
    // An animation of an extra matches no part and adds nothing here; its node comes from the loop
    // over the extras.
    for (const DriveAnimation& a : v.drive.animations) {
        for (const PartSource& p : v.parts)
            if (p.group == a.group)
                children.push_back({{"name", "Anim_" + p.group},
                                    {"position", placeAt(pics.parts[static_cast<size_t>(p.id)])},
                                    {"components", Json::array({spriteOf("anim_" + p.group, p.depth)})}});
    }
    // pics.extras runs parallel to the source's extras, so the index serves both.
    for (size_t i = 0; i < v.drive.extras.size(); ++i) {
        const DriveExtra& x = v.drive.extras[i];
        children.push_back({{"name", "Extra_" + x.group},
                            {"position", placeAt(pics.extras[i])},
                            {"components", Json::array({spriteOf("extra_" + x.group, x.depth)})}});
    }
    return {{"name", "run_" + v.name}, {"components", Json::array()}, {"children", children}};
}

}  // namespace

// Takes the images of the parts, the shadows and the workshop body out of pics, so the caller
// cannot use those afterwards.
bool WriteVehicleAssets(const VehicleSource& v, VehiclePictures& pics, const fs::path& outDir, std::vector<std::string>& errors) {
    // Returns false so that a failing step can report and leave in one statement.
    auto fail = [&](const std::string& what) {
        errors.push_back(fmt::format("{}: {}", v.name, what));
        return false;
    };
    std::string error;

    // The driven form's atlas takes copies first: the workshop atlas takes the pictures themselves.
    std::vector<std::pair<std::string, SurfacePtr>> run;
    // This is the body picture of the driven form; the workshop atlas takes pics.body instead.
    run.emplace_back("body", Copy(pics.driveBody.image.get()));
    run.emplace_back("assembled", Copy(pics.assembled.image.get()));
    for (const DriveWheel& w : v.drive.wheels)
        for (const PartSource& p : v.parts)
            if (p.group == w.group) run.emplace_back("wheel_" + p.group, Copy(pics.parts[static_cast<size_t>(p.id)].image.get()));
    for (const DriveAnimation& a : v.drive.animations)
        for (const PartSource& p : v.parts)
            if (p.group == a.group) run.emplace_back("anim_" + p.group, Copy(pics.parts[static_cast<size_t>(p.id)].image.get()));
    for (size_t i = 0; i < v.drive.extras.size(); ++i)
        run.emplace_back("extra_" + v.drive.extras[i].group, Copy(pics.extras[i].image.get()));
    for (auto& [name, image] : run)
        if (!image) return fail("out of memory copying pictures");

    const Json workshop = WorkshopAsset(v, pics);
    Json driven = DrivenAsset(v, pics, "run_" + v.name);
    // The driven tree is changed in place, so it has to be complete with its nodes before this
    // call.
    AddDrivePhysics(v, pics, driven);

    std::vector<std::pair<std::string, SurfacePtr>> sprites;
    for (const PartSource& p : v.parts) {
        sprites.emplace_back(PartSprite(p), std::move(pics.parts[static_cast<size_t>(p.id)].image));
        sprites.emplace_back(OutlineSprite(p), std::move(pics.shadows[static_cast<size_t>(p.id)].image));
    }
    sprites.emplace_back(kBodySprite, std::move(pics.body.image));
    // The written asset must name a picture for every id.
    const Json& partNames = workshop["children"][2]["children"][0]["components"][0]["PartName"];
    for (const PartSource& p : v.parts) {
        // The size is tested first because reading a const JSON array past its end is undefined.
        const bool covered = static_cast<size_t>(p.id) < partNames.size() &&
                             std::any_of(sprites.begin(), sprites.end(),
                                         [&](const auto& s) { return s.first == partNames[static_cast<size_t>(p.id)]; });
        if (!covered) return fail(fmt::format("part {} \"{}\": PartName does not cover the id", p.id, p.group));
    }

    // Moving the list hands the surfaces over, so the check of the names has to come before this
    // line.
    if (!WriteAtlasOf(v.name, std::move(sprites), outDir, error)) return fail(error);
    if (!WriteAtlasOf("run_" + v.name, std::move(run), outDir, error)) return fail(error);
    if (!WriteFileAtomic(outDir / "Vehicles" / (v.name + ".prefab.json"), workshop.dump(1) + "\n", error)) return fail(error);
    if (!WriteFileAtomic(outDir / "Vehicles" / ("run_" + v.name + ".prefab.json"), driven.dump(1) + "\n", error))
        return fail(error);

    const fs::path thumb = outDir / "Thumbs" / (v.name + ".png");
    // The folder must exist first, since SDL creates none when saving.
    if (!MakeParent(thumb, error)) return fail(error);
    // SDL writes the PNG itself, so the text writer used above does not fit. Saving beside the
    // target and then committing keeps a half-written picture from appearing under the final name.
    const fs::path temp = TempSibling(thumb);
    if (IMG_SavePNG(pics.thumbnail.get(), temp.c_str()) != 0) return fail(fmt::format("{}: {}", thumb.string(), IMG_GetError()));
    if (!Commit(temp, thumb, error)) return fail(error);
    return true;
}

}  // namespace wr::tools
