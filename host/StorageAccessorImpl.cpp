/*
 * Answers free-space questions for a path through a replaceable query, at once or as a job on the
 * write queue.
 */
#include "StorageAccessorImpl.h"

#include <filesystem>
#include <system_error>

#include "FileWriteQueue.h"
#include "platform/VolumeSpace.h"

namespace host {

StorageAccessorImpl::StorageAccessorImpl(FileWriteQueue* queue, SpaceQuery query)
    : _queue(queue), _query(std::move(query)) {
    if (!_query) _query = &StorageAccessorImpl::freeSpaceMB;
}

std::int64_t StorageAccessorImpl::getFreeSpaceMB(const std::string& filePath) {
    return _query(filePath);
}

void StorageAccessorImpl::getFreeSpaceMBLater(const std::string& filePath, std::function<void(std::int64_t)> done) {
    if (!_queue) {
        done(_query(filePath));
        return;
    }
    // The job runs later, so it carries its own copies of the query and the path.
    _queue->run<std::int64_t>([query = _query, filePath] { return query(filePath); }, std::move(done), -1);
}

std::int64_t StorageAccessorImpl::freeSpaceMB(const std::string& filePath) {
    std::filesystem::path path(filePath);
    while (!path.empty()) {
        std::error_code error;
        // The error_code overload gives false instead of throwing, so a path that can't be
        // examined leads on to its parent.
        if (std::filesystem::exists(path, error)) {
            const auto figures = platform::VolumeSpace::query(path.string());
            if (!figures) return -1;
            return static_cast<std::int64_t>(figures->availableBytes >> 20);
        }
        const auto parent = path.parent_path();
        // A root is its own parent; without this check the loop would never end there.
        if (parent == path) break;
        path = parent;
    }
    return -1;
}

}  // namespace host
