#pragma once
// The top of a UI tree. It scales itself so that manualHeight design units (768) are 2 world
// units: under a camera of orthographic size 1 the design height fills the screen's height,
// whatever the screen's pixel size. On a screen narrower than 4:3 it fits the design width
// (1024 units for 768) instead, so nothing of a layout made for 4:3 is cut at the sides; the
// extra height shows above and below. Widgets below it are measured in design units.

#include "engine/scene/Component.h"

#include <vector>

namespace wr {

class UIRoot : public Component {
    WR_COMPONENT(UIRoot, Component)

public:
    UIRoot();
    ~UIRoot() override;

    int manualHeight = 768;  ///< design units from the bottom of the screen to the top

    /// World units per design unit: 2 / ActiveHeight().
    float Scale() const;
    /// Design units the screen is high: manualHeight, more on screens narrower than 4:3.
    float ActiveHeight() const;
    /// Design units the screen is wide (1024 at 4:3 and narrower, about 1365 at 16:9).
    float ActiveWidth() const;
    /// Design units per screen pixel.
    float PixelSizeAdjustment() const;
    /// Writes the scale onto the transform (done on Awake and every LateUpdate).
    void UpdateScale();

    void Awake() override;
    void LateUpdate() override;

    /// Every UI root of the world, active or not, in creation order.
    static const std::vector<UIRoot*>& GetList();
};

}  // namespace wr
