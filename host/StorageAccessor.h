#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Messenger;
}

namespace host {

// The free-space service of interface "StorageAccessor".
class StorageAccessor {
public:
    virtual ~StorageAccessor() = default;

    // Whole mebibytes available to the user on the volume of the path, or -1.
    virtual std::int64_t getFreeSpaceMB(const std::string& filePath) = 0;
    // The "getFreeSpaceMB" channel's operation: the answer handed to `done` later, on
    // this thread. This one asks at once; a service that asks elsewhere overrides it.
    virtual void getFreeSpaceMBLater(const std::string& filePath, std::function<void(std::int64_t)> done);

    static void bindChannels(engine::Messenger* messenger, StorageAccessor* service);
};

}  // namespace host
