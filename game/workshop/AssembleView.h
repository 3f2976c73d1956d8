#pragma once
// The workshop scene "assemble": its shared values (read by every part, outline and effect), and
// the start that loads the chosen vehicle's workshop asset from its bundle and uncovers the screen.
//
// A vehicle index outside the table, or a vehicle bundle that is missing or broken, is logged and
// the workshop goes back to the selection screen while the screen is still white.

#include "engine/core/Enum.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

#include <string>

namespace wr {

WR_ENUM(AssemblyState, AssemblyState_Start, AssemblyState_End)

class AssembleView : public Component {
    WR_COMPONENT(AssembleView, Component)
public:
    /// Screen height in pixels / 768.
    static inline float fWorldScaleH = 1;
    /// How much wider than 4:3 the screen is: 1 at 4:3, about 1.33 at 16:9.
    static inline float fWorldScaleW = 1;
    /// The conveyor runs while a batch of parts travels in.
    static inline bool bRun = false;
    static inline AssemblyState assemblyState = AssemblyState::AssemblyState_Start;
    /// Conveyor speed in local units per frame (along x, despite the name).
    static inline float fMoveYSpeed = 10;

    /// The scene the workshop falls back to when it cannot show a vehicle.
    static constexpr const char* kSelectScene = "select";
    /// Seconds the start routine lasts after the vehicle has appeared.
    static constexpr float kSettleSec = 3;
    /// At most this long (frames) the white screen waits for the background after the vehicle.
    static constexpr int kBackgroundWaitFrames = 60;

    /// The vehicle copy made from the workshop asset, once it has arrived.
    SceneObject* Vehicle() const { return m_vehicle.Get(); }
    /// True once the workshop gave up on its vehicle and asked for the selection screen.
    bool Abandoned() const { return m_abandoned; }

    void Awake() override;
    void Start() override;

private:
    Routine Begin();
    /// Logs why, then asks for the selection screen as soon as the scene loader takes a request.
    Routine GiveUp(std::string why);

    Ref<SceneObject> m_vehicle;
    bool m_abandoned = false;
};

}  // namespace wr
