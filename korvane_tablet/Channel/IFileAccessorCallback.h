#pragma once

#include <QString>

namespace engine {
class Messenger;
}

namespace app {

// Served by `app`: the host answers its file dialogs here.
class IFileAccessorCallback {
public:
    virtual ~IFileAccessorCallback() = default;

    // The open-file dialog closed.
    virtual void onFinished(bool success, const QString& path) = 0;
    // The save dialog closed.
    virtual void onFinishedSelectSave(bool success, const QString& path) = 0;

    // Serves both operations with `api`, or stops serving them when it is null.
    static void setUp(engine::Messenger* messenger, IFileAccessorCallback* api);
};

}  // namespace app
