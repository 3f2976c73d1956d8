#pragma once
// What keeps the list of views opened over a scene, so that the back key closes the topmost
// one first. The scene's back-key handler is one; it hands itself to the scene's manager
// (App::Scene()), where the view manager finds it. A scene without one records nothing.

namespace wr {

class SceneObject;

class ViewRegistry {
public:
    /// Appends a view that has just been opened over the scene (the topmost from now on).
    virtual void RegisterView(SceneObject* view) = 0;

protected:
    ~ViewRegistry() = default;
};

}  // namespace wr
