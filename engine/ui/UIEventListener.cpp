/*
 * Runs the callback set from code first and then the actions from the scene file; a drag has only
 * the callback.
 */
#include "engine/ui/UIEventListener.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace wr {

WR_REGISTER_COMPONENT(UIEventListener) {
    t.Field("onClick", &UIEventListener::clickActions)
        .Field("onPress", &UIEventListener::pressActions)
        .Field("onRelease", &UIEventListener::releaseActions);
}

UIEventListener::UIEventListener() { wantsUpdate = wantsFixedUpdate = wantsLateUpdate = false; }

UIEventListener& UIEventListener::Get(SceneObject* obj) {
    if (!obj) {
        Log::Error("UIEventListener::Get: no object");
        static UIEventListener detached;
        // One detached listener serves all calls with null, so the callbacks an earlier caller
        // stored are cleared each time.
        detached.onClick = nullptr;
        detached.onPress = nullptr;
        detached.onDrag = nullptr;
        return detached;
    }
    if (auto* l = obj->GetComponent<UIEventListener>()) return *l;
    return *obj->AddComponent<UIEventListener>();
}

void UIEventListener::OnPress(bool isDown) {
    // The callback may destroy this listener. The reference then reads as null, and the action
    // lists, which are members, must not be touched.
    Ref<Component> self(this);
    if (onPress) {
        auto fn = onPress;  // the callback may replace itself
        fn(GetGameObject(), isDown);
    }
    if (!self) return;
    (isDown ? pressActions : releaseActions).Execute();
}

void UIEventListener::OnClick() {
    Ref<Component> self(this);
    if (onClick) {
        auto fn = onClick;
        fn(GetGameObject());
    }
    if (self) clickActions.Execute();
}

void UIEventListener::OnDrag(Vec2 delta) {
    // No reference to itself is needed here, as no member is used after the callback returns.
    if (onDrag) {
        auto fn = onDrag;
        fn(GetGameObject(), delta);
    }
}

}  // namespace wr
