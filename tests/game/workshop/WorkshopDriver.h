#pragma once
// The workshop scene opened headless for one vehicle, and a finger that fits its parts the way a
// child would: press a part on the belt, drag it onto an outline that takes it, lift.

#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UICamera.h"
#include "game/app/GameMain.h"
#include "game/workshop/AssembleView.h"
#include "game/workshop/Car.h"
#include "game/workshop/Part.h"
#include "game/workshop/PartShadow.h"
#include "tests/support/Harness.h"
#include "tests/support/InputDriver.h"

#include <algorithm>
#include <string>
#include <vector>

namespace wr::test {

inline HarnessConfig WorkshopConfig(int car, int width = 1024, int height = 768) {
    HarnessConfig cfg;
    cfg.width = width;
    cfg.height = height;
    cfg.sets = {{"MgrData.CurrentCar", std::to_string(car)}, {"_ExportModel", "Debug"}};
    return cfg;
}

inline Vec2 ScreenOf(const SceneObject* o) { return InputDriver::ScreenOf(o->GetTransform().GetPosition().GetXY()); }

/// Parts of the current step resting on the belt, the conveyor stopped.
inline std::vector<Part*> PartsOnBelt() {
    std::vector<Part*> out;
    if (!Car::theCar || AssembleView::bRun) return out;
    for (const Ref<Part>& r : Car::theCar->Parts)
        if (Part* p = r.Get(); p && p->State == PartState::PartState_Conveyor) out.push_back(p);
    return out;
}

inline bool BeltReady() { return !PartsOnBelt().empty(); }

/// Opens "assemble" directly and waits until the first batch rests on the belt.
inline bool OpenWorkshop(Harness& h) {
    if (!StartGame("assemble")) return false;
    return h.RunUntil(BeltReady, 10);
}

/// An outline that takes the part now: its own, or a free current one of its kind.
inline PartShadow* OutlineFor(const Part& part) {
    const Car* car = Car::theCar;
    if (!car) return nullptr;
    if (!part.IsWheel && !part.SimilarCover) return part.Shadow.Get();
    for (PartShadow* s : part.IsWheel ? car->WheelList : car->SimilarCoverList)
        if (std::find(PartShadow::CurrentPartShadow.begin(), PartShadow::CurrentPartShadow.end(), s) !=
            PartShadow::CurrentPartShadow.end())
            return s;
    return nullptr;
}

/// A part on the belt that a finger on its centre would grab (no other part lies over it there).
inline Part* GrabbablePart() {
    for (Part* p : PartsOnBelt())
        if (UICamera::RaycastAll(ScreenOf(p->GetGameObject())) == p->GetGameObject()) return p;
    return nullptr;
}

/// Drags the part from its centre to the centre of the outline, 10 moves, and lifts.
inline void DragOnto(InputDriver& in, const Part& part, const PartShadow& outline) {
    in.Drag(ScreenOf(part.GetGameObject()), ScreenOf(outline.GetGameObject()), 10);
}

}  // namespace wr::test
