/*
 * Keeps one list of systems, sorted again at each registration, so callers can walk it in Order().
 */
#include "engine/core/EngineSystem.h"

#include <algorithm>

namespace wr {
namespace {

// Built on first use, because registrars run during static initialisation, possibly before this
// file's own statics.
std::vector<EngineSystem*>& SystemList() {
    static std::vector<EngineSystem*> v;
    return v;
}

}  // namespace

void RegisterEngineSystem(EngineSystem* system) {
    auto& v = SystemList();
    if (std::find(v.begin(), v.end(), system) != v.end()) return;
    v.push_back(system);
    // Stable, so systems with equal Order() keep their registration order.
    std::stable_sort(v.begin(), v.end(), [](EngineSystem* a, EngineSystem* b) { return a->Order() < b->Order(); });
}

const std::vector<EngineSystem*>& EngineSystems() { return SystemList(); }

}  // namespace wr
