#pragma once
// The vehicle's body outline and the step bookkeeping of the workshop: which part ids arrive in
// which batch, which outlines show, and the end of the assembly after the last step.

#include "engine/scene/Component.h"

#include <vector>

namespace wr {

class UISprite;
class PartShadow;
class Part;

class Car : public Component {
    WR_COMPONENT(Car, Component)
public:
    /// The one Car of the workshop; set when it is created.
    static inline Car* theCar = nullptr;
    /// Every outline of the vehicle; emptied when the Car is destroyed.
    static inline std::vector<PartShadow*> partShadowList;

    Ref<UISprite> sprite;
    /// Every part spawned so far, in spawn order.
    std::vector<Ref<Part>> Parts;
    /// Per part id: the drawing depth of the part once it is fitted.
    std::vector<int32_t> paths;
    /// Parts per step, in step order.
    std::vector<int32_t> arrayNumber;
    /// Per step, its part ids; an id becomes -1 once its part is fitted.
    std::vector<std::vector<int32_t>> Steps;
    int32_t StepIndex = 0;
    std::vector<PartShadow*> WheelList;
    std::vector<PartShadow*> SimilarCoverList;
    std::vector<PartShadow*> WheelRotation;

    /// Shows the outlines of the current step, or ends the assembly after the last one.
    void BeginStep();
    /// The id at position i of the current step; -1 when there is none.
    int GetStepPartId(int i) const;
    /// How many ids the current step holds (0 after the last step).
    int GetStepCount() const;
    /// Called by a part once it is fitted.
    void OnPartPlaced(int partId);
    int StepCount() const { return static_cast<int>(Steps.size()); }

    /// The first outline with that id, or null.
    static PartShadow* FindShadow(int partId);
    /// Forgets the class-wide state (a new workshop starts clean).
    static void ResetShared();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Takes an outline out of one of the lists.
    static void Remove(std::vector<PartShadow*>& list, PartShadow* s);
};

}  // namespace wr
