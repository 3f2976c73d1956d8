/*
 * Plays one clip on an object tree. Start looks up the object behind each track once and keeps the
 * bindings; Advance moves the time, writes the pose through Apply, then sends the events passed on
 * the way and calls onComplete. Event handlers and onComplete may start another clip, stop this
 * one or destroy the owner. Start and Stop therefore raise m_generation, and the code that called
 * out compares it, after checking the owner, before it goes on.
 */
#include "engine/anim/ClipPlayback.h"

#include "engine/core/Log.h"
#include "engine/scene/Component.h"

#include <algorithm>
#include <cmath>

namespace wr {

namespace {

SceneObject* Resolve(SceneObject* root, const std::string& path) { return path.empty() ? root : root->FindChild(path); }

// Components already being destroyed do not count as receivers.
bool HasReceiver(SceneObject* obj, const std::string& function) {
    for (auto& c : obj->GetAllComponents()) {
        if (c->IsDestroying()) continue;
        if (const TypeInfo* t = c->GetTypeInfo(); t && t->FindMessage(function)) return true;
    }
    return false;
}

}  // namespace

// Start empties these lists with clear, which keeps their capacity, so clips within the reserved
// counts can be bound without growing them.
void ClipPlayback::Reserve(size_t curves, size_t sprites, size_t actives) {
    m_curves.reserve(curves);
    m_sprites.reserve(sprites);
    m_actives.reserve(actives);
}

void ClipPlayback::Start(Object* owner, SceneObject* root, std::shared_ptr<const AnimationClip> clip, bool loop, float startSec) {
    ++m_generation;
    m_owner = owner;
    m_root = root;
    m_clip = std::move(clip);
    m_loop = loop;
    m_begun = false;
    m_finished = false;
    m_curves.clear();
    m_sprites.clear();
    m_actives.clear();
    m_warned.clear();
    if (!m_clip || !root) {
        // A null clip is the mark for nothing playing, which Apply and Advance test first.
        m_clip.reset();
        return;
    }
    const float len = m_clip->length;
    // For a clip of length 2, a start at 5 becomes 1 in a loop and 2 in a one-shot; a negative
    // start becomes 0. Zero length is handled apart, as fmod by 0 gives NaN.
    m_time = len > 0 ? (m_loop ? std::fmod(std::max(startSec, 0.0f), len) : math::Clamp(startSec, 0, len)) : 0;

    auto missing = [&](const std::string& path) {
        Log::Warning("animation {}: no object \"{}\" under {}", m_clip->name, path, root->Path());
    };
    for (const ClipCurve& c : m_clip->curves) {
        SceneObject* o = Resolve(root, c.path);
        if (!o) {
            missing(c.path);
            continue;
        }
        // The binding points at the curve inside the clip, so it is valid only while m_clip keeps
        // that clip alive.
        CurveBinding b{o, &c, {}};
        if (c.property == ClipProperty::Alpha) {
            b.alpha = AlphaTarget::Find(o);
            if (!b.alpha.IsValid()) Log::Warning("animation {}: {} has nothing with an alpha", m_clip->name, o->Path());
        }
        m_curves.push_back(std::move(b));
    }
    for (const ClipSpriteTrack& t : m_clip->sprites) {
        SceneObject* o = Resolve(root, t.path);
        if (!o) {
            missing(t.path);
            continue;
        }
        SpriteBinding b{o, &t, SpriteTarget::Find(o)};
        if (!b.sprite.IsValid()) Log::Warning("animation {}: {} has no sprite to change", m_clip->name, o->Path());
        m_sprites.push_back(std::move(b));
    }
    for (const ClipActiveTrack& t : m_clip->actives) {
        SceneObject* o = Resolve(root, t.path);
        if (!o) {
            missing(t.path);
            continue;
        }
        m_actives.push_back({o, &t});
    }
}

// Objects keep the pose they have. onComplete is neither called nor cleared here.
void ClipPlayback::Stop() {
    ++m_generation;
    m_clip.reset();
    m_curves.clear();
    m_sprites.clear();
    m_actives.clear();
    m_finished = false;
    m_time = 0;
}

void ClipPlayback::Apply() {
    if (!m_clip) return;
    const float t = m_time;
    for (CurveBinding& b : m_curves) {
        SceneObject* o = b.obj.Get();
        // The object may have been destroyed since Start; its tracks are then skipped while the
        // others play on.
        if (!o) continue;
        const float v = b.curve->curve.Evaluate(t);
        Transform& tr = o->GetTransform();
        // Position and scale are read afresh for each curve and written back with one part
        // changed. So an x curve and a y curve on the same object add up, and parts without a
        // curve keep their values.
        Vec3 pos = tr.GetLocalPosition(), scale = tr.GetLocalScale();
        switch (b.curve->property) {
            case ClipProperty::PositionX:
                pos.x = v;
                break;
            case ClipProperty::PositionY:
                pos.y = v;
                break;
            case ClipProperty::PositionZ:
                pos.z = v;
                break;
            case ClipProperty::ScaleX:
                scale.x = v;
                break;
            case ClipProperty::ScaleY:
                scale.y = v;
                break;
            case ClipProperty::ScaleZ:
                scale.z = v;
                break;
            case ClipProperty::ScaleXY:
                scale.x = scale.y = v;
                break;
            case ClipProperty::Rotation:
                tr.SetLocalRotationDeg(v);
                // Rotation and alpha are written on the spot and skip the position and scale
                // writes below.
                continue;
            case ClipProperty::Alpha:
                b.alpha.Set(v);
                continue;
        }
        tr.SetLocalPosition(pos);
        tr.SetLocalScale(scale);
    }
    for (SpriteBinding& b : m_sprites) {
        if (!b.obj) continue;
        // Set only when the name differs, so a sprite held over many frames is not set again in
        // each of them. The active flags below work the same way.
        if (const std::string* name = StepValueAt(b.track->keys, t); name && b.sprite.Get() != *name) b.sprite.Set(*name);
    }
    for (ActiveBinding& b : m_actives) {
        SceneObject* o = b.obj.Get();
        if (!o) continue;
        if (const bool* on = StepValueAt(b.track->keys, t); on && o->IsActiveSelf() != *on) o->SetActive(*on);
    }
}

// Returns false when the caller must stop: the root or the owner is gone, or the handler started
// or stopped a clip. A missing receiver is warned about once per function and start, and returns
// true so that later events still go out.
bool ClipPlayback::Fire(const AnimationEvent& ev) {
    SceneObject* root = m_root.Get();
    if (!root) return false;
    if (!HasReceiver(root, ev.function)) {
        if (std::find(m_warned.begin(), m_warned.end(), ev.function) == m_warned.end()) {
            m_warned.push_back(ev.function);
            Log::Warning("animation {}: event \"{}\" has no receiver on {}", m_clip->name, ev.function, root->Path());
        }
        return true;
    }
    // The handler may replace this playback or destroy its owner: check both on a copy.
    const Ref<Object> owner = m_owner;
    const uint64_t generation = m_generation;
    // ev lies inside the clip, which a handler could otherwise release while its argument is in
    // use.
    const std::shared_ptr<const AnimationClip> keep = m_clip;
    root->SendMessage(ev.function, ev.arg);
    return owner && generation == m_generation;
}

// Sends the events after from and up to and including to; one exactly at from goes out only with
// includeFrom. With events at 0, 0.5 and 1, a first step from 0 to 0.5 sends two, and the step
// from 0.5 to 1 sends only the last, so none is sent twice. The early break relies on events being
// sorted by time.
bool ClipPlayback::FireEvents(float from, float to, bool includeFrom) {
    const std::shared_ptr<const AnimationClip> clip = m_clip;  // kept alive while handlers run
    for (const AnimationEvent& ev : clip->events) {
        if (ev.time > to) break;
        if (ev.time < from || (ev.time == from && !includeFrom)) continue;
        if (!Fire(ev)) return false;
    }
    return true;
}

void ClipPlayback::Advance(float dt) {
    if (!m_clip || m_finished) return;
    const Ref<Object> owner = m_owner;
    const uint64_t generation = m_generation;
    // The owner is tested first because this playback may be a member of it, as in Animator, and
    // then m_generation must not be read once the owner is gone.
    auto stillMine = [&] { return owner && generation == m_generation; };

    // Only the first step after Start includes events exactly at the start time; for later steps
    // the previous one has sent them.
    const bool first = !m_begun;
    m_begun = true;
    const float len = m_clip->length;
    const float prev = m_time;
    float next = m_time + std::max(dt, 0.0f);
    bool wrapped = false;
    // At length 1, a step of 0.3 from 0.9 reaches 1.2 and wraps to 0.2. A step over several
    // lengths also counts as one wrap.
    if (m_loop && len > 0) {
        if (next >= len) {
            wrapped = true;
            next = std::fmod(next, len);
        }
    } else if (next >= len) {
        // A one-shot stops exactly at its end, so the last pose and events at the full length are
        // not missed. A looping clip of zero length also finishes here, on its first step.
        next = len;
        m_finished = true;
    }
    m_time = next;
    // The pose is written before the events go out, so a handler sees the objects as they are at
    // the new time.
    Apply();

    if (!wrapped) {
        if (!FireEvents(prev, m_time, first)) return;
    } else {
        // A wrap goes out in order: the rest of the old pass, then onComplete, then the new pass
        // from 0 with events at 0 included. In the example above that is 0.9 to 1, then 0 to 0.2.
        if (!FireEvents(prev, len, first)) return;
        if (onComplete) {
            CallComplete();
            if (!stillMine()) return;
        }
        if (!FireEvents(0, m_time, true)) return;
    }
    // m_finished makes later calls return at the top, so a one-shot completes once per start,
    // after its last events.
    if (m_finished && onComplete) CallComplete();
}

void ClipPlayback::CallComplete() {
    // Held aside while it runs, as it may start another clip that sets a callback of its own;
    // moved rather than copied, since a copy of a callback with captures allocates.
    const Ref<Object> owner = m_owner;
    std::function<void()> cb;
    cb.swap(onComplete);
    cb();
    // The callback goes back only if the owner still exists and no new one was set meanwhile,
    // which lets a loop call it on the next wrap. The owner comes first in the test, as onComplete
    // may be gone with it.
    if (owner && !onComplete) onComplete.swap(cb);
}

}  // namespace wr
