#include "game/audio/MgrAudio.h"

namespace wr {

WR_REGISTER_COMPONENT(MgrAudio) {}

}  // namespace wr
