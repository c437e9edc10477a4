#pragma once

#include <QString>

namespace engine {
class Messenger;
}

namespace app {

// Served by `app`: the host answers its folder dialog here.
class IDirectoryAccessorCallback {
public:
    virtual ~IDirectoryAccessorCallback() = default;

    virtual void onFinished(bool success, const QString& path) = 0;

    // Serves the operation with `api`, or stops serving it when it is null.
    static void setUp(engine::Messenger* messenger, IDirectoryAccessorCallback* api);
};

}  // namespace app
