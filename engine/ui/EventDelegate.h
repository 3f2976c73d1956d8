#pragma once
// Actions bound to an event, from a scene file or from code. In a file an action names an object
// of the same file (the object the list is on when left out), the component on it and a message
// that component's type registers:
//   "onClick": [{"target": "Panel/Door", "component": "Door", "method": "Open"},
//               {"target": "Sound", "component": "AE_Audio", "method": "Play", "arg": "click"}]
// The target, the component and the method are checked once the file is built. Without
// "component" (older files) the message goes to every component of the target that answers it.

#include "engine/core/Object.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/Message.h"

#include <functional>
#include <string>
#include <vector>

namespace wr {

class SceneObject;
class Component;

struct EventDelegate {
    Ref<SceneObject> target;
    std::string component;  ///< a type name; empty: every component of target that answers method
    std::string method;
    MessageArg arg;
    std::function<void()> callback;  ///< set from code instead of target and method

    /// A callback, or a target that still exists with a method name.
    bool IsValid() const;
    void Execute() const;
    /// The first component of target that is a `component`, or null.
    Component* FindComponent() const;
};

struct EventList {
    std::vector<EventDelegate> list;

    void Add(std::function<void()> fn);
    void Add(SceneObject* target, std::string method, MessageArg arg = {});
    void Clear() { list.clear(); }
    /// Whether any action is bound (and still valid).
    bool HasAny() const;
    /// Runs every valid action in order; actions added meanwhile wait for the next call.
    void Execute() const;

    static bool FromJson(const nlohmann::json& j, EventList& v, LoadContext& ctx, std::string& err);
};

}  // namespace wr
