/*
 * Reads a mask of layer bits from JSON, as a number or a list of names, and logs whether each of
 * the first seven is set when the component starts.
 */
#include "game/debug/MyWdsCompoment.h"

#include "engine/core/Log.h"

namespace wr {

WR_REGISTER_COMPONENT(MyWdsCompoment) { t.Field("layer", &MyWdsCompoment::layer); }

bool WdsLayerMask::FromJson(const nlohmann::json& j, WdsLayerMask& v, LoadContext& ctx, std::string& err) {
    if (j.is_number()) return FieldCodec<int32_t>::Read(j, v.bits, ctx, err);
    if (!j.is_array()) {
        err = "expected a mask or a list of layer names, got " + detail::JsonTypeName(j);
        return false;
    }
    // Collected apart from v, so a bad name in the list leaves v as it was.
    int32_t bits = 0;
    for (const auto& e : j) {
        WdsLayer layer{};
        if (!FieldCodec<WdsLayer>::Read(e, layer, ctx, err)) return false;
        // The enum value is the bit number, and a name given twice changes nothing.
        bits |= int32_t{1} << static_cast<int>(layer);
    }
    v.bits = bits;
    return true;
}

MyWdsCompoment::MyWdsCompoment() {
    wantsUpdate = false;
    wantsFixedUpdate = false;
    wantsLateUpdate = false;
}

bool MyWdsCompoment::HasLayer(int n) const { return n >= 0 && n < 32 && ((static_cast<uint32_t>(layer.bits) >> n) & 1u) != 0; }

void MyWdsCompoment::Start() {
    for (int i = 0; i < 7; ++i) Log::Info("Layer{}{}", i + 1, HasLayer(i) ? "True" : "False");
}

}  // namespace wr
