/*
 * Routes the host's answer to the folder dialog to onFinished of a registered object.
 */
#include "Channel/IDirectoryAccessorCallback.h"

#include "Channel/CallbackChannel.h"

namespace app {

void IDirectoryAccessorCallback::setUp(engine::Messenger* messenger, IDirectoryAccessorCallback* api) {
    CallbackChannel::Function finished;
    // Captures a bare pointer, so setUp with null must run before the object dies.
    if (api) finished = [api](bool success, const QString& path) { api->onFinished(success, path); };
    CallbackChannel::serve(messenger, QStringLiteral("IDirectoryAccessorCallback"), QStringLiteral("onFinished"),
                           std::move(finished));
}

}  // namespace app
