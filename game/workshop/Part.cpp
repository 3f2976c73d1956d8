/*
 * Runs a part as a state machine: Update handles the belt ride and the fitted depth, OnPress and
 * OnDrag handle the finger. Wait and Conveyor turn to Move when AssembleView::bRun is set, Move
 * ends in Conveyor, and the first drag from there gives TouchMove. From TouchMove, Snap leads to
 * Car, a state that is final here, while a release away from an outline leads back to Conveyor.
 * Each fit is reported to Car::theCar through OnPartPlaced.
 */
#include "game/workshop/Part.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenPosition.h"
#include "engine/tween/TweenScale.h"
#include "engine/tween/TweenTransform.h"
#include "engine/ui/UISprite.h"
#include "game/app/App.h"
#include "game/audio/MgrAudio.h"
#include "game/workshop/AssembleView.h"
#include "game/workshop/Car.h"
#include "game/workshop/PartShadow.h"

#include <algorithm>

namespace wr {

WR_REGISTER_COMPONENT(Part) {
    t.Field("IsWheel", &Part::IsWheel)
        .Field("WheelRotation", &Part::WheelRotation)
        .Field("SimilarCover", &Part::SimilarCover)
        .Field("PartId", &Part::PartId);
}

// One short side is enough for the larger scale, so thin pictures stay easy to see: 80x300 gives
// 1, 100x300 gives 0.8 and 200x200 gives 0.5.
float Part::BeltScale(int width, int height) {
    if (width < 90 || height < 90) return 1.0f;
    if (width < 120 || height < 120) return 0.8f;
    return 0.5f;
}

void Part::Awake() {
    tweenPosition = GetComponent<TweenPosition>();
    tweenTransform = GetComponent<TweenTransform>();
    tweenScale = GetComponent<TweenScale>();
    sprite = GetComponent<UISprite>();
}

// The spawner must have set the position and PartId by now: the position becomes HomePos, from
// which the ride is measured, and PartId selects the outline.
void Part::Start() {
    HomePos = GetTransform().GetLocalPosition();
    State = PartState::PartState_Wait;
    GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    Travelled = 0;
    Shadow = Ref<PartShadow>(Car::FindShadow(PartId));
    if (auto* box = GetComponent<BoxCollider2D>()) {
        // The touch box follows the sprite's size, with each side raised to at least 120: a 60x200
        // sprite gets a 120x200 box.
        Vec2 size = sprite ? Vec2{static_cast<float>(sprite->width), static_cast<float>(sprite->height)} : box->size;
        if (size.x < kMinTouch) size.x = kMinTouch;
        if (size.y < kMinTouch) size.y = kMinTouch;
        box->size = size;
    }
}

// Puts the centre half the scaled height above y = -50, so parts of different heights stand on one
// line. For width 200, aspect 2 and scale 0.5 that is 50 * 0.5 - 50 = -25. It has to run again
// after the scale changes.
void Part::RestOnBelt() {
    if (!sprite) return;
    Vec3 p = GetTransform().GetLocalPosition();
    p.y = (static_cast<float>(sprite->width) * 0.5f / sprite->GetAspectRatio()) * GetTransform().GetLocalScale().x - 50;
    GetTransform().SetLocalPosition(p);
}

void Part::Update() {
    switch (State) {
        case PartState::PartState_Wait:
            RestOnBelt();
            [[fallthrough]];
        // Only scale and depth are set here, not the position, so the tween started by ReturnHome
        // can move the part back undisturbed.
        case PartState::PartState_Conveyor: {
            const AtlasSprite* picture = sprite ? sprite->GetAtlasSprite() : nullptr;
            const float s = picture ? BeltScale(picture->w, picture->h) : 0.5f;
            GetTransform().SetLocalScale({s, s, GetTransform().GetLocalScale().z});
            if (AssembleView::bRun) State = PartState::PartState_Move;
            if (sprite) sprite->depth = 200;
            break;
        }
        case PartState::PartState_Move: {
            // Played once per ride; the flag is set again on arrival.
            if (PlayConveyorSound) {
                if (MgrAudio* audio = App::Audio())
                    ConveyorSound = Ref<AudioSource>(audio->Play("factory_conveyor1", false, 1, 1));
                PlayConveyorSound = false;
            }
            const float speed = AssembleView::fMoveYSpeed;
            Vec3 p = GetTransform().GetLocalPosition();
            p.x -= speed;
            GetTransform().SetLocalPosition(p);
            RestOnBelt();
            Travelled -= speed;
            const float travel = kBeltTravel * AssembleView::fWorldScaleW;
            // The last step can overshoot, so x is set to exactly one travel left of the old
            // HomePos. With a travel of 894 and a speed of 4, Travelled reaches -896 after 224
            // frames and the part is put back by 2. The result becomes the new HomePos, where a
            // dropped part returns.
            if (Travelled < -travel) {
                Vec3 home = GetTransform().GetLocalPosition();
                home.x = HomePos.x - travel;
                GetTransform().SetLocalPosition(home);
                RestOnBelt();
                HomePos = GetTransform().GetLocalPosition();
                State = PartState::PartState_Conveyor;
                if (AudioSource* sound = ConveyorSound.Get()) sound->Stop();
                PlayConveyorSound = true;
                // The first part to arrive stops the belt for strips and rollers. Parts still in
                // Move do not check bRun, so they finish their own travel.
                AssembleView::bRun = false;
            }
            break;
        }
        case PartState::PartState_TouchMove:
            break;
        // The depth is taken from the car every frame, by PartId. An id outside paths leaves the
        // depth as it is and is logged only once, not every frame.
        case PartState::PartState_Car: {
            const Car* car = Car::theCar;
            if (car && PartId >= 0 && PartId < static_cast<int>(car->paths.size())) {
                if (sprite) sprite->depth = car->paths[static_cast<size_t>(PartId)];
            } else if (!m_warnedDepth) {
                m_warnedDepth = true;
                Log::Error("{}: part id {} has no fitted depth in Car.paths; it keeps its depth", GetGameObject()->Path(),
                           PartId);
            }
            break;
        }
    }
}

// A press only gives feedback; dragging starts in OnDrag. On release only a part in TouchMove
// matters, so a plain tap, or a part that already snapped during the drag, changes nothing.
void Part::OnPress(bool isDown) {
    if (!HasStarted()) return;
    if (isDown) {
        if (State == PartState::PartState_Conveyor) {
            if (MgrAudio* audio = App::Audio()) audio->Play("factory_press", false, 1, 1);
            if (sprite) sprite->depth += 10;
        }
        return;
    }
    if (State != PartState::PartState_TouchMove) return;
    if (!Snap(false)) {
        State = PartState::PartState_Conveyor;
        ReturnHome();
    }
}

void Part::OnDrag(Vec2 deltaPixels) {
    if (!HasStarted()) return;
    // Turns screen pixels into the local units of the part's position.
    const Vec2 delta = deltaPixels / AssembleView::fWorldScaleH;
    if (State == PartState::PartState_Conveyor) {
        State = PartState::PartState_TouchMove;
        ScaleTo(1);
    }
    if (State == PartState::PartState_TouchMove) {
        Vec3 p = GetTransform().GetLocalPosition();
        p.x += delta.x;
        p.y += delta.y;
        GetTransform().SetLocalPosition(p);
        // Tested on every drag event, so a part can fit before the finger lifts. Its state is then
        // Car, and the rest of the drag is ignored.
        Snap(true);
    }
}

// Distances are in world space, and exactly kSnapDistance is already too far. Wheels and similar
// covers take the first outline in list order that is near enough, not the nearest one; other
// parts accept only their own.
bool Part::Snap(bool duringDrag) {
    const Car* car = Car::theCar;
    const Vec2 here = GetTransform().GetPosition().GetXY();
    auto near = [&](const PartShadow* s) {
        return s && Vec2::Distance(here, s->GetTransform().GetPosition().GetXY()) < kSnapDistance;
    };
    if (IsWheel || SimilarCover) {
        if (!car) return false;
        const std::vector<PartShadow*> candidates = IsWheel ? car->WheelList : car->SimilarCoverList;
        for (PartShadow* s : candidates) {
            if (!near(s)) continue;
            FitShared(s, duringDrag, IsWheel);
            return true;
        }
        return false;
    }
    PartShadow* own = Shadow.Get();
    if (!near(own)) return false;
    FitOwn(own);
    return true;
}

void Part::FitShared(PartShadow* outline, bool duringDrag, bool wheel) {
    if (tweenTransform) {
        tweenTransform->from = Ref<SceneObject>(GetGameObject());
        tweenTransform->to = Ref<SceneObject>(outline->GetGameObject());
        tweenTransform->Restart();
    }
    State = PartState::PartState_Car;
    ScaleTo(1);
    // A wheel that snaps during the drag takes over the outline's size and id. This must come
    // before OnPartPlaced, so that the car counts the place that was filled.
    if (duringDrag && wheel && sprite && outline->sprite) {
        sprite->SetDimensions(outline->sprite->width, outline->sprite->height);
        PartId = outline->PartId;
    }
    Weld(outline);
    // Taken off the list so that no second wheel or cover can snap onto the same outline.
    if (Car* car = Car::theCar) Car::Remove(wheel ? car->WheelList : car->SimilarCoverList, outline);
    if (Car* car = Car::theCar) car->OnPartPlaced(PartId);
}

void Part::FitOwn(PartShadow* outline) {
    State = PartState::PartState_Car;
    FlyToShadow();
    Weld(outline);
    if (Car* car = Car::theCar) car->OnPartPlaced(PartId);
}

// Stops the blinking and drops the outline from the current step's list; while it stayed there,
// PartShadow::Update would switch its blink on again.
void Part::Weld(PartShadow* outline) {
    if (outline->sprite) outline->sprite->depth = 10;
    outline->StopBlink();
    auto& current = PartShadow::CurrentPartShadow;
    current.erase(std::remove(current.begin(), current.end(), outline), current.end());
    outline->GetGameObject()->BroadcastMessage("weldjointEffectBegin");
}

void Part::ReturnHome() {
    if (tweenPosition) {
        tweenPosition->from = GetTransform().GetLocalPosition();
        tweenPosition->to = HomePos;
        tweenPosition->Restart();
    }
    ScaleTo(0.5f);
}

void Part::ScaleTo(float scale) {
    if (!tweenScale) return;
    tweenScale->from = GetTransform().GetLocalScale();
    tweenScale->to = {scale, scale, scale};
    tweenScale->Restart();
}

void Part::FlyToShadow() {
    PartShadow* own = Shadow.Get();
    if (!own || !tweenTransform) return;
    tweenTransform->from = Ref<SceneObject>(GetGameObject());
    tweenTransform->to = Ref<SceneObject>(own->GetGameObject());
    tweenTransform->Restart();
}

}  // namespace wr
