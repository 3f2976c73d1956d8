#include "game/app/MgrLevel.h"

namespace wr {

WR_REGISTER_COMPONENT(MgrLevel) {}

}  // namespace wr
