#pragma once
// The workshop's background follows the chosen vehicle's group (vehicle index / 6).

#include "engine/scene/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace wr {

class PictureLoad;
class UITexture;

class AS_BG_Change : public Component {
    WR_COMPONENT(AS_BG_Change, Component)
public:
    AS_BG_Change();
    ~AS_BG_Change() override;
    /// One picture per vehicle group, by name under Textures/. Only the group's own is loaded:
    /// each is a whole screen (5 MB in the driver), and a visit shows one of them. It loads a
    /// slice a frame while the workshop is still white, so no frame of the workshop's start
    /// spends long on it.
    std::vector<std::string> _BGs;
    void Start() override;
    void Update() override;
    /// Whether the picture is still on its way.
    bool Loading() const { return m_load != nullptr; }

private:
    void Show(std::shared_ptr<class Texture> picture);
    std::unique_ptr<PictureLoad> m_load;
    std::string m_path;
};

}  // namespace wr
