#pragma once
// Where analytics events would be handed to a provider. This game sends none: nothing leaves
// the device, so the hook accepts the event name and does nothing with it.

#include <string>

namespace wr {

class AnalyticsHook {
public:
    static void LogEvent(const std::string& eventName);
};

}  // namespace wr
