/*
 * Connects three sensor-side notifiers to the page in the constructor and does nothing afterwards.
 * The callbacks hold the page and the notifiers by reference, so both have to outlive the
 * subscriptions.
 */
#include "Page/Main/ContentView/ReferenceMode/ReferenceSensorFeed.h"

#include "Page/Communication/SensorServiceProvider.h"
#include "Page/Main/ContentView/ReferenceMode/ReferencePageNotifier.h"

namespace app {

ReferenceSensorFeed::ReferenceSensorFeed(ReferencePageNotifier& page, SensorServiceProvider& service,
                                         std::function<bool()> editDiscardFlag) {
    // An empty function counts as false. The flag is asked at every event, never stored.
    auto discard = [flag = std::move(editDiscardFlag)] { return flag && flag(); };
    auto& area = service.referenceAreaNotifier();
    _subscriptions.push_back(area.listen([&page, &area, discard] { page.setAreas(area.clone(), discard()); }));
    auto& parameters = service.referenceParameterNotifier();
    _subscriptions.push_back(parameters.lastEntry().listen(
        [&page, &parameters, discard] { page.setParameter(parameters.lastEntry().value(), discard()); }));
    _subscriptions.push_back(parameters.definitionsNotifier().listen([&page, &parameters] {
        // Without a definition list the page receives an empty one, which replaces what it had.
        std::vector<qor::ParameterDefinition> user;
        if (const auto& list = parameters.definitionsNotifier().value()) {
            for (const auto& definition : *list) {
                if (definition.access == qor::AccessType::user) user.push_back(definition);
            }
        }
        page.setValidParamList(user);
    }));
}

}  // namespace app
