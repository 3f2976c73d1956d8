/*
 * Picks the workshop background for the current vehicle and puts it on the object's UITexture.
 * Start takes the picture from the resource cache if it is there, or else reads its file and
 * begins a PictureLoad. Update steps that load once a frame until it is done, and Show then caches
 * and assigns the result.
 */
#include "game/workshop/AS_BG_Change.h"

#include "engine/assets/Resources.h"
#include "engine/core/Check.h"
#include "engine/render/PackedPicture.h"
#include "engine/render/Texture.h"
#include "engine/ui/UITexture.h"
#include "game/app/App.h"
#include "game/app/MgrResource.h"
#include "game/data/MgrData.h"

#include <SDL.h>

namespace wr {
namespace {
// The background's share of a frame while it loads (the vehicle's own load runs beside it).
constexpr double kSliceMs = 1.5;
}  // namespace

WR_REGISTER_COMPONENT(AS_BG_Change) { t.Field("_BGs", &AS_BG_Change::_BGs); }

AS_BG_Change::AS_BG_Change() = default;
AS_BG_Change::~AS_BG_Change() = default;

void AS_BG_Change::Start() {
    const MgrData* data = App::Data();
    const int car = data ? data->CurrentCar : 0;
    // Whole-number division: vehicles 0 to 5 share group 0, and vehicle 17 gives group 2. An index
    // of -1 also divides to 0, so the check below has to test car itself as well as the group.
    const int group = car / 6;
    WR_ERROR_IF(car < 0 || group >= static_cast<int>(_BGs.size()),
                "{}: no background for vehicle {} (group {}); the picture stays", GetGameObject()->Path(), car, group);
    if (!GetComponent<UITexture>()) return;
    const std::string& name = _BGs[static_cast<size_t>(group)];
    m_path = std::string(MgrResource::Prefix(ResourceRoot::TextureRoot)) + name;
    if (auto cached = std::dynamic_pointer_cast<Texture>(Resources::Cached(m_path))) return Show(std::move(cached));
    // The file the resources would load; the packed form loads in slices, a PNG decodes at once.
    const std::string file = Resources::Resolve(Resources::Folder(), m_path);
    std::optional<std::string> bytes = file.empty() ? std::nullopt : Resources::Folder().Read(file);
    WR_ERROR_IF(!bytes, "{}: no picture {}; the picture stays", GetGameObject()->Path(), m_path);
    m_load = std::make_unique<PictureLoad>(std::move(*bytes), m_path, file.ends_with(packed::kExtension));
    // Runs the first slice right away; a load that finishes within it is shown from here.
    Update();
}

void AS_BG_Change::Update() {
    if (!m_load) return;
    // Step takes a point in time, not a duration, so the slice is converted to counter ticks and
    // added to the current count. At 10,000,000 ticks per second, 1.5 ms is about 15,000 ticks.
    const auto ticks = static_cast<uint64_t>(kSliceMs * 1e-3 * static_cast<double>(SDL_GetPerformanceFrequency()));
    if (!m_load->Step(SDL_GetPerformanceCounter() + ticks)) return;
    std::shared_ptr<Texture> picture = m_load->Take();
    // Dropped before the check below, so that a failed load also ends: Loading() turns false and
    // Update has nothing more to step.
    m_load.reset();
    WR_ERROR_IF(!picture, "{}: the picture {} did not load; the picture stays", GetGameObject()->Path(), m_path);
    Show(std::move(picture));
}

void AS_BG_Change::Show(std::shared_ptr<Texture> picture) {
    UITexture* texture = GetComponent<UITexture>();
    if (!texture) return;
    picture->path = m_path;
    Resources::Keep(m_path, picture);  // a second visit of the same group reuses it
    TextureRef ref;
    ref.path = m_path;
    ref.texture = std::move(picture);
    texture->mainTexture = std::move(ref);
}

}  // namespace wr
