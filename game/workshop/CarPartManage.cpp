/*
 * Spawns the parts of the current assembly step from a template and gives each its id, picture,
 * depth and wheel flags. Start spawns the first batch, and Update compares Car's StepIndex with
 * the last one handled and spawns again when it has moved. Car's Awake has to run before this
 * Start, since the steps and outline lists are read from it.
 */
#include "game/workshop/CarPartManage.h"

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/ui/UISprite.h"
#include "game/workshop/AssembleView.h"
#include "game/workshop/Car.h"
#include "game/workshop/Part.h"
#include "game/workshop/PartShadow.h"

#include <algorithm>

namespace wr {

WR_REGISTER_COMPONENT(CarPartManage) {
    t.Field("carPart", &CarPartManage::carPart).Field("atlas", &CarPartManage::atlas).Field("PartName", &CarPartManage::PartName);
}

// Spreads the parts in a row whose start and gaps scale with the aspect. With aspect 1.5 and 3
// parts, 500 / 3 is 166 and the gap 249, so x is 120, 369 and 618. The max avoids a division by
// zero for an empty step.
float CarPartManage::SpawnX(float aspect, int i, int n) {
    // 500 / n is a whole-number division.
    return aspect * 80 + static_cast<float>(i) * aspect * static_cast<float>(500 / std::max(1, n));
}

void CarPartManage::Awake() {
    // The template is taken now, while the vehicle's bundle may still be open.
    carPart.Get();
}

void CarPartManage::Start() {
    const Car* car = Car::theCar;
    LastStep = car ? car->StepIndex : 0;
    SpawnStep();
}

void CarPartManage::Update() {
    const Car* car = Car::theCar;
    // After the last step StepIndex equals StepCount, so nothing more is spawned.
    if (car && car->StepIndex != LastStep && car->StepIndex < car->StepCount()) {
        SpawnStep();
        LastStep = car->StepIndex;
    }
}

void CarPartManage::SpawnStep() {
    Car* car = Car::theCar;
    std::shared_ptr<PrefabAsset> prefab = carPart.Get();
    WR_ERROR_IF(!car || !prefab, "{}: no {} to spawn parts", GetGameObject()->Path(), car ? "part template" : "Car");
    const Camera* cam = Camera::GetMain();
    const float aspect = cam ? cam->GetAspect() : 4.0f / 3.0f;
    const int n = car->GetStepCount();
    for (int i = 0; i < n; ++i) {
        SceneObject* o = ObjectLoader::Instantiate(prefab, &GetTransform());
        Part* part = o ? o->GetComponent<Part>() : nullptr;
        if (!part) {
            Log::Error("{}: the part template has no Part", GetGameObject()->Path());
            if (o) World::Get().Destroy(o);
            continue;
        }
        o->GetTransform().SetLocalPosition({SpawnX(aspect, i, n), 0, 0});
        // Car goes through this list at the end of the assembly to make the fitted wheels turn.
        car->Parts.emplace_back(part);
        // Set before the name, picture, depth and flags below, which all derive from the id.
        part->PartId = car->GetStepPartId(i);
        // Named by id, so a recorded play-through can point at a part.
        o->SetName(fmt::format("Part{}", part->PartId));
        if (UISprite* sprite = part->sprite.Get()) {
            sprite->atlas = atlas;
            if (part->PartId >= 0 && part->PartId < static_cast<int>(PartName.size()))
                sprite->SetSprite(PartName[static_cast<size_t>(part->PartId)]);
            else
                Log::Error("{}: PartName has no entry for part id {}; the part keeps its template picture",
                           GetGameObject()->Path(), part->PartId);
            // Comes after the sprite is chosen, since the size is taken from the picture.
            sprite->MakePixelPerfect();
            sprite->depth = part->PartId + 60;
        }
        auto sameId = [&](const PartShadow* s) { return s->PartId == part->PartId; };
        // The part takes its flags from the outlines: one outline with the same id in the list is
        // enough.
        part->IsWheel = std::any_of(car->WheelList.begin(), car->WheelList.end(), sameId);
        part->SimilarCover = std::any_of(car->SimilarCoverList.begin(), car->SimilarCoverList.end(), sameId);
    }
    // Starts the conveyor for the new batch; the early return above leaves it as it was.
    AssembleView::bRun = true;
}

}  // namespace wr
