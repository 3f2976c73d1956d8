#pragma once
// The driven form's physics, added to the pictures of the driven asset (run_<name>): the body's
// rigid body with its collider polygons, each wheel a rigid body with a circle collider on a sprung
// wheel joint, the centre-of-mass marker, the exhaust smoke, the body animations and the rocket
// flame, all tagged "Player" on the vehicle layer.
//
// Units (docs/physics.md): the asset is written in level units, the design units of a level whose
// root is scaled 1/240 world units each; the art is drawn at kZoom level units per SVG unit, and a
// wheel's own units are kWheelUnit level units, which sets how fast a drive value rolls it.
#include "vehicle/VehiclePictures.h"
#include "vehicle/VehicleSource.h"

#include <nlohmann/json.hpp>

namespace wr::tools {

struct DriveScale {
    /// Level units per SVG unit: how big the vehicle is in a level.
    static constexpr double kZoom = 0.5;
    /// Level units per unit of a wheel's own transform. The drive sets a wheel turning at
    /// Speed / radius degrees per second, radius in these units, so its rim moves at
    /// Speed * pi / 180 of them per second whatever its size: 60000 gives 785 level units a second.
    static constexpr double kWheelUnit = 0.75;
    /// Defaults of the tuning keys of "drive".
    static constexpr double kBodyMass = 1100;
    /// A wheel weighs as much as the body: a speed board and a rocket push body and wheels with the
    /// same force, which then moves them alike instead of shoving the wheels out from under the
    /// body (which flips it). The weight low in the wheels also keeps the vehicle upright.
    static constexpr double kWheelMassShare = 1.0;
    static constexpr double kTyreFriction = 1.0;
    static constexpr double kBodyFriction = 0.4;
    /// Damps the body's turning, so a vehicle in the air lands on its wheels.
    static constexpr double kBodyAngularDrag = 2.0;
    /// The object layer of every part of the vehicle: the level camera's taps reach only it.
    static constexpr int kLayer = 8;
    /// The body's drawing order: above the flame (0), below the wheels and moving parts (11 to 59).
    static constexpr int kBodyOrder = 10;
    /// The shared atlas of the level props: the flame frames and the smoke puff.
    static constexpr const char* kPropsAtlas = "level_props";
};

/// Rewrites the driven asset made by the picture step (Body, Wheel<i>, Anim_<group>,
/// Extra_<group>) into the driven form: exact places in level units, and the physics and effects.
void AddDrivePhysics(const VehicleSource& v, const VehiclePictures& pics, nlohmann::ordered_json& driven);

}  // namespace wr::tools
