/*
 * Keeps the step bookkeeping of the vehicle assembly. Awake collects the outlines from the child
 * objects and deals the part ids out into steps, and Start begins the first step. OnPartPlaced
 * marks an id as fitted, and once the current step is complete it moves StepIndex on and calls
 * BeginStep, which shows the next outlines or ends the assembly. theCar and partShadowList are
 * shared by the whole class, so the code relies on one Car at a time.
 */
#include "game/workshop/Car.h"

#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/UISprite.h"
#include "game/app/App.h"
#include "game/data/MgrData.h"
#include "game/workshop/AssembleView.h"
#include "game/workshop/Part.h"
#include "game/workshop/PartShadow.h"
#include "game/workshop/WheelRotation.h"

#include <algorithm>

namespace wr {

WR_REGISTER_COMPONENT(Car) { t.Field("paths", &Car::paths).Field("arrayNumber", &Car::arrayNumber); }

// Awake only appends to partShadowList, so pointers to an earlier vehicle's outlines would stay in
// it if it were not emptied between vehicles.
void Car::ResetShared() {
    theCar = nullptr;
    partShadowList.clear();
}

void Car::Remove(std::vector<PartShadow*>& list, PartShadow* s) {
    // Drops every occurrence and keeps the order of the rest; an outline that is not in the list
    // changes nothing.
    list.erase(std::remove(list.begin(), list.end(), s), list.end());
}

void Car::Awake() {
    sprite = GetComponent<UISprite>();
    if (sprite) sprite->depth = 5;
    theCar = this;
    for (Transform* child : GetTransform().GetChildren()) {
        SceneObject* o = child->GetGameObject();
        if (o->GetName() == "FlashStar") continue;
        PartShadow* s = o->GetComponent<PartShadow>();
        if (!s) {
            Log::Warning("{}: a child of the body outline without a PartShadow", o->Path());
            continue;
        }
        partShadowList.push_back(s);
        if (s->IsWheel) WheelList.push_back(s);
        if (s->WheelRotation) WheelRotation.push_back(s);
        if (s->SimilarCover) SimilarCoverList.push_back(s);
    }
    Steps.clear();
    // Ids run on from one step to the next: an arrayNumber of {2, 3} gives the steps {0, 1} and
    // {2, 3, 4}.
    int next = 0;
    for (int32_t count : arrayNumber) {
        std::vector<int32_t> ids;
        for (int32_t k = 0; k < count; ++k) ids.push_back(next++);
        Steps.push_back(std::move(ids));
    }
    StepIndex = 0;
}

void Car::Start() {
    PartShadow::CurrentPartShadow.clear();
    BeginStep();
}

void Car::OnDestroy() {
    partShadowList.clear();
    if (theCar == this) theCar = nullptr;
}

void Car::BeginStep() {
    if (StepIndex < StepCount()) {
        // All outlines go off first, so that only those of the current step show afterwards.
        for (PartShadow* s : partShadowList)
            if (s->sprite) s->sprite->SetEnabled(false);
        for (int32_t id : Steps[static_cast<size_t>(StepIndex)]) {
            // The search goes on after a match, because several outlines may carry the same id and
            // all of them belong to the step.
            for (PartShadow* s : partShadowList) {
                if (s->PartId != id) continue;
                if (s->sprite) {
                    s->sprite->SetEnabled(true);
                    s->sprite->depth += 90;
                }
                PartShadow::CurrentPartShadow.push_back(s);
            }
        }
        TraceAt(fmt::format("step {} begun", StepIndex));
        return;
    }
    AssembleView::assemblyState = AssemblyState::AssemblyState_End;
    for (const Ref<Part>& ref : Parts) {
        Part* part = ref.Get();
        if (!part) continue;
        // The check for an existing component keeps two wheel outlines with the same id from
        // adding it twice. The wr:: is needed because the member list WheelRotation hides the
        // component type of that name.
        for (PartShadow* s : WheelRotation)
            if (s->PartId == part->PartId && !part->GetComponent<wr::WheelRotation>())
                part->GetGameObject()->AddComponent<wr::WheelRotation>();
    }
    const MgrData* data = App::Data();
    TraceAt(fmt::format("vehicle assembled {}", data ? data->CurrentCar : -1));
}

int Car::GetStepPartId(int i) const {
    if (StepIndex < 0 || StepIndex >= StepCount()) return -1;
    const auto& step = Steps[static_cast<size_t>(StepIndex)];
    return i >= 0 && i < static_cast<int>(step.size()) ? step[static_cast<size_t>(i)] : -1;
}

int Car::GetStepCount() const {
    return StepIndex >= 0 && StepIndex < StepCount() ? static_cast<int>(Steps[static_cast<size_t>(StepIndex)].size()) : 0;
}

void Car::OnPartPlaced(int partId) {
    TraceAt(fmt::format("part fitted {}", partId));
    // The id is overwritten, not erased, so the positions read by GetStepPartId and the size from
    // GetStepCount stay the same. Fitting part 3 turns {2, 3, 4} into {2, -1, 4}.
    for (auto& step : Steps) {
        auto it = std::find(step.begin(), step.end(), partId);
        if (it != step.end()) *it = -1;
    }
    if (StepIndex >= StepCount()) return;
    const auto& step = Steps[static_cast<size_t>(StepIndex)];
    // The step is complete when it holds nothing but -1. StepIndex has to move before BeginStep,
    // which reads it, and CurrentPartShadow has to be emptied first because BeginStep only
    // appends.
    if (std::count(step.begin(), step.end(), -1) == static_cast<std::ptrdiff_t>(step.size())) {
        ++StepIndex;
        PartShadow::CurrentPartShadow.clear();
        BeginStep();
    }
}

PartShadow* Car::FindShadow(int partId) {
    for (PartShadow* s : partShadowList)
        if (s->PartId == partId) return s;
    return nullptr;
}

}  // namespace wr
