#include "platform/HeapSettings.h"

#include <atomic>
#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace host::platform {

namespace {

std::atomic<bool> heapSettingsApplied{false};
std::mutex heapReadingsLock;
int heapReadings = 0;  // under heapReadingsLock

void keepFree([[maybe_unused]] std::size_t bytes) {
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(bytes));
#endif
}

}  // namespace

void HeapSettings::apply() {
#if defined(__GLIBC__)
    // An allocator that does not take the settings (a sanitizer's, say) refuses them:
    // it then works as it always does.
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kMapAboveBytes));
    keepFree(kKeepFreeBytes);
    heapSettingsApplied = true;
#endif
}

void HeapSettings::readingBegins() {
    if (!heapSettingsApplied) return;
    std::lock_guard lock(heapReadingsLock);
    if (heapReadings++ == 0) keepFree(kKeepFreeWhileReadingBytes);
}

void HeapSettings::readingEnded() {
    if (!heapSettingsApplied) return;
    std::lock_guard lock(heapReadingsLock);
    if (heapReadings > 0 && --heapReadings == 0) keepFree(kKeepFreeBytes);
}

}  // namespace host::platform
