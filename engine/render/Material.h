#pragma once
// How a renderer's pictures are blended, tinted and ordered. The render queue orders everything
// a camera draws before any other key: 3000 is the default for sprites and widgets, and an effect
// material at 3090 draws after all of them.
//
// A material file (Materials/Sparkle.material.json): {"renderQueue": 3090, "blend": "Additive",
// "color": "#ffffffff"}. A component field takes a material's resource path or the same object inline.

#include "engine/assets/Asset.h"
#include "engine/core/Enum.h"
#include "engine/core/Math.h"
#include "engine/scene/FieldCodec.h"

#include <memory>
#include <string>

namespace wr {

WR_ENUM(BlendMode, Alpha, Additive, Multiply, Opaque)

class Material : public Asset {
public:
    static constexpr int kDefaultQueue = 3000;

    std::string name = "Default";
    int renderQueue = kDefaultQueue;
    BlendMode blend = BlendMode::Alpha;
    Color color = Color::White();  ///< multiplies the renderer's own colour

    /// Reads a material object; unknown keys are ignored, bad values are errors naming the key.
    static bool ReadJson(const nlohmann::json& j, Material& m, std::string& err);
};

/// A component field holding a material; empty means the default one (queue 3000, alpha blend).
struct MaterialRef {
    std::shared_ptr<Material> material;

    Material* Get() const { return material.get(); }
    Material* operator->() const { return material.get(); }
    explicit operator bool() const { return material != nullptr; }
    int GetRenderQueue() const { return material ? material->renderQueue : Material::kDefaultQueue; }
    static bool FromJson(const nlohmann::json& j, MaterialRef& v, LoadContext& ctx, std::string& err);
};

}  // namespace wr
