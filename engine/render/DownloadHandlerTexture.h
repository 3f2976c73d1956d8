#pragma once
// A web request whose body is decoded into a picture when it arrives: only PNG and JPEG of a
// sane size (PictureProbe) are decoded; anything else fails the request as DataProcessingError.
//
//   auto req = GetTexture(url);
//   co_await req->SendWebRequest();
//   if (auto tex = DownloadHandlerTexture::GetContent(*req)) widget->SetTexture(tex);

#include "engine/net/WebRequest.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>

namespace wr {

class DownloadHandlerTexture : public DownloadHandler {
public:
    bool Complete(WebRequest& request, std::string& error) override;
    /// The picture of a finished request made by GetTexture; null while not done or on failure.
    static std::shared_ptr<Texture> GetContent(const WebRequest& request);
    std::shared_ptr<Texture> texture;
};

std::unique_ptr<WebRequest> GetTexture(const std::string& url);

/// Decodes bytes from outside into a picture after PictureProbe accepted them; null with the
/// reason otherwise. `what` names the source in the reason.
std::shared_ptr<Texture> DecodeOutsidePicture(std::string_view bytes, const std::string& what, std::string& error);

}  // namespace wr
