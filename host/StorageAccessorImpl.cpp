#include "StorageAccessorImpl.h"

#include <filesystem>
#include <system_error>

#include "platform/VolumeSpace.h"

namespace host {

std::int64_t StorageAccessorImpl::getFreeSpaceMB(const std::string& filePath) {
    std::filesystem::path path(filePath);
    while (!path.empty()) {
        std::error_code error;
        if (std::filesystem::exists(path, error)) {
            const auto figures = platform::VolumeSpace::query(path.string());
            if (!figures) return -1;
            return static_cast<std::int64_t>(figures->availableBytes >> 20);
        }
        const auto parent = path.parent_path();
        if (parent == path) break;
        path = parent;
    }
    return -1;
}

}  // namespace host
