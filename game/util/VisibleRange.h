#pragma once
// Switches another object on while this object's renderer is seen by a camera, and off while it
// is not; optionally keeps this object at a fixed offset from that target. The object's name
// shows the state in the hierarchy: "( 0 0 )   name" seen, "( -  - )   name" unseen.

#include "engine/scene/Component.h"

#include <string>

namespace wr {

class VisibleRange : public Component {
    WR_COMPONENT(VisibleRange, Component)
public:
    VisibleRange();

    Ref<SceneObject> _Target;
    bool isFollow = false;

    void Start() override;
    void Update() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

private:
    bool RendererVisible() const;
    void Rename(bool visible);

    Vec3 m_offset{};
    std::string m_name;
};

}  // namespace wr
