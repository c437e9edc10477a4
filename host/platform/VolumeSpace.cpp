/*
 * Asks statvfs for a volume's block counts and turns them into bytes.
 */
#include "platform/VolumeSpace.h"

#include <sys/statvfs.h>

namespace host::platform {

std::optional<VolumeSpace::Figures> VolumeSpace::query(const std::string& path) {
    if (path.empty()) return std::nullopt;
    struct statvfs info {};
    if (statvfs(path.c_str(), &info) != 0) return std::nullopt;
    // The block counts are in fragments, so f_bsize serves only when f_frsize is zero.
    const std::uint64_t unit = info.f_frsize ? info.f_frsize : info.f_bsize;
    return Figures{static_cast<std::uint64_t>(info.f_bavail) * unit, static_cast<std::uint64_t>(info.f_blocks) * unit,
                   static_cast<std::uint64_t>(info.f_bfree) * unit};
}

}  // namespace host::platform
