// Housekeeping of the UI toolkit: pictures of text that nobody drew for a while are dropped.

#include "engine/core/EngineSystem.h"
#include "engine/time/Time.h"
#include "engine/ui/TextLayout.h"

namespace wr {
namespace {

class UISystem : public EngineSystem {
public:
    static UISystem& Instance() {
        static UISystem s;
        return s;
    }
    const char* Name() const override { return "UI"; }
    int Order() const override { return 910; }
    void Shutdown() override { TextCache::Clear(); }
    void Reset() override { TextCache::Clear(); }
    void EndFrame() override {
        if (Time::GetFrameCount() % 60 == 0) TextCache::Trim(Time::GetFrameCount());
    }
};

}  // namespace

WR_ENGINE_SYSTEM(UISystem)

}  // namespace wr
