/*
 * Keeps value tweens as records in one table and advances them each frame. The factories add a
 * record, the handle adjusts it through a weak reference, and Tick passes it to Advance, which
 * counts down the delay, has StartRun build the tweeny run, turns elapsed time into loop progress
 * and lets Apply write the value. Ending a tween only clears its alive flag; Tick and the bulk
 * kills remove dead records afterwards. Callbacks may start or end tweens, so Advance looks at the
 * flag again after them.
 */
#include "engine/tween/Tweens.h"

#include "engine/anim/AlphaTarget.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"

#include <tweeny/tweeny.h>

#include <algorithm>
#include <vector>

namespace wr {

namespace detail {

// tweeny counts a run in whole steps; a run of this many steps resolves progress finely
// enough for any duration, since the time itself is kept here in seconds.
constexpr int kSteps = 60000;

enum class TweenKind { Value, Move, Scale, Fade };

// Everything one tween needs between frames. Value and Fade run on the single-number tweeny
// object, Move and Scale on the three-number one.
struct TweenRecord {
    TweenKind kind = TweenKind::Value;
    bool alive = true;
    bool started = false;
    Ref<SceneObject> target;
    // Tells a tween that never had a target from one whose target is gone; the reference is empty
    // in both cases.
    bool hasTarget = false;
    Ref<Object> link;
    bool hasLink = false;
    AlphaTarget alpha;

    float durationSec = 0;
    float delayLeft = 0;
    // Seconds into the current loop, not into the whole run.
    float elapsed = 0;
    int loops = 1;
    // Loops completed before the current one; Yoyo takes its direction from whether this is odd.
    int loopsDone = 0;
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    Ease ease = Ease::Linear;

    float from1 = 0, to1 = 0;
    Vec3 to3{};
    tweeny::tween<float> one;
    tweeny::tween<float, float, float> three;

    std::function<void(float)> onValue;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;

    // A target on its way out (destroyed at the end of this frame) counts as gone already.
    bool Gone() const {
        return (hasTarget && (!target || target->IsDestroying())) || (hasLink && (!link || link->IsDestroying()));
    }
};

}  // namespace detail

using detail::TweenKind;
using detail::TweenRecord;

namespace {

struct TweenTable {
    std::vector<std::shared_ptr<TweenRecord>> list;
    // While set, the kill functions only mark records dead, because erasing would shift the
    // indices Tick is walking.
    bool ticking = false;
};

TweenTable& Table() {
    static TweenTable t;
    return t;
}

std::shared_ptr<TweenRecord> NewRecord(TweenKind kind, SceneObject* target, float durationSec) {
    auto r = std::make_shared<TweenRecord>();
    r->kind = kind;
    r->durationSec = durationSec;
    if (target) {
        r->target = target;
        r->hasTarget = true;
    }
    // The table holds the lasting reference, so a tween runs on even when the caller drops its
    // handle.
    Table().list.push_back(r);
    return r;
}

// Reads the start value and builds the tweeny run; called when the delay is over.
void StartRun(TweenRecord& r) {
    r.started = true;
    const EaseFn ease = EaseFunction(r.ease);
    switch (r.kind) {
        case TweenKind::Value:
            r.one = tweeny::from(r.from1).to(r.to1).during(detail::kSteps).via(ease);
            break;
        case TweenKind::Fade:
            r.from1 = r.alpha.Get();
            r.one = tweeny::from(r.from1).to(r.to1).during(detail::kSteps).via(ease);
            break;
        case TweenKind::Move:
        case TweenKind::Scale: {
            // Dereferences the target, so callers must have checked Gone first, as Advance and
            // CompleteNow do.
            const Transform& t = r.target->GetTransform();
            const Vec3 f = r.kind == TweenKind::Move ? t.GetLocalPosition() : t.GetLocalScale();
            r.three = tweeny::from(f.x, f.y, f.z).to(r.to3.x, r.to3.y, r.to3.z).during(detail::kSteps).via(ease);
            break;
        }
    }
}

void Apply(TweenRecord& r, float progress) {
    switch (r.kind) {
        case TweenKind::Value: {
            // A float argument makes tweeny seek by fraction of the run rather than by step; true
            // keeps tweeny's own callbacks from firing.
            const float v = r.one.seek(progress, true);
            if (r.onValue) r.onValue(v);
            break;
        }
        case TweenKind::Fade:
            r.alpha.Set(r.one.seek(progress, true));
            break;
        case TweenKind::Move:
        case TweenKind::Scale: {
            const auto [x, y, z] = r.three.seek(progress, true);
            if (r.kind == TweenKind::Move)
                r.target->GetTransform().SetLocalPosition({x, y, z});
            else
                r.target->GetTransform().SetLocalScale({x, y, z});
            break;
        }
    }
}

// Progress within the current loop, with Yoyo's odd loops running backwards.
float LoopProgress(const TweenRecord& r, float within) {
    // In the second loop loopsDone is 1, so a Yoyo tween 0.25 of the way through it shows progress
    // 0.75.
    const bool backwards = r.loopType == LoopType::Yoyo && (r.loopsDone % 2) == 1;
    return backwards ? 1 - within : within;
}

// Jumps to the end of the last loop and calls the completion callback.
void CompleteNow(TweenRecord& r) {
    if (!r.alive) return;
    // Cleared before any callback runs, so a callback that kills this tween again finds it already
    // ended.
    r.alive = false;
    if (r.Gone()) return;
    // A tween completed during its delay has no start value and no tweeny run yet, and Apply needs
    // both.
    if (!r.started) StartRun(r);
    // An endless tween is treated as ending with its first loop, on the end value. Four Yoyo loops
    // give 3, which is odd, and land back on the start; three give 2 and land on the end.
    const int last = r.loops < 0 ? 0 : std::max(r.loops - 1, 0);
    const bool endsBackwards = r.loopType == LoopType::Yoyo && (last % 2) == 1;
    Apply(r, endsBackwards ? 0.0f : 1.0f);
    if (r.onComplete) r.onComplete();
}

// One frame of one tween. Returns after any callback that may have ended it.
void Advance(TweenRecord& r, float gameDt, float realDt) {
    if (r.Gone()) {
        r.alive = false;
        return;
    }
    float dt = r.unscaled ? realDt : gameDt;
    if (r.delayLeft > 0) {
        r.delayLeft -= dt;
        if (r.delayLeft > 0) return;
        // The overshoot goes to the run: with 0.1 s of delay left and a 0.25 s frame, 0.15 s carry
        // over.
        dt = -r.delayLeft;
        r.delayLeft = 0;
    }
    if (!r.started) StartRun(r);

    bool done = false;
    float within;
    if (r.durationSec <= 0) {
        // A run without duration: one loop per frame.
        done = r.loops >= 0 && r.loopsDone + 1 >= r.loops;
        within = 1;
    } else {
        r.elapsed += dt;
        // One long frame may cross several loops. With a duration of 0.5, three loops and 1.2 s
        // elapsed, two subtractions leave 0.2 and loopsDone at 2, so the third loop stands at 0.4.
        // The last loop is not subtracted but sets done.
        while (r.elapsed >= r.durationSec) {
            if (r.loops >= 0 && r.loopsDone + 1 >= r.loops) {
                done = true;
                break;
            }
            r.elapsed -= r.durationSec;
            ++r.loopsDone;
        }
        within = done ? 1.0f : r.elapsed / r.durationSec;
    }
    Apply(r, LoopProgress(r, within));
    // Counted after Apply, so that LoopProgress still saw the loop being shown; runs with a
    // duration were counted in the while above.
    if (r.durationSec <= 0 && !done) ++r.loopsDone;
    if (!r.alive) return;  // killed from its own value callback
    if (r.onUpdate) r.onUpdate();
    // The update callback may have killed the tween, and then completion must not be reported.
    if (done && r.alive) {
        r.alive = false;
        if (r.onComplete && !r.Gone()) r.onComplete();
    }
}

}  // namespace

// --- Handle -------------------------------------------------------------------------------------

Tween& Tween::SetEase(Ease e) {
    // Ignored once the run has started, since the easing is by then built into the tweeny object.
    if (auto r = m_rec.lock(); r && !r->started) r->ease = e;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Replaces whatever delay is left; a negative value means none.
    if (auto r = m_rec.lock(); r && !r->started) r->delayLeft = std::max(seconds, 0.0f);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto r = m_rec.lock()) {
        // Any negative count means endless, and zero is raised to one loop.
        r->loops = loops < 0 ? -1 : std::max(loops, 1);
        r->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUnscaled(bool on) {
    if (auto r = m_rec.lock()) r->unscaled = on;
    return *this;
}

Tween& Tween::SetTarget(SceneObject* obj) {
    if (auto r = m_rec.lock()) {
        WR_FAIL_IF_V(r->kind != TweenKind::Value, *this, "tween: the target of a move, scale or fade is the object it moves");
        r->target = obj;
        r->hasTarget = obj != nullptr;
    }
    return *this;
}

Tween& Tween::SetLink(Object* o) {
    if (auto r = m_rec.lock()) {
        r->link = o;
        // Null removes the tie. Were the flag left set, the empty reference would read as a
        // destroyed object and end the tween.
        r->hasLink = o != nullptr;
    }
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (auto r = m_rec.lock()) r->onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (auto r = m_rec.lock()) r->onComplete = std::move(fn);
    return *this;
}

bool Tween::IsActive() const {
    auto r = m_rec.lock();
    return r && r->alive && !r->Gone();
}

void Tween::Kill(bool complete) {
    // The locked pointer keeps the record alive through the callbacks, even if one of them erases
    // it from the table.
    auto r = m_rec.lock();
    if (!r || !r->alive) return;
    if (complete)
        CompleteNow(*r);
    else
        r->alive = false;
}

// --- Tweens -------------------------------------------------------------------------------------

Tween Tweens::Value(float from, float to, float durationSec, std::function<void(float)> onValue) {
    return Value(nullptr, from, to, durationSec, std::move(onValue));
}

Tween Tweens::Value(SceneObject* target, float from, float to, float durationSec, std::function<void(float)> onValue) {
    // A null target is allowed here and leaves the tween unbound.
    auto r = NewRecord(TweenKind::Value, target, durationSec);
    r->from1 = from;
    r->to1 = to;
    r->onValue = std::move(onValue);
    return Tween(r);
}

Tween Tweens::Move(SceneObject* obj, Vec3 to, float durationSec) {
    WR_FAIL_IF_V(!obj, {}, "Tweens::Move: no object");
    auto r = NewRecord(TweenKind::Move, obj, durationSec);
    r->to3 = to;
    return Tween(r);
}

Tween Tweens::Scale(SceneObject* obj, Vec3 to, float durationSec) {
    WR_FAIL_IF_V(!obj, {}, "Tweens::Scale: no object");
    auto r = NewRecord(TweenKind::Scale, obj, durationSec);
    r->to3 = to;
    return Tween(r);
}

Tween Tweens::Fade(SceneObject* obj, float to, float durationSec) {
    WR_FAIL_IF_V(!obj, {}, "Tweens::Fade: no object");
    // Looked up before the record is made, so a failed call leaves nothing in the table.
    AlphaTarget alpha = AlphaTarget::Find(obj);
    WR_FAIL_IF_V(!alpha.IsValid(), {}, "Tweens::Fade: {} has no widget, panel or sprite renderer", obj->Path());
    auto r = NewRecord(TweenKind::Fade, obj, durationSec);
    r->alpha = alpha;
    r->to1 = to;
    return Tween(r);
}

int Tweens::Kill(SceneObject* target, bool complete) {
    if (!target) return 0;
    // Over a snapshot: a completion callback may start or kill tweens.
    std::vector<std::shared_ptr<TweenRecord>> hit;
    for (auto& r : Table().list)
        if (r->alive && r->hasTarget && r->target.Get() == target) hit.push_back(r);
    for (auto& r : hit) {
        if (complete)
            CompleteNow(*r);
        else
            r->alive = false;
    }
    if (!hit.empty() && !Table().ticking) std::erase_if(Table().list, [](const auto& r) { return !r->alive; });
    // Counts the tweens that were live when the snapshot was taken, including one that an earlier
    // callback ended first.
    return static_cast<int>(hit.size());
}

int Tweens::KillAll(bool complete) {
    TweenTable& t = Table();
    int n = 0;
    if (complete) {
        // Tweens begun by a completion callback are not in this copy and keep running.
        std::vector<std::shared_ptr<TweenRecord>> all = t.list;
        for (auto& r : all)
            if (r->alive) {
                ++n;
                CompleteNow(*r);
            }
    } else {
        // No callback runs on this path, so the list can be walked directly.
        for (auto& r : t.list)
            if (r->alive) {
                ++n;
                r->alive = false;
            }
    }
    if (!t.ticking) std::erase_if(t.list, [](const auto& r) { return !r->alive; });
    return n;
}

int Tweens::Count() {
    int n = 0;
    // Tweens still waiting out their delay count too; dead records not yet erased do not.
    for (auto& r : Table().list)
        if (r->alive && !r->Gone()) ++n;
    return n;
}

bool Tweens::IsTweening(SceneObject* target) {
    if (!target) return false;
    for (auto& r : Table().list)
        if (r->alive && r->hasTarget && r->target.Get() == target) return true;
    return false;
}

void Tweens::Tick(float gameDeltaSec, float realDeltaSec) {
    TweenTable& t = Table();
    t.ticking = true;
    // Tweens made during this pass start next frame; the list may grow meanwhile.
    const size_t n = t.list.size();
    for (size_t i = 0; i < n; ++i) {
        // Stays valid when a callback grows the list, since the vector moves its shared pointers
        // and not the records.
        TweenRecord* r = t.list[i].get();
        if (r->alive) Advance(*r, gameDeltaSec, realDeltaSec);
    }
    t.ticking = false;
    std::erase_if(t.list, [](const auto& r) { return !r->alive; });
}

}  // namespace wr
