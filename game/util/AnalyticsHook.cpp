/*
 * Discards every event name it is given and keeps no state.
 */
#include "game/util/AnalyticsHook.h"

namespace wr {

void AnalyticsHook::LogEvent(const std::string&) {}

}  // namespace wr
