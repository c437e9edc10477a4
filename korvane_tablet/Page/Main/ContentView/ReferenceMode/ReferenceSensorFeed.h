#pragma once

#include <functional>
#include <vector>

#include "Common/Subscription.h"

namespace app {

class ReferencePageNotifier;
class SensorServiceProvider;

// The root page's listeners that feed the reference page from the sensor-side holders: each
// change of the reference area becomes setAreas, each published reference parameter
// setParameter, each new definition list setValidParamList (user-access definitions), all with
// the root's editDiscardFlag as it is at that moment. Lives as long as the listeners are wanted.
class ReferenceSensorFeed {
public:
    ReferenceSensorFeed(ReferencePageNotifier& page, SensorServiceProvider& service,
                        std::function<bool()> editDiscardFlag);

private:
    std::vector<qor::Subscription> _subscriptions;
};

}  // namespace app
