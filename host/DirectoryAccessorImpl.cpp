/*
 * Runs the folder chooser between entering and leaving the COM apartment and reports the outcome
 * with a single callback on each path. A failed start, a missing dialog provider, a cancelled
 * dialog and an empty path all give the same answer, (false, "").
 */
#include "DirectoryAccessorImpl.h"

#include <cstdio>

#include "platform/ComApartment.h"
#include "platform/FileDialogProvider.h"

namespace host {

DirectoryAccessorImpl::DirectoryAccessorImpl(QWidget* owner, engine::Messenger* messenger,
                                             platform::FileDialogProvider* dialogs)
    : _owner(owner), _callback(messenger), _dialogs(dialogs) {}

void DirectoryAccessorImpl::displayDialog() {
    // Returns without leave, which pairs only with an enter that succeeded.
    if (!platform::ComApartment::enter()) {
        std::fprintf(stderr, "Failed to initialize COM library.\n");
        std::fflush(stderr);
        _callback.onFinished(false, "", CallbackSender::reportSuccess(), CallbackSender::reportError());
        return;
    }
    std::optional<std::string> folder;
    // The owner may have been destroyed meanwhile; the QPointer then gives null.
    if (_dialogs) folder = _dialogs->pickFolder(_owner.data());
    // Left before the callback is sent; the folder is already a plain string.
    platform::ComApartment::leave();
    if (folder && !folder->empty()) {
        _callback.onFinished(true, *folder, CallbackSender::reportSuccess(), CallbackSender::reportError());
    } else {
        _callback.onFinished(false, "", CallbackSender::reportSuccess(), CallbackSender::reportError());
    }
}

}  // namespace host
