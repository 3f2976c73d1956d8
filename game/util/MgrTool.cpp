#include "game/util/MgrTool.h"

namespace wr {

WR_REGISTER_COMPONENT(MgrTool) {}

}  // namespace wr
