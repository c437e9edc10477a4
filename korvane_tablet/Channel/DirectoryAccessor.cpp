/*
 * Sends the dialog request to the host; the returned task carries no folder, only completion or
 * failure.
 */
#include "Channel/DirectoryAccessor.h"

#include "Channel/HostChannelCall.h"

namespace app {

QCoro::Task<void> DirectoryAccessor::displayDialog() const {
    co_await HostChannelCall::invoke(_messenger, QStringLiteral("DirectoryAccessor"), QStringLiteral("displayDialog"), {});
}

}  // namespace app
