#pragma once
// A debug aid that prints which of its layer bits are set.

#include "engine/core/Enum.h"
#include "engine/scene/Component.h"

namespace wr {

WR_ENUM(WdsLayer, Layer1, Layer2, Layer3, Layer4, Layer5, Layer6, Layer7, Layer8, Layer9, Layer10)

/// A bit mask of WdsLayer values: a number, or a list of value names (["Layer1", "Layer3"]).
struct WdsLayerMask {
    int32_t bits = 0;
    static bool FromJson(const nlohmann::json& j, WdsLayerMask& v, LoadContext& ctx, std::string& err);
};

class MyWdsCompoment : public Component {
    WR_COMPONENT(MyWdsCompoment, Component)
public:
    MyWdsCompoment();

    WdsLayerMask layer;

    /// Whether bit n of layer is set.
    bool HasLayer(int n) const;

    void Start() override;
};

}  // namespace wr
