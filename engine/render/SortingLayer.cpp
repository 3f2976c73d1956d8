/*
 * Keeps one process-wide list of layer names and turns a name into its position, 0 being furthest
 * back.
 */
#include "engine/render/SortingLayer.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <set>

namespace wr {
namespace {

struct LayerState {
    std::vector<std::string> names{"Background", "Default", "Foreground", "Effects", "UI"};
    std::set<std::string> warned;
};

LayerState& S() {
    static LayerState s;
    return s;
}

}  // namespace

void SortingLayers::SetOrder(std::vector<std::string> names) {
    // IndexOf falls back to "Default", so the list must contain it. An order of A, B becomes
    // Default, A, B.
    if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
    S().names = std::move(names);
    // A name unknown in the new order warns again, once.
    S().warned.clear();
}

const std::vector<std::string>& SortingLayers::Names() { return S().names; }

int SortingLayers::IndexOf(const std::string& name) {
    auto& v = S().names;
    if (name.empty() || name == "Default") return static_cast<int>(std::find(v.begin(), v.end(), "Default") - v.begin());
    if (auto it = std::find(v.begin(), v.end(), name); it != v.end()) return static_cast<int>(it - v.begin());
    if (S().warned.insert(name).second) Log::Warning("unknown sorting layer \"{}\"; drawn as Default", name);
    return IndexOf("Default");
}

}  // namespace wr
