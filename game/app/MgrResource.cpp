/*
 * Maps a resource root to its folder prefix and loads the asset at prefix plus path.
 */
#include "game/app/MgrResource.h"

#include "engine/assets/Resources.h"

namespace wr {

WR_REGISTER_COMPONENT(MgrResource) {}

const char* MgrResource::Prefix(ResourceRoot root) {
    switch (root) {
        case ResourceRoot::Root:
            return "";
        case ResourceRoot::JsonRoot:
            return "Jsons/";
        case ResourceRoot::PrefabRoot:
            return "Prefabs/";
        case ResourceRoot::AnimationRoot:
            return "Animations/";
        case ResourceRoot::TextureRoot:
            return "Textures/";
        case ResourceRoot::AudioRoot:
            return "Audios/";
    }
    return nullptr;
}

std::shared_ptr<Asset> MgrResource::Load(const std::string& path, ResourceRoot root) {
    const char* prefix = Prefix(root);
    // Must come before the concatenation, since adding a null pointer to a string is undefined.
    if (!prefix) return nullptr;
    // Path "click" with AudioRoot asks for "Audios/click".
    return Resources::Load(prefix + path);
}

}  // namespace wr
