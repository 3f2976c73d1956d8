#pragma once
// A widget showing a whole picture (or the part uvRect selects): from the resources folder, a
// file on disk, or bytes in memory such as a downloaded PNG or JPG.

#include "engine/render/Texture.h"
#include "engine/ui/UIWidget.h"

#include <array>
#include <string_view>

namespace wr {

class UITexture : public UIWidget {
    WR_COMPONENT(UITexture, UIWidget)

public:
    TextureRef mainTexture;
    std::array<float, 4> uvRect{0, 0, 1, 1};  ///< x, y (from the bottom left), w, h as fractions

    void SetTexture(std::shared_ptr<Texture> tex);
    Texture* GetTexture() const { return mainTexture.Get(); }
    /// Decodes the picture and shows it; false (the old picture stays) when the bytes are bad.
    bool LoadFromBytes(std::string_view bytes, const std::string& what = "picture");
    bool LoadFromFile(const std::string& path);
    /// width and height become the picture's size in pixels (of the uvRect part).
    void MakePixelPerfect() override;

protected:
    void OnFill(DrawContext& ctx, const Affine2& localToPixels, Color tint) override;
};

}  // namespace wr
