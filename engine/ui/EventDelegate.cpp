/*
 * Runs the actions bound to an event and builds lists of them from JSON. An action is either a
 * callback, which wins when set, or a message sent to a scene object through a reference that may
 * have expired by then. Loading first checks the whole array and then fills the list, while the
 * check that a target has the named component waits until later. That deferred work keeps pointers
 * to list elements, so the list must not be resized or moved before it has run.
 */
#include "engine/ui/EventDelegate.h"

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace wr {

bool EventDelegate::IsValid() const { return callback || (target && !method.empty()); }

void EventDelegate::Execute() const {
    if (callback) {
        callback();
        return;
    }
    SceneObject* o = target.Get();
    // The target can vanish after binding; the action then does nothing and reports nothing.
    if (!o) return;
    if (component.empty()) {
        o->SendMessage(method, arg);
        return;
    }
    // Looked up on each run, so no component pointer is kept that could dangle. A missing
    // component and a type without the method both end as a null handler and share the report
    // below.
    Component* c = FindComponent();
    const TypeInfo* info = c ? c->GetTypeInfo() : nullptr;
    const MessageHandler* h = info ? info->FindMessage(method) : nullptr;
    WR_FAIL_IF(!h, "{}: no {}.{} to run", o->Path(), component, method);
    if (!c->IsDestroying()) (*h)(*c, arg);
}

Component* EventDelegate::FindComponent() const {
    SceneObject* o = target.Get();
    if (!o) return nullptr;
    for (auto& c : o->GetAllComponents())
        if (const TypeInfo* info = c->GetTypeInfo(); info && info->IsA(component)) return c.get();
    return nullptr;
}

void EventList::Add(std::function<void()> fn) {
    EventDelegate d;
    d.callback = std::move(fn);
    list.push_back(std::move(d));
}

void EventList::Add(SceneObject* target, std::string method, MessageArg arg) {
    EventDelegate d;
    d.target = target;
    d.method = std::move(method);
    d.arg = std::move(arg);
    list.push_back(std::move(d));
}

bool EventList::HasAny() const {
    for (const auto& d : list)
        if (d.IsValid()) return true;
    return false;
}

void EventList::Execute() const {
    const std::vector<EventDelegate> copy = list;  // a handler may change the list
    // Validity is tested right before each action, as an earlier handler may have destroyed a
    // later target.
    for (const auto& d : copy)
        if (d.IsValid()) d.Execute();
}

bool EventList::FromJson(const nlohmann::json& j, EventList& v, LoadContext& ctx, std::string& err) {
    if (j.is_null()) {
        v.list.clear();
        return true;
    }
    if (!j.is_array()) {
        err = "expected an array of {\"target\", \"method\"} actions, got " + detail::JsonTypeName(j);
        return false;
    }
    // This pass only checks, so an error found here leaves v as it was.
    for (size_t i = 0; i < j.size(); ++i) {
        const auto& a = j[i];
        if (!a.is_object() || !a.contains("method") || !a["method"].is_string()) {
            err = "[" + std::to_string(i) + "]: expected {\"target\": path, \"component\": type, \"method\": name}";
            return false;
        }
        // A misspelt component or method fails the load here instead of when the event fires.
        // Without a component there is no type to check the method against.
        if (a.contains("component")) {
            const auto& c = a["component"];
            const TypeInfo* info = c.is_string() ? TypeRegistry::Instance().Find(c.get<std::string>()) : nullptr;
            if (!info) {
                err = "[" + std::to_string(i) + "]: unknown component type " + c.dump();
                return false;
            }
            if (!info->FindMessage(a["method"].get<std::string>())) {
                err = "[" + std::to_string(i) + "]: " + c.get<std::string>() + " has no method \"" +
                      a["method"].get<std::string>() + "\"";
                return false;
            }
        }
    }
    v.list.clear();
    // References resolve after the file is built and write into these elements: no reallocation.
    v.list.reserve(j.size());
    for (const auto& a : j) {
        v.list.emplace_back();
        EventDelegate& d = v.list.back();
        d.method = a["method"].get<std::string>();
        if (a.contains("component")) d.component = a["component"].get<std::string>();
        // Without a target the action runs on the object the list belongs to.
        const nlohmann::json target = a.contains("target") ? a["target"] : nlohmann::json(ctx.objectPath);
        if (!FieldCodec<Ref<SceneObject>>::Read(target, d.target, ctx, err)) return false;
        if (!d.component.empty()) {
            // Copied, because ctx.objectPath may name another object when the deferred check runs;
            // ctx itself is captured by reference and must outlive it.
            const std::string where = ctx.objectPath;
            EventDelegate* slot = &d;
            ctx.Defer([&ctx, slot, where] {
                if (slot->target && !slot->FindComponent())
                    Log::Warning("{}: {}: {} has no component {} for \"{}\"", ctx.file, where, slot->target->Path(),
                                 slot->component, slot->method);
            });
        }
        if (a.contains("arg")) {
            const auto& g = a["arg"];
            // Integers go first, since is_number() accepts them too and would turn 3 into 3.0f.
            // Null, arrays and objects leave arg at its default.
            if (g.is_number_integer())
                d.arg = MessageArg(g.get<int>());
            else if (g.is_number())
                d.arg = MessageArg(g.get<float>());
            else if (g.is_string())
                d.arg = MessageArg(g.get<std::string>());
            else if (g.is_boolean())
                d.arg = MessageArg(g.get<bool>() ? 1 : 0);
        }
    }
    return true;
}

}  // namespace wr
