#pragma once
// The conveyor's spawner, inside the vehicle asset: clones the part template for every id of the
// current step, gives each its picture from the vehicle's atlas, and starts the conveyor.

#include "engine/render/Atlas.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectLoader.h"

#include <string>
#include <vector>

namespace wr {

class CarPartManage : public Component {
    WR_COMPONENT(CarPartManage, Component)
public:
    PrefabRef carPart;
    AtlasRef atlas;
    /// Sprite names by part id.
    std::vector<std::string> PartName;
    int32_t LastStep = 0;

    /// Local x of the i-th of n parts of a step on a screen of that aspect.
    static float SpawnX(float aspect, int i, int n);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void SpawnStep();
};

}  // namespace wr
