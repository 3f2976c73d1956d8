#include "game/app/MgrPrefab.h"

namespace wr {

WR_REGISTER_COMPONENT(MgrPrefab) {}

}  // namespace wr
