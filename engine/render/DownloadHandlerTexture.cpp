/*
 * Fetches pictures over the web and decodes them on completion: GetTexture installs the handler,
 * its Complete fills texture, and GetContent reads that back.
 */
#include "engine/render/DownloadHandlerTexture.h"

#include "engine/render/PictureProbe.h"

namespace wr {

std::shared_ptr<Texture> DecodeOutsidePicture(std::string_view bytes, const std::string& what, std::string& error) {
    PictureProbe probe;
    // The probe goes first, so bytes it turns down never reach the decoder; it is also handed
    // error for the reason.
    if (!PictureProbe::Read(bytes, probe, error)) return nullptr;
    auto tex = Texture::FromBytes(bytes, what);
    if (!tex) {
        error = "the picture does not decode";
        return nullptr;
    }
    return tex;
}

bool DownloadHandlerTexture::Complete(WebRequest& request, std::string& error) {
    texture = DecodeOutsidePicture(request.GetData(), request.GetUrl(), error);
    return texture != nullptr;
}

std::shared_ptr<Texture> DownloadHandlerTexture::GetContent(const WebRequest& request) {
    if (!request.IsDone() || request.GetResult() != WebResult::Success) return nullptr;
    // The cast gives null for a request that carries another kind of handler.
    auto* h = dynamic_cast<DownloadHandlerTexture*>(request.GetHandler());
    return h ? h->texture : nullptr;
}

std::unique_ptr<WebRequest> GetTexture(const std::string& url) {
    auto req = WebRequest::Get(url);
    req->SetHandler(std::make_unique<DownloadHandlerTexture>());
    return req;
}

}  // namespace wr
