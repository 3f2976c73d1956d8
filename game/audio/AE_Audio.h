#pragma once
// Sounds called from animation events, each with a clip name as its argument.

#include "engine/scene/Component.h"

#include <string>

namespace wr {

class AE_Audio : public Component {
    WR_COMPONENT(AE_Audio, Component)
public:
    AE_Audio() { wantsUpdate = wantsFixedUpdate = wantsLateUpdate = false; }

    void Play(const std::string& name);
    void PlayLoop(const std::string& name);
    void PlayMult(const std::string& name);
    void Stop(const std::string& name);
    /// Plays one of the space-separated names, picked uniformly; an empty piece (a doubled space)
    /// is a name like any other and only yields the missing-clip warning.
    void PlayRandomMult(const std::string& names);
};

}  // namespace wr
