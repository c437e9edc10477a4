/*
 * Connects the folder chooser to its channel, or binds an empty operation when the service is
 * null.
 */
#include "DirectoryAccessor.h"

#include "ServiceChannel.h"

namespace host {

void DirectoryAccessor::bindChannels(engine::Messenger* messenger, DirectoryAccessor* service) {
    ServiceChannel::Operation operation;
    if (service) {
        // Keeps the bare pointer, so the service must outlive the binding. The null reply carries
        // no choice.
        operation = [service](const ServiceChannel::Arguments&) {
            service->displayDialog();
            return engine::CodecValue();
        };
    }
    ServiceChannel::bind(messenger, QStringLiteral("DirectoryAccessor"), QStringLiteral("displayDialog"), {},
                         std::move(operation));
}

}  // namespace host
