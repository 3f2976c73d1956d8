#include "game/app/MgrBundle.h"

namespace wr {

WR_REGISTER_COMPONENT(MgrBundle) {}

}  // namespace wr
