#pragma once

#include "StorageAccessor.h"

namespace host {

// The free-space service.
class StorageAccessorImpl : public StorageAccessor {
public:
    // The space available to the user on the volume that holds `filePath`, in whole
    // mebibytes (bytes shifted right by 20), or -1. The path need not exist yet (a
    // file about to be written): its nearest existing folder names the volume.
    std::int64_t getFreeSpaceMB(const std::string& filePath) override;
};

}  // namespace host
