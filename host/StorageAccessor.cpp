#include "StorageAccessor.h"

#include "ServiceChannel.h"

namespace host {

void StorageAccessor::bindChannels(engine::Messenger* messenger, StorageAccessor* service) {
    ServiceChannel::Operation operation;
    if (service) {
        operation = [service](const ServiceChannel::Arguments& a) {
            return engine::CodecValue(static_cast<long long>(service->getFreeSpaceMB(a[0])));
        };
    }
    ServiceChannel::bind(messenger, QStringLiteral("StorageAccessor"), QStringLiteral("getFreeSpaceMB"), {"file_path"},
                         std::move(operation));
}

}  // namespace host
