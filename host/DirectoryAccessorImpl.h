#pragma once

#include <QPointer>
#include <QWidget>

#include "DirectoryAccessor.h"
#include "IDirectoryAccessorCallback.h"

namespace host {

namespace platform {
class FileDialogProvider;
}

// The folder service: the user picks a folder (the folder for scan logs).
class DirectoryAccessorImpl : public DirectoryAccessor {
public:
    DirectoryAccessorImpl(QWidget* owner, engine::Messenger* messenger, platform::FileDialogProvider* dialogs);

    // Always answers through IDirectoryAccessorCallback.onFinished: (true, folder)
    // when one was chosen, (false, "") otherwise.
    void displayDialog() override;

private:
    QPointer<QWidget> _owner;
    IDirectoryAccessorCallback _callback;
    platform::FileDialogProvider* _dialogs;
};

}  // namespace host
