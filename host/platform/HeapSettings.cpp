#include "platform/HeapSettings.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdio>

namespace host::platform {

void HeapSettings::apply() {
#if defined(__GLIBC__)
    if (mallopt(M_MMAP_THRESHOLD, static_cast<int>(kMapAboveBytes)) != 1 ||
        mallopt(M_TRIM_THRESHOLD, static_cast<int>(kKeepFreeBytes)) != 1) {
        std::printf("The allocator settings could not be applied.\n");
        std::fflush(stdout);
    }
#endif
}

}  // namespace host::platform
