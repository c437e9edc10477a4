#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

#include "Channel/DirectoryAccessor.h"
#include "Channel/DirectoryAccessorCallback.h"
#include "Channel/FileAccessor.h"
#include "Channel/FileAccessorCallback.h"

namespace app {

// A bool that may be none.
using RefBool = std::optional<bool>;

// Turns a dialog request to the host and the callback that answers it into one
// awaited call. Serves the two callback interfaces from construction to
// destruction. The three dialogs share one last path, so one waits at a time.
class ShowPicker {
public:
    // How long a picker waits for the callback once the host has answered the
    // dialog request (the host sends the callback before that answer).
    static constexpr int kCallbackPolls = 200;  // of 10 ms

    explicit ShowPicker(engine::Messenger* messenger);
    ~ShowPicker();
    ShowPicker(const ShowPicker&) = delete;
    ShowPicker& operator=(const ShowPicker&) = delete;

    // The chosen path, "" when the dialog was cancelled. Throws
    // engine::ChannelError when the dialog request fails.
    QCoro::Task<QString> showFilePicker(QString extension, QString title);
    QCoro::Task<QString> showSavePicker();
    QCoro::Task<QString> showDirPicker();

private:
    struct State {
        RefBool openFile;
        RefBool folder;
        RefBool save;
        QString lastPath;
    };
    static QCoro::Task<QString> waitCallback(std::shared_ptr<State> state, RefBool State::*flag);

    engine::Messenger* _messenger;
    DirectoryAccessorCallback _directoryCallback;
    FileAccessorCallback _fileCallback;
    std::shared_ptr<State> _state;
    DirectoryAccessor _directoryAccessor;
    FileAccessor _fileAccessor;
};

}  // namespace app
