#include "game/util/ApplyCustomShader.h"

#include "engine/assets/Resources.h"
#include "engine/render/Drawable.h"
#include "engine/ui/UIWidget.h"

#include <string>
#include <vector>

namespace wr {

WR_REGISTER_COMPONENT(ApplyCustomShader) {}

ApplyCustomShader::ApplyCustomShader() {
    wantsUpdate = false;
    wantsFixedUpdate = false;
    wantsLateUpdate = false;
}

void ApplyCustomShader::Start() {
    std::vector<MaterialRef*> slots;
    if (auto* r = GetComponent<Renderer>())
        slots.push_back(&r->material);
    else if (auto* w = GetComponent<UIWidget>())
        slots.push_back(&w->material);
    // Every name first, then the swaps, so a material shared by two slots is looked up once.
    std::vector<std::string> names;
    for (MaterialRef* m : slots) names.push_back(*m ? m->Get()->path : std::string());
    for (size_t i = 0; i < slots.size(); ++i) {
        if (names[i].empty()) continue;  // inline or default: nothing to look up
        if (auto own = Resources::Load<Material>(names[i])) slots[i]->material = std::move(own);
    }
}

}  // namespace wr
