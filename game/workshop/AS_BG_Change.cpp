#include "game/workshop/AS_BG_Change.h"

#include "engine/core/Check.h"
#include "engine/render/Texture.h"
#include "engine/ui/UITexture.h"
#include "game/app/App.h"
#include "game/app/MgrResource.h"
#include "game/data/MgrData.h"

namespace wr {

WR_REGISTER_COMPONENT(AS_BG_Change) { t.Field("_BGs", &AS_BG_Change::_BGs); }

void AS_BG_Change::Start() {
    const MgrData* data = App::Data();
    const int car = data ? data->CurrentCar : 0;
    const int group = car / 6;
    UITexture* texture = GetComponent<UITexture>();
    WR_ERROR_IF(car < 0 || group >= static_cast<int>(_BGs.size()),
                "{}: no background for vehicle {} (group {}); the picture stays", GetGameObject()->Path(), car, group);
    if (!texture) return;
    const std::string& name = _BGs[static_cast<size_t>(group)];
    MgrResource* resources = App::Resource();
    auto picture = resources ? resources->Load<Texture>(name, ResourceRoot::TextureRoot) : nullptr;
    WR_ERROR_IF(!picture, "{}: no picture Textures/{}; the picture stays", GetGameObject()->Path(), name);
    TextureRef ref;
    ref.path = std::string(MgrResource::Prefix(ResourceRoot::TextureRoot)) + name;
    ref.texture = std::move(picture);
    texture->mainTexture = std::move(ref);
}

}  // namespace wr
