#pragma once

namespace engine {
class Messenger;
}

namespace host {

// The folder service of interface "DirectoryAccessor".
class DirectoryAccessor {
public:
    virtual ~DirectoryAccessor() = default;

    // Shows the folder chooser; the answer goes through IDirectoryAccessorCallback.onFinished.
    virtual void displayDialog() = 0;

    static void bindChannels(engine::Messenger* messenger, DirectoryAccessor* service);
};

}  // namespace host
