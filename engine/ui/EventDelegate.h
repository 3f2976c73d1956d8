#pragma once
// Actions bound to an event, from a scene file or from code. In a file an action names an
// object of the same file and a message its components answer:
//   "onClick": [{"target": "Panel/Door", "method": "Open"}, {"target": "Sound", "method": "Play", "arg": "click"}]

#include "engine/core/Object.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/Message.h"

#include <functional>
#include <string>
#include <vector>

namespace wr {

class SceneObject;

struct EventDelegate {
    Ref<SceneObject> target;
    std::string method;
    MessageArg arg;
    std::function<void()> callback;  ///< set from code instead of target and method

    /// A callback, or a target that still exists with a method name.
    bool IsValid() const;
    void Execute() const;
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
