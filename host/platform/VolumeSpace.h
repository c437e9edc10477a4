#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace host::platform {

// The space of the file-system volume that holds a path.
class VolumeSpace {
public:
    struct Figures {
        std::uint64_t availableBytes;  // what the current user may use
        std::uint64_t totalBytes;
        std::uint64_t freeBytes;
    };

    // The figures of the volume holding `path`, which must exist; std::nullopt on failure.
    static std::optional<Figures> query(const std::string& path);
};

}  // namespace host::platform
