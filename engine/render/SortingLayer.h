#pragma once
// Named sorting layers of sprite renderers, back to front. A renderer's layer orders it before
// its sorting order does; both come after the material's render queue.

#include <string>
#include <vector>

namespace wr {

class SortingLayers {
public:
    /// The layers back to front; the default list is Background, Default, Foreground, Effects, UI.
    static void SetOrder(std::vector<std::string> names);
    static const std::vector<std::string>& Names();
    /// Position of a layer, back to front. An unknown name warns once and counts as "Default".
    static int IndexOf(const std::string& name);
};

}  // namespace wr
