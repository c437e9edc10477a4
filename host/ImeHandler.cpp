/*
 * Connects disableIME to its channel; with a null service the operation stays empty, which removes
 * the handler.
 */
#include "ImeHandler.h"

#include "ServiceChannel.h"

namespace host {

void ImeHandler::bindChannels(engine::Messenger* messenger, ImeHandler* service) {
    ServiceChannel::Operation operation;
    if (service) {
        // Captures the raw pointer, so the service must stay alive until the channel is unbound.
        operation = [service](const ServiceChannel::Arguments&) {
            service->disableIME();
            return engine::CodecValue();
        };
    }
    ServiceChannel::bind(messenger, QStringLiteral("ImeHandler"), QStringLiteral("disableIME"), {},
                         std::move(operation));
}

}  // namespace host
