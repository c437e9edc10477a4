#include "platform/HeapSettings.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace host::platform {

void HeapSettings::apply() {
#if defined(__GLIBC__)
    // An allocator that does not take the settings (a sanitizer's, say) refuses them:
    // it then works as it always does.
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kMapAboveBytes));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(kKeepFreeBytes));
#endif
}

}  // namespace host::platform
