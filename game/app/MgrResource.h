#pragma once
// Assets built into the resources folder, found under a few fixed sub-folders.

#include "engine/assets/Asset.h"
#include "engine/core/Enum.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>

namespace wr {

WR_ENUM(ResourceRoot, Root, JsonRoot, PrefabRoot, AnimationRoot, TextureRoot, AudioRoot)

class MgrResource : public Component {
    WR_COMPONENT(MgrResource, Component)
public:
    /// The sub-folder a root stands for ("Audios/"); empty for Root. Null for a value outside the enumeration.
    static const char* Prefix(ResourceRoot root);

    /// The asset at the root's prefix + path, or null when there is none (or the root is unknown).
    std::shared_ptr<Asset> Load(const std::string& path, ResourceRoot root);
    template <class T>
    std::shared_ptr<T> Load(const std::string& path, ResourceRoot root) {
        return std::dynamic_pointer_cast<T>(Load(path, root));
    }
};

}  // namespace wr
