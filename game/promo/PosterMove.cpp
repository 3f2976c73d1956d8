/*
 * Slides a row of posters by one step and moves the one at the far end round to the other side, so
 * the row never runs out. The timer in Update and the calls to Move both go through StartMove,
 * with isMove as the lock between them. Positions, not the order of _PosterLists, decide which
 * poster is moved round.
 */
#include "game/promo/PosterMove.h"

#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenPosition.h"

namespace wr {

WR_REGISTER_COMPONENT(PosterMove) {
    t.Field("_AniCurve", &PosterMove::_AniCurve)
        .Field("_PosterLists", &PosterMove::_PosterLists)
        .Field("MoveDis", &PosterMove::MoveDis)
        .Field("MoveTime", &PosterMove::MoveTime)
        .Field("autoInterval", &PosterMove::autoInterval);
}

void PosterMove::Update() {
    // The timer restarts even while a move is running, so that turn is dropped and not queued.
    if (autoTimer > autoInterval) {
        autoTimer = 0;
        if (!isMove) StartMove(-1);
    } else {
        autoTimer += Time::GetDeltaTime();
    }
}

void PosterMove::Move(int direction) {
    // Restarting the timer keeps an automatic move from following right behind a requested one.
    autoTimer = 0;
    if (!isMove) StartMove(direction);
}

void PosterMove::StartMove(int direction) {
    isMove = true;
    StartRoutine(MoveRoutine(direction));
}

Routine PosterMove::MoveRoutine(int direction) {
    std::vector<SceneObject*> posters;
    for (const auto& p : _PosterLists)
        if (SceneObject* o = p.Get()) posters.push_back(o);
    if (posters.size() <= 2) co_return;  // isMove stays set: such a carousel never moves

    targets.clear();
    for (SceneObject* p : posters) {
        const Vec3 at = p->GetTransform().GetLocalPosition();
        // With MoveDis 532 and direction +1, a poster at 0 goes to -532.
        targets.push_back({at.x - static_cast<float>(direction * MoveDis), at.y, 0});
        TweenPosition* tween = TweenPosition::Begin(p, MoveTime, targets.back());
        tween->animationCurve = _AniCurve;
    }
    // The extra 0.2 seconds let the tweens finish before the positions are read.
    co_await Wait::Seconds(MoveTime + 0.2);

    // The poster that left the row at one end joins it at the other.
    posters.clear();
    // Collected again because posters may have been destroyed during the wait.
    for (const auto& p : _PosterLists)
        if (SceneObject* o = p.Get()) posters.push_back(o);
    if (posters.size() > 2) {
        SceneObject *smallest = posters.front(), *largest = posters.front();
        for (SceneObject* p : posters) {
            const float x = p->GetTransform().GetLocalPosition().x;
            if (x < smallest->GetTransform().GetLocalPosition().x) smallest = p;
            if (x > largest->GetTransform().GetLocalPosition().x) largest = p;
        }
        // Posters at -532, 0 and 532 moved by +1 now stand at -1064, -532 and 0, so the leftmost
        // goes to 0 + 532 = 532.
        const Vec3 lo = smallest->GetTransform().GetLocalPosition(), hi = largest->GetTransform().GetLocalPosition();
        if (direction > 0)
            smallest->GetTransform().SetLocalPosition({hi.x + static_cast<float>(MoveDis), hi.y, hi.z});
        else
            largest->GetTransform().SetLocalPosition({lo.x - static_cast<float>(MoveDis), lo.y, lo.z});
    }
    isMove = false;
}

}  // namespace wr
