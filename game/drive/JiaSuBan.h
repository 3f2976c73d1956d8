#pragma once
// A speed board: every physics step during which the vehicle touches it while driving forward,
// it pushes the vehicle once.

#include "engine/scene/Component.h"

#include <cstdint>

namespace wr {

struct Collision2D;

class JiaSuBan : public Component {
    WR_COMPONENT(JiaSuBan, Component)
public:
    JiaSuBan();

    void OnCollisionStay2D(const Collision2D& c) override;

    int pushes = 0;  ///< how often it pushed (tests read it)

private:
    int64_t m_lastStep = -1;
};

}  // namespace wr
