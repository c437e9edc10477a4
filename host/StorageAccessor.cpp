/*
 * Serves the free-space query as a deferred operation, so the answer may come after the request
 * handler has returned.
 */
#include "StorageAccessor.h"

#include "ServiceChannel.h"

namespace host {

// Calls done before returning, so an exception from getFreeSpaceMB still reaches the channel's
// failure reply.
void StorageAccessor::getFreeSpaceMBLater(const std::string& filePath, std::function<void(std::int64_t)> done) {
    done(getFreeSpaceMB(filePath));
}

void StorageAccessor::bindChannels(engine::Messenger* messenger, StorageAccessor* service) {
    ServiceChannel::DeferredOperation operation;
    if (service) {
        operation = [service](const ServiceChannel::Arguments& a, ServiceChannel::Respond respond) {
            // Index 0 exists because the channel has checked "file_path" before it calls the
            // operation.
            service->getFreeSpaceMBLater(a[0], [respond = std::move(respond)](std::int64_t mebibytes) {
                respond(engine::CodecValue(static_cast<long long>(mebibytes)));
            });
        };
    }
    ServiceChannel::bindDeferred(messenger, QStringLiteral("StorageAccessor"), QStringLiteral("getFreeSpaceMB"),
                                 {"file_path"}, std::move(operation));
}

}  // namespace host
