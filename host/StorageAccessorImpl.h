#pragma once

#include <functional>

#include "StorageAccessor.h"

namespace host {

class FileWriteQueue;

// The free-space service. Given the file service's write queue, the channel's
// queries run on its writer thread in order with the writes, so a slow or stalled
// disk holds up the recording that asks, never the window.
class StorageAccessorImpl : public StorageAccessor {
public:
    // Asks the file system; runs on the writer thread for the channel's queries.
    // Tests and benchmarks put a slow or watching disk in its place.
    using SpaceQuery = std::function<std::int64_t(const std::string& filePath)>;

    explicit StorageAccessorImpl(FileWriteQueue* queue = nullptr, SpaceQuery query = {});

    // The space available to the user on the volume that holds `filePath`, in whole
    // mebibytes (bytes shifted right by 20), or -1. The path need not exist yet (a
    // file about to be written): its nearest existing folder names the volume.
    std::int64_t getFreeSpaceMB(const std::string& filePath) override;
    // On the write queue when there is one (-1 when it closes first), else at once.
    void getFreeSpaceMBLater(const std::string& filePath, std::function<void(std::int64_t)> done) override;

    // What getFreeSpaceMB answers, from the file system.
    static std::int64_t freeSpaceMB(const std::string& filePath);

private:
    FileWriteQueue* _queue;
    SpaceQuery _query;
};

}  // namespace host
