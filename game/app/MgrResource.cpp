#include "game/app/MgrResource.h"

namespace wr {

WR_REGISTER_COMPONENT(MgrResource) {}

}  // namespace wr
