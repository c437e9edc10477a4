#pragma once

#include <QCoroTask>

namespace engine {
class Messenger;
}

namespace app {

// Client of the host's folder service.
class DirectoryAccessor {
public:
    explicit DirectoryAccessor(engine::Messenger* messenger) : _messenger(messenger) {}

    // The answer arrives through IDirectoryAccessorCallback.onFinished.
    QCoro::Task<void> displayDialog() const;

private:
    engine::Messenger* _messenger;
};

}  // namespace app
