/*
 * Sends a request without arguments and drops the result; a failed call throws.
 */
#include "Channel/ImeHandler.h"

#include "Channel/HostChannelCall.h"

namespace app {

QCoro::Task<void> ImeHandler::disableIME() const {
    co_await HostChannelCall::invoke(_messenger, QStringLiteral("ImeHandler"), QStringLiteral("disableIME"), {});
}

}  // namespace app
