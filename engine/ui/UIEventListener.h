#pragma once
// Hands the UI events of its object (press, click, drag) to callbacks set from code and to
// actions bound in scene files:
//   UIEventListener::Get(button).onClick = [](SceneObject* go) { ... };
//   {"type": "UIEventListener", "onClick": [{"target": "Door", "method": "Open"}]}

#include "engine/scene/Component.h"
#include "engine/ui/EventDelegate.h"

#include <functional>

namespace wr {

class UIEventListener : public Component {
    WR_COMPONENT(UIEventListener, Component)

public:
    UIEventListener();

    std::function<void(SceneObject*)> onClick;
    std::function<void(SceneObject*, bool)> onPress;
    std::function<void(SceneObject*, Vec2)> onDrag;  ///< delta in screen pixels, y up

    EventList clickActions;    ///< "onClick" in scene files
    EventList pressActions;    ///< "onPress": on press down only
    EventList releaseActions;  ///< "onRelease": on press up

    /// The listener of the object, added when it has none. A null object gets a detached
    /// listener that never fires (and a log line).
    static UIEventListener& Get(SceneObject* obj);

    void OnPress(bool isDown) override;
    void OnClick() override;
    void OnDrag(Vec2 delta) override;
};

}  // namespace wr
