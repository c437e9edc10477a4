/*
 * Registers one object for both file dialogs under a shared interface name, with one function per
 * operation.
 */
#include "Channel/IFileAccessorCallback.h"

#include "Channel/CallbackChannel.h"

namespace app {

void IFileAccessorCallback::setUp(engine::Messenger* messenger, IFileAccessorCallback* api) {
    const QString name = QStringLiteral("IFileAccessorCallback");
    CallbackChannel::Function finished, finishedSave;
    if (api) {
        // Both lambdas hold a bare pointer, so the object must outlive its registration; call
        // setUp with null before destroying it.
        finished = [api](bool success, const QString& path) { api->onFinished(success, path); };
        finishedSave = [api](bool success, const QString& path) { api->onFinishedSelectSave(success, path); };
    }
    CallbackChannel::serve(messenger, name, QStringLiteral("onFinished"), std::move(finished));
    CallbackChannel::serve(messenger, name, QStringLiteral("onFinishedSelectSave"), std::move(finishedSave));
}

}  // namespace app
