#pragma once
// The driving level's scene manager: starts the level music, loads the driven form of the chosen
// vehicle ("run_" + its asset name, from the bundle of the same name), puts it on the start mark,
// hands it to the camera and fades the screen in.
//
// A vehicle that cannot be loaded or has no EPCar still leaves the level faded in, with the error
// logged, so the way back out works.

#include "engine/render/Camera.h"
#include "engine/routine/Routine.h"
#include "game/app/App.h"
#include "game/drive/DriveTypes.h"

#include <string>

namespace wr {

class EPCar;

class MS_Exp : public MgrScene {
    WR_COMPONENT(MS_Exp, MgrScene)
public:
    MS_Exp();

    /// The driven vehicle, once created; the finish reaches it here.
    Ref<EPCar> _EPCar;
    ExpType _ExpType = ExpType::City;
    /// The start mark.
    Ref<SceneObject> CarPos;
    /// Where the vehicle is created.
    Ref<SceneObject> CarPlane;
    /// The level camera, which carries the CameraFollow.
    Ref<Camera> MyCamera;

    /// The music of a level kind; empty for a value outside the four kinds.
    static std::string MusicOf(ExpType type);
    /// The music of a level scene name; empty for any other name.
    static std::string MusicOfScene(const std::string& sceneName);

    /// The level's manager, when the current scene manager is one.
    static MS_Exp* Current();

    void Start() override;

    /// The vehicle object made from the asset (null until it arrived, or when it could not be made).
    SceneObject* GetVehicle() const { return m_vehicle.Get(); }
    /// True once the level has been faded in (with or without a vehicle).
    bool IsReady() const { return m_ready; }

private:
    Routine Begin();
    void Place(SceneObject* vehicle);
    Ref<SceneObject> m_vehicle;
    bool m_ready = false;
};

}  // namespace wr
