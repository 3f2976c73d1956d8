#pragma once
// The back key of a scene (Escape on desktop, the back button on Android). It keeps the views
// opened over the scene, oldest first; each press closes the topmost one, and with none open does
// what the scene is set for: go to a scene, quit, or ask first with the leave confirmation.
//
//   {"type": "QuitApp", "_BackType": "EXP", "LevelName": "select"}

#include "engine/core/Enum.h"
#include "engine/scene/Component.h"
#include "game/app/MgrLevel.h"
#include "game/app/ViewRegistry.h"

#include <string>
#include <vector>

namespace wr {

/// What the back key does when no view is open. Defult and Title go to LevelName; EXP asks first.
WR_ENUM(QuitType, Defult, Quit, Title, EXP)

class QuitApp : public Component, public ViewRegistry {
    WR_COMPONENT(QuitApp, Component)
public:
    QuitType _BackType = QuitType::Title;
    /// The transition of Defult and Title.
    SceneLoadType _LoadType = SceneLoadType::LoadingCacheStreamFadeAsync;
    std::string LevelName = "title";
    /// The open views, oldest first.
    std::vector<Ref<SceneObject>> _ViewLists;

    void RegisterView(SceneObject* view) override;

    void Awake() override;
    void Update() override;

    /// What one press of the back key does (Update calls it when the key went down).
    void OnBackKey();

    /// The open views still alive, oldest first (the dead ones stay listed until the next press).
    size_t OpenViewCount() const;

private:
    void OpenConfirmation();
};

}  // namespace wr
