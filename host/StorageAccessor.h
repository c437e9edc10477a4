#pragma once

#include <cstdint>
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

    static void bindChannels(engine::Messenger* messenger, StorageAccessor* service);
};

}  // namespace host
