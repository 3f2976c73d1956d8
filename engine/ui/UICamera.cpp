/*
 * Turns finger events into calls on scene objects. World hooks keep a list of the colliders; a
 * raycast walks it for one camera and picks the hit with the highest draw key. A Down event stores
 * its hit in a record for that finger, and later Move and Up events go to the stored object
 * without another raycast. The record is erased after Up or Cancel. While an event is delivered,
 * static members describe it to the handlers.
 */
#include "engine/ui/UICamera.h"

#include "engine/core/EngineSystem.h"
#include "engine/core/ScratchLists.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIWidget.h"

#include <algorithm>
#include <climits>
#include <map>
#include <unordered_map>

namespace wr {
namespace {

// Local to this file, which is why Notify takes its kind as a plain int.
enum NotifyKind { kPress, kClick, kDrag };

// Built on first use, so a UICamera constructed during static initialization already finds it. The
// pointers are not owned: the constructor adds them and the destructor takes them out.
std::vector<UICamera*>& Cameras() {
    static std::vector<UICamera*> v;
    return v;
}

// Every collider in the world, kept by the world's component hooks, in the order they came.
// A removal empties its slot in constant time; the list closes up once half of it is empty, so a
// teardown of N colliders costs O(N), not O(N^2).
struct ColliderList {
    std::vector<Collider2D*> slots;
    std::unordered_map<const Collider2D*, size_t> at;
    size_t holes = 0;

    void Add(Collider2D* c) {
        // A collider holds one slot at most; with two, Remove would clear only the one that the
        // index knows.
        if (at.contains(c)) return;
        at.emplace(c, slots.size());
        slots.push_back(c);
    }
    void Remove(const Collider2D* c) {
        auto it = at.find(c);
        if (it == at.end()) return;
        slots[it->second] = nullptr;
        at.erase(it);
        // With 5 slots the second removal leaves them alone (4 is not over 5) and the third closes
        // the list up (6 is).
        if (++holes * 2 > slots.size()) Compact();
    }
    void Compact() {
        std::erase(slots, nullptr);
        // Erasing keeps the order but moves the colliders, so each index has to be written anew.
        for (size_t i = 0; i < slots.size(); ++i) at[slots[i]] = i;
        holes = 0;
    }
};

ColliderList& Colliders() {
    static ColliderList v;
    return v;
}

// Elements of a std::map stay where they are when others come or go, so s_current can point into
// one while handlers run.
std::map<int, UICamera::MouseOrTouch>& Touches() {
    static std::map<int, UICamera::MouseOrTouch> m;
    return m;
}

struct Hooks {
    Hooks() {
        World::Get().componentAddedHooks.push_back([](Component* c) {
            if (auto* col = dynamic_cast<Collider2D*>(c)) Colliders().Add(col);
        });
        World::Get().componentRemovedHooks.push_back([](Component* c) {
            // The cast finds a Collider2D only while the object still is one, so this hook has to
            // run before its destructor does; otherwise a dead pointer would stay in the slots.
            if (auto* col = dynamic_cast<Collider2D*>(c)) Colliders().Remove(col);
        });
        Input::AddHandler(&UICamera::ProcessEvents, -100);
    }
};
const Hooks s_hooks;

// Clears finger records between tests.
class UIEventSystem : public EngineSystem {
public:
    static UIEventSystem& Instance() {
        static UIEventSystem s;
        return s;
    }
    const char* Name() const override { return "UIEvents"; }
    void Reset() override { UICamera::ResetTouches(); }
};

const DrawKey kBottom{INT_MIN, INT_MIN, INT_MIN, INT_MIN, 0, INT_MIN, 0};

// Where the object draws among the others: its own drawable, else the topmost one below it.
DrawKey KeyOf(SceneObject* o) {
    // A drawn drawable of its own decides even when a child draws above it. An object with nothing
    // drawn gets kBottom.
    if (auto* d = o->GetComponent<Drawable>(); d && d->ShouldDraw()) return d->SortKey();
    DrawKey best = kBottom;
    for (Drawable* d : o->GetComponentsInChildren<Drawable>())
        if (d->ShouldDraw()) best = std::max(best, d->SortKey());
    return best;
}

// Whether a component of the object takes UI events; physics bodies without one let taps through.
bool HandlesUIEvents(const SceneObject* o) {
    for (auto& c : o->GetAllComponents())
        if (const TypeInfo* t = c->GetTypeInfo(); t && t->handlesUIEvents && c->IsEnabled()) return true;
    return false;
}

bool InsideQuad(const Vec2 q[4], Vec2 p) {
    // The corners go round one way; the point is inside when it is on the same side of every edge.
    bool pos = false, neg = false;
    // For the square (0,0), (0,1), (1,1), (1,0) the point (0.5, 0.5) gives -0.5 on each edge and
    // is inside. The point (2, 0.5) gives -2 on the first edge and +1 on the third, so it is
    // outside. A point on an edge gives 0 there, which sets neither flag and counts as inside.
    for (int i = 0; i < 4; ++i) {
        const Vec2 a = q[i], b = q[(i + 1) % 4];
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        pos |= cross > 0;
        neg |= cross < 0;
    }
    return !(pos && neg);
}

bool InsideClips(SceneObject* o, Vec2 world) {
    // A widget answers for its own clip; an object without one is tested against a panel found
    // through its parents, and with neither nothing clips it.
    if (auto* w = o->GetComponent<UIWidget>()) return w->IsInsideClip(world);
    if (auto* p = o->GetComponentInParent<UIPanel>()) return p->IsVisible(world);
    return true;
}

}  // namespace

WR_ENGINE_SYSTEM(UIEventSystem)

WR_REGISTER_COMPONENT(UICamera) {
    t.Field("eventReceiverMask", &UICamera::eventReceiverMask)
        .Field("mouseDragThreshold", &UICamera::mouseDragThreshold)
        .Field("mouseClickThreshold", &UICamera::mouseClickThreshold)
        .Field("touchDragThreshold", &UICamera::touchDragThreshold)
        .Field("touchClickThreshold", &UICamera::touchClickThreshold);
}

UICamera::UICamera() {
    // The input handler drives this class, so it asks for no per-frame calls.
    wantsUpdate = wantsFixedUpdate = wantsLateUpdate = false;
    Cameras().push_back(this);
}

UICamera::~UICamera() { std::erase(Cameras(), this); }

Camera* UICamera::GetCamera() const { return GetGameObject() ? GetGameObject()->GetComponent<Camera>() : nullptr; }

std::vector<UICamera*> UICamera::GetList() {
    std::vector<UICamera*> v;
    for (UICamera* u : Cameras()) {
        Camera* c = u->GetCamera();
        if (u->GetGameObject() && u->GetGameObject()->InWorld() && u->IsActiveAndEnabled() && c && c->IsActiveAndEnabled())
            v.push_back(u);
    }
    // Cameras of equal depth stay in the order they were constructed. The filter above lets
    // GetCamera be used here without a null test.
    std::stable_sort(v.begin(), v.end(), [](UICamera* a, UICamera* b) { return a->GetCamera()->depth > b->GetCamera()->depth; });
    return v;
}

SceneObject* UICamera::Raycast(Vec2 screen) const {
    Camera* cam = GetCamera();
    if (!cam || !cam->IsActiveAndEnabled() || !IsActiveAndEnabled()) return nullptr;
    const Vec3 vp = cam->ScreenToViewportPoint({screen.x, screen.y, 0});
    if (vp.x < 0 || vp.x > 1 || vp.y < 0 || vp.y > 1) return nullptr;
    RenderSystem::Instance().NewEpoch();
    const Vec2 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0}).GetXY();
    // A layer must be in both masks. With the default eventReceiverMask of -1, all bits set, the
    // camera's culling mask decides alone.
    const int mask = eventReceiverMask & cam->cullingMask;
    SceneObject* best = nullptr;
    DrawKey bestKey = kBottom;
    uint64_t bestId = 0;
    for (Collider2D* c : Colliders().slots) {
        // A removed collider leaves a null slot until the list is compacted.
        if (!c) continue;
        SceneObject* o = c->GetGameObject();
        if (!o || !o->InWorld() || !c->IsActiveAndEnabled()) continue;
        const int layer = o->GetLayer();
        // The range is tested before the shift, because shifting an int by a negative count or by
        // 32 or more is undefined.
        if (layer < 0 || layer > 31 || !(mask & (1 << layer))) continue;
        if (!c->OverlapPoint(world) || !InsideClips(o, world)) continue;
        if (c->usedByPhysics && !HandlesUIEvents(o)) continue;
        // Left until after the other tests, since it may search all the drawables below the
        // object.
        const DrawKey k = KeyOf(o);
        // The first hit is taken whatever its key, even kBottom. Equal keys go to the higher
        // component id, so the result does not depend on the order of the slots.
        if (!best || k > bestKey || (k == bestKey && c->GetId() > bestId)) {
            best = o;
            bestKey = k;
            bestId = c->GetId();
        }
    }
    return best;
}

SceneObject* UICamera::RaycastAll(Vec2 screen, UICamera** hitCamera) {
    // The first camera with a hit ends the search, so draw keys are not compared between cameras.
    for (UICamera* u : GetList())
        if (SceneObject* o = u->Raycast(screen)) {
            if (hitCamera) *hitCamera = u;
            return o;
        }
    // Without a hit the front camera is still reported, so a press on empty space gets that
    // camera's thresholds in ProcessEvents.
    if (hitCamera) *hitCamera = GetList().empty() ? nullptr : GetList().front();
    return nullptr;
}

std::vector<Component*> UICamera::FindWidgetsAt(Vec2 world, std::string_view typeName) {
    struct Hit {
        Component* c;
        DrawKey key;
        size_t order;  // among equal keys the later widget draws on top
    };
    std::vector<Hit> hits;
    // The search goes over drawables, not colliders, so a widget without a collider can be found
    // too.
    const auto& drawables = RenderSystem::Instance().Drawables();
    for (size_t i = 0; i < drawables.size(); ++i) {
        Drawable* d = drawables[i];
        auto* w = dynamic_cast<UIWidget*>(d);
        if (!w || !w->ShouldDraw()) continue;
        SceneObject* o = w->GetGameObject();
        if (!o || !o->InWorld() || !o->IsActiveInHierarchy()) continue;
        Vec2 corners[4];
        w->GetWorldCorners(corners);
        if (!InsideQuad(corners, world) || !w->IsInsideClip(world)) continue;
        for (auto& c : o->GetAllComponents())
            if (const TypeInfo* t = c->GetTypeInfo(); t && t->IsA(typeName)) {
                // The first component that matches stands for the widget; the break keeps further
                // matches on it out of the list.
                hits.push_back({c.get(), w->SortKey(), i});
                break;
            }
    }
    std::sort(hits.begin(), hits.end(),
              [](const Hit& a, const Hit& b) { return a.key != b.key ? b.key < a.key : a.order > b.order; });
    std::vector<Component*> out;
    out.reserve(hits.size());
    for (const Hit& h : hits) out.push_back(h.c);
    return out;
}

// The pointer leads into the map and is dead once the finger's Up or Cancel has been handled, or
// after ResetTouches.
const UICamera::MouseOrTouch* UICamera::GetTouch(int fingerId) {
    auto it = Touches().find(fingerId);
    return it == Touches().end() ? nullptr : &it->second;
}

void UICamera::ResetTouches() {
    Touches().clear();
    // A handler may call this during delivery, so s_current must not keep pointing at an erased
    // record.
    s_current = nullptr;
    s_currentId = -100;
    s_currentCamera = nullptr;
}

void UICamera::Notify(SceneObject* target, int kind, bool flag, Vec2 delta) {
    if (!target || !target->InWorld() || !target->IsActiveInHierarchy() || !s_enabled) return;
    // Handlers may add or destroy components, so the loop runs over a snapshot of references. A
    // destroyed component reads as null and is skipped, one added meanwhile misses this event, and
    // one disabled by an earlier handler is passed over.
    static ScratchLists<Ref<Component>> s_snapshots;
    auto comps = s_snapshots.Take();
    for (auto& c : target->GetAllComponents()) comps->emplace_back(c.get());
    for (auto& r : *comps) {
        Component* c = r.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        if (kind == kPress)
            c->OnPress(flag);
        else if (kind == kClick)
            c->OnClick();
        else
            c->OnDrag(delta);
    }
}

void UICamera::ProcessEvents(const std::vector<PointerEvent>& events) {
    auto& touches = Touches();
    for (const PointerEvent& ev : events) {
        auto it = touches.find(ev.fingerId);
        if (ev.kind == PointerEvent::Down) {
            MouseOrTouch rec;
            rec.id = ev.fingerId;
            rec.isMouse = ev.isMouse;
            rec.pos = rec.lastPos = rec.startPos = ev.position;
            UICamera* cam = nullptr;
            // With events off or the pointer captured, the record is made all the same, with no
            // object and no camera. The finger's later events then find it, use the fallback
            // thresholds and reach nobody.
            if (s_enabled && !(s_capture && s_capture(ev.position))) {
                rec.pressed = RaycastAll(ev.position, &cam);
                rec.pressedCamera = cam;
            }
            // A second Down of the same finger replaces its old record.
            it = touches.insert_or_assign(ev.fingerId, rec).first;
        }
        // A Move or Up without a recorded Down, as after ResetTouches, is dropped.
        if (it == touches.end()) continue;
        MouseOrTouch& t = it->second;
        // Only UICamera pointers are stored in pressedCamera, which makes the static cast valid;
        // null stays null.
        auto* ucam = static_cast<UICamera*>(t.pressedCamera.Get());
        s_current = &t;
        s_currentId = t.id;
        s_lastPos = ev.position;
        s_currentCamera = ucam ? ucam->GetCamera() : nullptr;
        switch (ev.kind) {
            case PointerEvent::Down:
                Notify(t.pressed.Get(), kPress, true, {});
                break;
            case PointerEvent::Move: {
                t.lastPos = t.pos;
                t.delta = ev.position - t.pos;
                t.pos = ev.position;
                t.totalDelta += t.delta;
                const float click = ucam ? (t.isMouse ? ucam->mouseClickThreshold : ucam->touchClickThreshold) : 10.0f;
                const float drag = ucam ? (t.isMouse ? ucam->mouseDragThreshold : ucam->touchDragThreshold) : 4.0f;
                // With the mouse threshold of 10, a move by (6, 8) has squared length 100, not
                // over 100, and can still click. Once lost, the click does not come back when the
                // finger returns.
                if (t.clickNotification && (t.pos - t.startPos).SqrLength() > click * click) t.clickNotification = false;
                Vec2 dragDelta = t.delta;
                // With a threshold of 4, two moves of 3 pixels give 9, not over 16, then 36: the
                // drag starts on the second and reports 6 pixels, not 3. By default a mouse moved
                // more than 4 and up to 10 pixels both drags and clicks.
                if (!t.dragStarted && t.totalDelta.SqrLength() > drag * drag) {
                    t.dragStarted = true;
                    dragDelta = t.totalDelta;  // nothing of the movement before the start is lost
                }
                if (t.dragStarted) Notify(t.pressed.Get(), kDrag, false, dragDelta);
                break;
            }
            case PointerEvent::Up:
            case PointerEvent::Cancel: {
                // Target and click are copied out before a handler runs. The release comes before
                // the click, and a Cancel gives the release alone.
                Ref<SceneObject> target = t.pressed;
                const bool click = ev.kind == PointerEvent::Up && t.clickNotification;
                Notify(target.Get(), kPress, false, {});
                // The press handler may have reset the records; t is not touched again.
                if (click && target && touches.count(ev.fingerId)) Notify(target.Get(), kClick, false, {});
                break;
            }
        }
        // Outside a delivery the getters answer with these neutral values; only the last position
        // is kept.
        s_current = nullptr;
        s_currentId = -100;
        s_currentCamera = nullptr;
        // Erased by id, not through the iterator, which a reset inside a handler would have made
        // invalid.
        if (ev.kind == PointerEvent::Up || ev.kind == PointerEvent::Cancel) touches.erase(ev.fingerId);
    }
}

}  // namespace wr
